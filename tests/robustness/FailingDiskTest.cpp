// What a failing card, a damaged download or a hostile file can do to a read: every read goes
// through one checked path, and the game meets a file that fails part-way exactly as it meets a
// missing one, with a line naming it. Faults are injected through that path's seam.
#include <gtest/gtest.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/ImageHeader.h"
#include "engine/render/Label.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/storage/FileRead.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/SettingsStore.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/posix/FolderLock.h"
#include "platform/record/InputSession.h"
#include "platform/sdl/SdlAudio.h"
#include "run/GameScene.h"
#include "start/AppDelegate.h"
#include "tests/engine/StorageTestSupport.h"
#include "world/ParserMapXML.h"

namespace {

namespace fs = std::filesystem;
using testsupport::LogCapture;
using testsupport::TempDir;

/// A fault on the paths containing a part, for the guard's life.
class InjectedFault {
public:
    InjectedFault(const std::string& pathPart, eng::ReadFault fault) { eng::injectReadFault(pathPart, fault); }
    ~InjectedFault() { eng::injectReadFault("", eng::ReadFault::None); }
    InjectedFault(const InjectedFault&) = delete;
    InjectedFault& operator=(const InjectedFault&) = delete;
};

TEST(CheckedRead, GivesWholeRegularFilesOnlyAndNeverBlocksOrThrows) {
    TempDir dir;
    const std::string file = dir.write("file.txt", std::string(1000, 'x'));
    const std::string fifo = dir.file("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string sparse = dir.file("sparse.bin");
    std::ofstream{sparse};
    ASSERT_EQ(truncate(sparse.c_str(), 1 << 20), 0);  // a megabyte, made in no time

    struct Case {
        const char* what;
        std::string path;
        eng::ReadFault fault;
        const char* failure;  // "" when read whole
    };
    const Case cases[] = {
        {"a file", file, eng::ReadFault::None, ""},
        {"a read error half-way", file, eng::ReadFault::Error, "cannot be read (Input/output error)"},
        {"a file cut short while read", file, eng::ReadFault::EndEarly, "changed size while it was read"},
        {"a file growing while read", file, eng::ReadFault::Grow, "changed size while it was read"},
        {"a folder", dir.path.string(), eng::ReadFault::None, "it is a folder"},
        {"a named pipe nobody writes", fifo, eng::ReadFault::None, "not a regular file"},
        {"an endless device", "/dev/zero", eng::ReadFault::None, "not a regular file"},
        {"a file past the limit", sparse, eng::ReadFault::None, "is 1048576 bytes, past the 512 KB"},
        {"nothing", dir.file("missing"), eng::ReadFault::None, "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InjectedFault fault(c.path, c.fault);
        const eng::FileRead read = eng::readRegularFile(c.path, 512 * 1024);
        if (*c.failure == '\0') {
            EXPECT_TRUE(read.ok()) << read.failure;
            EXPECT_EQ(read.bytes.size(), 1000u);
        } else {
            EXPECT_NE(read.failure.find(c.failure), std::string::npos) << read.failure;
            EXPECT_TRUE(read.bytes.empty());
        }
    }
}

struct FailingFile {
    const char* name;      // for the test's name
    const char* pathPart;  // what the failing file's path contains
    eng::ReadFault fault;
    const char* named;     // what the game's line calls it
};

/// The whole game, loading screen to a run, with one of its files failing whenever it is read.
class GameOnFailingDisk : public ::testing::TestWithParam<FailingFile> {
protected:
    void SetUp() override {
        // A root of its own, so no table read by an earlier test in this process is kept.
        fs::create_directory_symlink(RUNNER_SOURCE_DIR "/assets", root.path / "assets");
        eng::FileUtils::getInstance().setAssetRoot((root.path / "assets").string());
        eng::TextureCache::getInstance().setDecodeInline(true);
    }
    void TearDown() override { eng::Director::reset(); }

    TempDir root;
    AppDelegate app;
    eng::HeadlessDriver driver;
};

TEST_P(GameOnFailingDisk, TheFileCountsAsMissingWithALineNamingItAndTheGamePlaysOn) {
    const FailingFile& f = GetParam();
    InjectedFault fault(f.pathPart, f.fault);
    LogCapture log;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    driver.runSeconds(2);  // the loading screen, then the menu
    eng::Scene* run = GameScene::createScene();
    ASSERT_NE(run, nullptr);
    eng::Director::getInstance().replaceScene(run);
    driver.runSeconds(2);
    EXPECT_EQ(eng::Director::getInstance().getRunningScene(), run);

    size_t named = 0;
    for (const std::string& line : log.lines) {
        if (line.find(f.named) != std::string::npos && line.find("cannot be read") != std::string::npos) ++named;
    }
    EXPECT_GE(named, 1u) << "no line says " << f.named << " cannot be read";
    const size_t lines = log.lines.size();
    driver.runSeconds(1);
    EXPECT_EQ(log.lines.size(), lines) << "lines logged while frames ran on: " << log.lines.back();
}

INSTANTIATE_TEST_SUITE_P(
    EachKindOfFile, GameOnFailingDisk,
    ::testing::Values(FailingFile{"LevelFiles", "map/config/gk", eng::ReadFault::Error, "map/config/gk"},
                      FailingFile{"TileMaps", ".tmx", eng::ReadFault::EndEarly, ".tmx"},
                      FailingFile{"Atlases", "gamelayer/daoju.plist", eng::ReadFault::Grow, "daoju.plist"},
                      FailingFile{"Images", "gamelayer/daoju.png", eng::ReadFault::Error, "daoju.png"},
                      FailingFile{"Armatures", "hero.ExportJson", eng::ReadFault::EndEarly, "hero.ExportJson"},
                      FailingFile{"TextTable", "text/strings.json", eng::ReadFault::Error, "strings.json"},
                      FailingFile{"SoundTable", "sround/config/music.xml", eng::ReadFault::Error, "music.xml"}),
    [](const ::testing::TestParamInfo<FailingFile>& info) { return std::string(info.param.name); });

// Sounds too are read whole through the checked path, not by a decoder from their file.
TEST(SoundOnFailingDisk, AnEffectOrTrackThatFailsWhileReadIsSilentWithOneLine) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    eng::FileUtils::getInstance().setAssetRoot(RUNNER_TEST_DATA);
    eng::SdlAudio audio;
    audio.preloadBackgroundMusic("audio/none.wav");  // opens the device
    ASSERT_TRUE(audio.hasDevice());
    InjectedFault fault("audio/tone.ogg", eng::ReadFault::Error);
    LogCapture log;
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(audio.playEffect("audio/tone.ogg"), 0u);
        audio.playBackgroundMusic("audio/tone.ogg", true);
        EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    }
    EXPECT_EQ(log.countContaining("'audio/tone.ogg'"), 2u);  // the effect's and the track's, once each
    EXPECT_EQ(log.countContaining("cannot be read (Input/output error)"), 2u);
    audio.end();
}

// A level whose file is cut, emptied or names no map gives runs without ground: each says so.
TEST(LevelWithoutAMap, IsNamedInOneLine) {
    TempDir assets;
    assets.write("map/config/whole.xml", "<level><map>map/start.tmx</map></level>");
    assets.write("map/config/cut.xml", "<level><map>map/sta");
    assets.write("map/config/empty.xml", "");
    assets.write("map/config/nomaps.xml", "<level></level>");
    assets.write("map/config/unknown.xml", "<level><map>map/none.tmx</map></level>");
    eng::FileUtils::getInstance().setAssetRoot(assets.path.string());
    for (const char* level : {"cut", "empty", "nomaps", "unknown"}) {
        SCOPED_TRACE(level);
        const std::string file = std::string("map/config/") + level + ".xml";
        LogCapture log;
        EXPECT_TRUE(ParserMapXML::parserCJXML(file).empty());
        EXPECT_EQ(log.countContaining("level " + file + " "), 1u);
        EXPECT_EQ(log.countContaining("a run on it has no ground"), 1u);
    }
}

// Things that grow with their input are held to a budget and refused with one line.
TEST(InputBudgets, AnAtlasOfTooManyFramesIsRefusedWithOneLine) {
    TempDir assets;
    std::string plist = "<plist><dict><key>frames</key><dict>";
    for (int i = 0; i < 5000; ++i)
        plist += "<key>f" + std::to_string(i) + "</key><dict><key>frame</key><string>{{0,0},{1,1}}</string></dict>";
    plist += "</dict></dict></plist>";
    assets.write("many.plist", plist);
    eng::FileUtils::getInstance().setAssetRoot(assets.path.string());
    eng::Image pixel;
    pixel.width = pixel.height = 2;
    pixel.rgba.assign(16, 255);
    eng::RefPtr<eng::Texture2D> texture(eng::Texture2D::createWithImage(std::move(pixel)));
    LogCapture log;
    EXPECT_FALSE(eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile("many.plist", texture.get()));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("5000 frames is past the 4096"), std::string::npos) << log.lines[0];
    EXPECT_EQ(eng::SpriteFrameCache::getInstance().findSpriteFrame("f0"), nullptr);
}

TEST(InputBudgets, ALabelPastTheImageLimitIsNotDrawnAndSaysSoOnce) {
    LogCapture log;
    eng::Label* label = eng::Label::createWithSystemFont(std::string(20000, 'W'), "sans", 40);
    ASSERT_NE(label, nullptr);
    EXPECT_LE(label->getContentSize().width, float(eng::kMaxImageSide));
    ASSERT_EQ(log.countContaining("past the image limit"), 1u);
    eng::Label* tall = eng::Label::createWithSystemFont(std::string(2000, '\n') + "x", "sans", 40);
    ASSERT_NE(tall, nullptr);
    EXPECT_LE(tall->getContentSize().height, float(eng::kMaxImageSide));
    EXPECT_EQ(log.countContaining("past the image limit"), 2u);
    eng::Label* fine = eng::Label::createWithSystemFont("Go on", "sans", 40);
    EXPECT_GT(fine->getContentSize().width, 0.0f);
}

TEST(InputBudgets, ARecordingPastItsSizeOrLineCountIsRefusedBeforeItIsParsed) {
    TempDir dir;
    const std::string huge = dir.file("huge.txt");
    std::ofstream(huge) << "runner-input 1\n";
    ASSERT_EQ(truncate(huge.c_str(), off_t(eng::InputSession::kMaxBytes) + 1), 0);
    const std::string lines = dir.write("lines.txt", "runner-input 1\nseed 1\n" +
                                                         std::string(eng::InputSession::kMaxLines, '\n') + "end 1\n");
    eng::InputSession session;
    std::string error;
    EXPECT_FALSE(eng::InputSession::load(huge, session, error));
    EXPECT_NE(error.find("past the 64 MB"), std::string::npos) << error;
    EXPECT_FALSE(eng::InputSession::load(lines, session, error));
    EXPECT_NE(error.find("lines is past the most a recording holds"), std::string::npos) << error;
}

// A profile folder the game may write in but not open cannot be locked: two games would play
// on it at once, so the lock refuses. As root, permission bits do not stop the open; the
// thread's file-system identity is "nobody" while the lock is tried.
TEST(ProfileLock, RefusesAFolderItCannotLock) {
    TempDir data;
    const fs::path folder = data.path / "profile";
    fs::create_directory(folder);
    fs::permissions(folder, fs::perms::owner_write | fs::perms::owner_exec | fs::perms::group_write |
                                fs::perms::group_exec | fs::perms::others_write | fs::perms::others_exec);
    fs::permissions(data.path, fs::perms::others_exec, fs::perm_options::add);
    if (geteuid() == 0) setfsuid(65534);
    eng::FolderLock lock;
    std::string message;
    const bool taken = lock.acquire(folder.string(), message);
    if (geteuid() == 0) setfsuid(0);
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_FALSE(taken);
    EXPECT_NE(message.find("cannot lock the profile in " + folder.string()), std::string::npos) << message;
}

}  // namespace
