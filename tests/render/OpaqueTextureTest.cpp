/*
 * Covers textures that are created with a size and a function that makes their pixels on demand.
 * The function runs on reloadPixels, not at creation, and can run again after an unload. One that
 * fails or delivers another size leaves the texture without pixels.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/render/Texture2D.h"

namespace {

TEST(OpaqueTexture, HoldsNoPixelsUntilAskedAndMakesThemAgainAfterAnUnload) {
    int made = 0;
    eng::Texture2D* texture = eng::Texture2D::createOpaque(3, 2, [&made](eng::Image& out) {
        ++made;
        out.width = 3;
        out.height = 2;
        out.rgba.assign(3 * 2 * 4, 255);
        return true;
    });
    ASSERT_NE(texture, nullptr);
    EXPECT_FALSE(texture->hasPixels());
    EXPECT_EQ(made, 0);
    EXPECT_TRUE(texture->isRegionOpaque(0, 0, 3, 2));  // known without its pixels
    EXPECT_FALSE(texture->isFullyTransparent());
    ASSERT_TRUE(texture->reloadPixels());
    EXPECT_EQ(made, 1);
    // 3 × 2 pixels of 4 bytes each are 24 bytes.
    EXPECT_EQ(texture->getImage().rgba.size(), 24u);
    EXPECT_TRUE(texture->unload());
    EXPECT_FALSE(texture->hasPixels());
    ASSERT_TRUE(texture->reloadPixels());
    EXPECT_EQ(made, 2);

    // Without an area or without a function to make the pixels there is nothing to create.
    EXPECT_EQ(eng::Texture2D::createOpaque(0, 2, [](eng::Image&) { return true; }), nullptr);
    EXPECT_EQ(eng::Texture2D::createOpaque(3, 2, nullptr), nullptr);
    // Releases the textures while `made`, which their function refers to, still exists.
    eng::AutoreleasePool::current().drain();
}

TEST(OpaqueTexture, ASourceThatFailsOrMakesAnotherSizeLeavesItEmpty) {
    const struct {
        const char* name;
        bool succeeds;
        int width;
    } cases[] = {{"fails", false, 3}, {"another size", true, 4}};
    std::vector<std::string> logs;
    eng::setLogSink([&logs](const std::string& line) { logs.push_back(line); });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        logs.clear();
        eng::Texture2D* texture = eng::Texture2D::createOpaque(3, 2, [&c](eng::Image& out) {
            out.width = c.width;
            out.height = 2;
            out.rgba.assign(size_t(c.width) * 2 * 4, 255);
            return c.succeeds;
        });
        ASSERT_NE(texture, nullptr);
        EXPECT_FALSE(texture->reloadPixels());
        EXPECT_FALSE(texture->reloadPixels());  // not tried again
        EXPECT_FALSE(texture->hasPixels());
        // Two attempts but one line: the second returns false without logging again.
        EXPECT_EQ(logs.size(), 1u);
    }
    // The sink refers to `logs`, so it is taken out before that vector goes away.
    eng::setLogSink({});
    eng::AutoreleasePool::current().drain();
}

}  // namespace
