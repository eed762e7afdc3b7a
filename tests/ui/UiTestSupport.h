/*
 * Shared base for the UI tests: a stage fixture that redirects assets and log output, plus helpers
 * that make textures in memory and compare colours. Painted textures let a test know the exact
 * colour to expect at a pixel, and the comparison allows for small drawing differences. The log
 * sink and the sprite frames are global, so the fixture sets them up and clears them around each
 * test.
 */
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/storage/FileUtils.h"
#include "platform/sdl/OffscreenCanvas.h"
#include "tests/engine/EngineTestSupport.h"

namespace uitest {

// Alpha is ignored. Each channel may differ by up to the tolerance, inclusive: 247 matches 255,
// and 246 does not.
inline bool sameColour(eng::Color4B a, eng::Color4B b, int tolerance = 8) {
    auto close = [tolerance](int x, int y) { return x - y <= tolerance && y - x <= tolerance; };
    return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b);
}

/// A texture painted pixel by pixel; `paint(x, y)` gets pixel coordinates with y from the top.
inline eng::Texture2D* paintTexture(int w, int h, const std::function<eng::Color4B(int x, int y)>& paint) {
    eng::Image image;
    image.width = w;
    image.height = h;
    image.rgba.resize(static_cast<size_t>(w * h * 4));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const eng::Color4B c = paint(x, y);
            // Rows are packed without padding, four bytes a pixel: at width 48, pixel (4, 2)
            // starts at byte (2 × 48 + 4) × 4 = 400.
            uint8_t* px = &image.rgba[static_cast<size_t>((y * w + x) * 4)];
            px[0] = c.r; px[1] = c.g; px[2] = c.b; px[3] = c.a;
        }
    }
    return eng::Texture2D::createWithImage(std::move(image));
}

inline eng::Sprite* solidSprite(int w, int h, eng::Color4B c) {
    return eng::Sprite::createWithTexture(paintTexture(w, h, [c](int, int) { return c; }));
}

/// A stage for UI tests: assets from tests/data/ui, log lines captured, frames cleared after.
class UiStageTest : public enginetest::StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        // The macro must expand to a string literal, since it is joined to the path by literal
        // concatenation.
        eng::FileUtils::getInstance().setAssetRoot(RUNNER_TEST_DATA "/ui");
        eng::FileUtils::getInstance().setSearchPaths({});
        // The sink captures this fixture, so it must not outlive the test; TearDown replaces it
        // with an empty one.
        eng::setLogSink([this](const std::string& line) { logLines.push_back(line); });
    }
    void TearDown() override {
        eng::setLogSink({});
        // Several tests register a frame under the same name, such as panel.png, and the cache
        // would otherwise carry one test's frame into the next.
        eng::SpriteFrameCache::getInstance().removeSpriteFrames();
        StageTest::TearDown();
    }

    std::vector<std::string> logLines;
};

}  // namespace uitest
