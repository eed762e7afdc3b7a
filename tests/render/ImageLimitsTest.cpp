// Images are checked by the size their header gives before anything is decoded: a small file
// claiming a huge picture must cost nothing, and a refused image behaves as a missing one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/ImageHeader.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileUtils.h"
#include "platform/headless/HeadlessDriver.h"
#include "tests/engine/StorageTestSupport.h"
#include "tests/support/AsyncImages.h"
#include "tests/support/ImageBytes.h"

namespace {

using testsupport::LogCapture;
using testsupport::TempDir;

// Each row goes through imageRefusal, whose result is empty when the bytes may be decoded and
// otherwise a text that says why not. Rows for refused images name only a part of that text, so
// its wording around the part can change without breaking the test.
TEST(ImageHeader, SizeIsReadFromTheHeaderAndCheckedAgainstTheLimits) {
    std::vector<uint8_t> torn = imagebytes::png(4, 4);
    // A PNG starts with an 8-byte signature, then the header chunk's length and type (4 bytes
    // each), then width and height. Twenty bytes therefore end right after the width, and there is
    // no height to read.
    torn.resize(20);
    const std::vector<uint8_t> bmp = {'B', 'M', 0x3A, 0, 0, 0, 0, 0, 0, 0, 0x36, 0, 0, 0, 0x28, 0, 0, 0};
    // A chunk after the header that claims 224 MB: libpng would read through data that is not there.
    std::vector<uint8_t> longChunk = imagebytes::pngClaiming(20, 20);
    // A chunk starts with a 4-byte big-endian length and a 4-byte type, so the first four bytes
    // here read as 0x0d696e74, which is 225,013,364 bytes of data.
    const uint8_t claim[] = {0x0d, 'i', 'n', 't', 'e', 'g', 'D', 'A'};
    // Offset 33 is the first byte after the header chunk: 8 of signature, then 4 of length, 4 of
    // type, 13 of data and 4 of checksum.
    longChunk.insert(longChunk.begin() + 33, std::begin(claim), std::end(claim));
    std::vector<uint8_t> cutInIdat = imagebytes::png(8, 8);
    // The end chunk fills the last 12 bytes (length, type, checksum, no data). Taking 14 also cuts
    // two bytes from the chunk before it, which is then shorter than its own length says.
    cutInIdat.resize(cutInIdat.size() - 14);
    std::vector<uint8_t> noEndChunk = imagebytes::png(8, 8);
    noEndChunk.resize(noEndChunk.size() - 12);  // whole chunks, but no end chunk
    std::vector<uint8_t> jpegNoFrame = imagebytes::jpegHeader(640, 480);
    // A JPEG gives its size in the frame header, so a file cut before that has nothing to hold
    // against the limits.
    jpegNoFrame.resize(20);
    // The rows sit on both sides of each limit. 4096 x 1024 is 4,194,304 pixels and passes; 2049 x
    // 2048 is 4,196,352 and is refused although neither side is over 4096. The width 0x80000000
    // has to be printed as 2147483648, which a signed 32-bit number could not hold.
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* refusal;  // "" when it may be decoded
    } cases[] = {
        {"the game's largest picture", imagebytes::pngClaiming(800, 480), ""},
        {"a full side", imagebytes::pngClaiming(4096, 1024), ""},
        {"one pixel past a side", imagebytes::pngClaiming(4097, 1), "4097 x 1 pixels is past the limit"},
        {"sides fit, too many pixels", imagebytes::pngClaiming(2049, 2048), "2049 x 2048 pixels is past the limit"},
        {"a crash-sized picture", imagebytes::pngClaiming(60000, 60000), "60000 x 60000 pixels"},
        {"width past 2^31", imagebytes::pngClaiming(0x80000000u, 1), "2147483648 x 1 pixels"},
        {"no pixels", imagebytes::pngClaiming(0, 10), "a size of 0 x 10"},
        {"baseline JPEG", imagebytes::jpegHeader(640, 480), ""},
        {"progressive JPEG past the limit", imagebytes::jpegHeader(60000, 60000, 0xC2), "60000 x 60000 pixels"},
        {"JPEG height given later", imagebytes::jpegHeader(640, 0), "a size of 640 x 0"},
        {"a whole small PNG", imagebytes::png(8, 8), ""},
        {"a chunk longer than the file", longChunk, "chunks run past the end of the file"},
        {"a file cut inside its pixel data", cutInIdat, "chunks run past the end of the file"},
        {"a file that stops between chunks", noEndChunk, "stop short of its end chunk"},
        {"JPEG cut before its frame", jpegNoFrame, "not a PNG or JPEG"},
        {"PNG cut inside its header", torn, "not a PNG or JPEG"},
        {"another format", bmp, "not a PNG or JPEG"},
        {"nothing", {}, "not a PNG or JPEG"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string refusal = eng::imageRefusal(c.bytes.data(), c.bytes.size());
        // An accepted image is compared exactly, because searching for an empty text succeeds in
        // any string and would let a refusal pass.
        if (*c.refusal == '\0') EXPECT_EQ(refusal, "");
        else EXPECT_NE(refusal.find(c.refusal), std::string::npos) << refusal;
    }
}

/// Images written into a fresh asset folder and looked up the way the game does.
class ImageLookUp : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Director::reset();
        // The asset root belongs to a singleton that outlives the test, so the old value is kept
        // for TearDown before it is replaced.
        savedRoot_ = eng::FileUtils::getInstance().getAssetRoot();
        eng::FileUtils::getInstance().setAssetRoot(assets.path.string());
        eng::Director::getInstance().runWithScene(eng::Scene::create());
    }
    void TearDown() override {
        // The director goes first, so that the scene has let go of its pictures before the cache
        // is emptied. The cache is shared by the whole process and would otherwise carry textures
        // from a deleted folder into later tests.
        eng::Director::reset();
        eng::TextureCache::getInstance().removeAllTextures();
        eng::FileUtils::getInstance().setAssetRoot(savedRoot_);
    }

    TempDir assets;
    eng::HeadlessDriver driver;

private:
    std::string savedRoot_;
};

TEST_F(ImageLookUp, ImagesPastTheLimitsAreRefusedWithOneLineNamingFileAndSize) {
    const struct {
        const char* file;
        std::vector<uint8_t> bytes;
        const char* size;
    } cases[] = {
        {"claims.png", imagebytes::pngClaiming(60000, 60000), "60000 x 60000"},
        {"claims.jpg", imagebytes::jpegHeader(60000, 60000), "60000 x 60000"},
        // Whole, valid pictures: the decoder would have made them.
        {"wide.png", imagebytes::png(4097, 1), "4097 x 1"},
        {"big.png", imagebytes::png(2049, 2048), "2049 x 2048"},
    };
    eng::TextureCache& cache = eng::TextureCache::getInstance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        assets.write(c.file, imagebytes::asString(c.bytes));
        // The same file is asked for both ways, each with its own log capture, so the second
        // request must be refused and logged again just like the first.
        for (const bool async : {false, true}) {
            LogCapture log;
            // Starts as a non-null value that is never dereferenced. A callback that did not run,
            // or was not given nullptr, then fails the check below.
            eng::Texture2D* texture = reinterpret_cast<eng::Texture2D*>(1);
            if (async) {
                cache.addImageAsync(c.file, [&](eng::Texture2D* t) { texture = t; });
                // The decoder thread's result is collected by a frame.
                ASSERT_TRUE(testsupport::stepUntilImagesArrive(driver));
            } else {
                texture = cache.addImage(c.file);
            }
            EXPECT_EQ(texture, nullptr);
            // Stops the test here on any other count, since the next lines read the first entry.
            ASSERT_EQ(log.lines.size(), 1u);
            EXPECT_NE(log.lines[0].find(c.file), std::string::npos) << log.lines[0];
            EXPECT_NE(log.lines[0].find(c.size), std::string::npos) << log.lines[0];
        }
        // The same as a missing image for whoever wanted it.
        EXPECT_EQ(eng::Sprite::create(c.file), nullptr);
    }
}

TEST_F(ImageLookUp, ImagesAtTheLimitsAreDecoded) {
    // The largest sizes accepted on each count: 4096 is the longest side, and 2048 x 2048 is
    // 4,194,304 pixels, the same total as 4096 x 1024.
    for (const auto& [width, height] : {std::pair{4096u, 1u}, std::pair{2048u, 2048u}}) {
        const std::string file = std::to_string(width) + "x" + std::to_string(height) + ".png";
        assets.write(file, imagebytes::asString(imagebytes::png(width, height)));
        LogCapture log;
        const eng::Texture2D* texture = eng::TextureCache::getInstance().addImage(file);
        ASSERT_NE(texture, nullptr) << file;
        EXPECT_EQ(texture->getPixelsWide(), int(width));
        EXPECT_EQ(texture->getPixelsHigh(), int(height));
        EXPECT_TRUE(log.lines.empty());
    }
}

}  // namespace
