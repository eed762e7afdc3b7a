/*
 * Runs the text rasterizer against real fonts: it lists the system faces, draws with RUNNER_FONT
 * naming a missing file and then a file emptied during use, and compares measuring with drawing.
 * The font tests set the variable through a scoped guard declared before the rasterizer, so it
 * holds from the rasterizer's construction to its destruction.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/platform/Image.h"
#include "platform/sdl/SdlTextRasterizer.h"
#include "tests/engine/StorageTestSupport.h"

namespace fs = std::filesystem;

namespace {

/// RUNNER_FONT set to `font` while alive (unset for nullptr), as it was afterwards.
class FontVariable {
public:
    explicit FontVariable(const char* font) {
        // Copied into a string because the pointer from getenv may stop being valid once setenv or
        // unsetenv runs.
        if (const char* old = std::getenv("RUNNER_FONT")) old_ = old;
        font ? setenv("RUNNER_FONT", font, 1) : unsetenv("RUNNER_FONT");
    }
    ~FontVariable() { old_ ? setenv("RUNNER_FONT", old_->c_str(), 1) : unsetenv("RUNNER_FONT"); }

private:
    // No value means the variable was unset, which the destructor restores with unsetenv; one set
    // to an empty string comes back as such.
    std::optional<std::string> old_;
};

TEST(SdlTextRasterizer, TheSystemFontsComeFromFontconfigAndDrawChinese) {
    const auto faces = eng::SdlTextRasterizer::systemFonts();
    ASSERT_FALSE(faces.empty());
    for (const auto& face : faces) EXPECT_TRUE(fs::is_regular_file(face.path)) << face.path;
    testsupport::LogCapture log;  // the missing font's line
    const FontVariable missing("/nonexistent/font.ttf");
    eng::SdlTextRasterizer rasterizer;
    eng::Image image;
    ASSERT_TRUE(rasterizer.rasterize("奔跑者", "", 24, image));
    EXPECT_GT(image.width, 0);
    EXPECT_EQ(log.countContaining("/nonexistent/font.ttf cannot be read"), 1u);
}

TEST(SdlTextRasterizer, AFontFileCutShortWhileInUseDrawsOn) {
    const testsupport::TempDir dir;
    const std::string font = dir.file("font.ttf");
    // Works on a copy, since the test empties the file further down.
    fs::copy_file(eng::SdlTextRasterizer::systemFonts().front().path, font);
    const FontVariable chosen(font.c_str());
    eng::SdlTextRasterizer rasterizer;
    eng::Image before;
    ASSERT_TRUE(rasterizer.rasterize("A", "", 20, before));
    // Emptied only after a successful draw, so the font is already in use by then.
    ASSERT_EQ(::truncate(font.c_str(), 0), 0);
    // New glyphs, and the font opened again at a new size: a mapped file would fault here.
    eng::Image after, larger;
    EXPECT_TRUE(rasterizer.rasterize("0123456789 跳跃飞行", "", 20, after));
    EXPECT_TRUE(rasterizer.rasterize("跳跃飞行", "", 40, larger));
    EXPECT_GT(after.width, before.width);
    EXPECT_GT(larger.height, after.height);
}

TEST(SdlTextRasterizer, MeasureGivesThePictureSizeWithoutDrawing) {
    eng::SdlTextRasterizer rasterizer;
    for (const char* text : {"A", "奔跑者 Runner", "short\nthe longer line", "a\n\nb", "ends in a break\n", "", " ", "\n"}) {
        for (float size : {14.0f, 32.0f, 96.5f}) {
            SCOPED_TRACE(testing::Message() << '"' << text << "\" at " << size);
            eng::Image image;
            // Neither a width nor a height can be -1, so a measurement left unwritten would not
            // pass for a real size.
            int width = -1, height = -1;
            const bool drawn = rasterizer.rasterize(text, "", size, image);
            // A text SDL_ttf finds no width in is refused by both alike.
            ASSERT_EQ(rasterizer.measure(text, "", size, width, height), drawn);
            if (!drawn) continue;
            EXPECT_EQ(width, image.width);
            EXPECT_EQ(height, image.height);
        }
    }
}

}  // namespace
