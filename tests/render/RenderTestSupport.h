/*
 * Shared ground for the drawing tests: a fixture with an offscreen canvas and captured log, a
 * maker of single-colour textures and a forgiving colour comparison. CanvasTest points the
 * engine's process-wide state at the test data in SetUp and puts it back in TearDown, so a derived
 * fixture that overrides either has to call the base version too.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/Image.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/storage/FileUtils.h"
#include "platform/sdl/OffscreenCanvas.h"

namespace rendertest {

/// A w×h texture of one colour, cached under `key`.
inline eng::Texture2D* solidTexture(eng::Color4B c, int w, int h, const std::string& key) {
    eng::Image image;
    image.width = w;
    image.height = h;
    // Appends four bytes per pixel, so a 2 × 3 texture ends up with 24.
    for (int i = 0; i < w * h; ++i) image.rgba.insert(image.rgba.end(), {c.r, c.g, c.b, c.a});
    return eng::TextureCache::getInstance().addImage(std::move(image), key);
}

/// Offscreen 800×480 canvas, assets from tests/data, captured log lines, fresh caches.
class CanvasTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Director::reset();
        // Read before it is overwritten, so that TearDown can restore it.
        savedRoot_ = eng::FileUtils::getInstance().getAssetRoot();
        eng::FileUtils::getInstance().setAssetRoot(RUNNER_TEST_DATA);
        eng::setLogSink([this](const std::string& line) { logLines.push_back(line); });
        ASSERT_TRUE(canvas.isValid());
    }
    void TearDown() override {
        eng::Director::reset();
        eng::SpriteFrameCache::getInstance().removeSpriteFrames();
        eng::TextureCache::getInstance().removeAllTextures();
        // The sink holds a pointer to this fixture, so it must be gone before the fixture is
        // destroyed.
        eng::setLogSink({});
        eng::FileUtils::getInstance().setAssetRoot(savedRoot_);
    }

    /// Log lines that contain `text`.
    int logLinesWith(const std::string& text) const {
        int n = 0;
        // The comparison adds 0 or 1, so a line that contains the text twice still counts once.
        for (const std::string& line : logLines) n += line.find(text) != std::string::npos;
        return n;
    }

    eng::OffscreenCanvas canvas;
    std::vector<std::string> logLines;

private:
    std::string savedRoot_;
};

/// Colour channels within `tolerance` of each other (filtering and blending round).
inline ::testing::AssertionResult near(eng::Color4B actual, eng::Color4B expected, int tolerance = 3) {
    // Works on ints, so a difference below zero does not wrap. With the default tolerance, 125
    // passes for 128 and 124 does not.
    auto close = [&](int a, int b) { return a - b <= tolerance && b - a <= tolerance; };
    // Alpha is left out of the comparison.
    if (close(actual.r, expected.r) && close(actual.g, expected.g) && close(actual.b, expected.b))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << int(actual.r) << "," << int(actual.g) << "," << int(actual.b)
                                         << ") want (" << int(expected.r) << "," << int(expected.g) << ","
                                         << int(expected.b) << ")";
}

// Also the colour the tests expect where nothing was drawn.
constexpr eng::Color4B kBlack{0, 0, 0, 255};
constexpr eng::Color4B kRed{255, 0, 0, 255};
constexpr eng::Color4B kGreen{0, 255, 0, 255};
constexpr eng::Color4B kBlue{0, 0, 255, 255};
constexpr eng::Color4B kYellow{255, 255, 0, 255};
constexpr eng::Color4B kWhite{255, 255, 255, 255};

}  // namespace rendertest
