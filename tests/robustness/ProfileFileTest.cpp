// The profile file as a local attacker or another tool leaves it: names planted where the save
// makes its temporary, and documents that are valid XML but not as the game writes them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/GameGlobal.h"
#include "engine/scene/Director.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/SettingsStore.h"
#include "platform/headless/HeadlessDriver.h"
#include "profile/User.h"
#include "start/AppDelegate.h"
#include "tests/engine/StorageTestSupport.h"

namespace {

namespace fs = std::filesystem;
using testsupport::LogCapture;
using testsupport::TempDir;

std::vector<fs::path> keptAside(const fs::path& folder) {
    std::vector<fs::path> kept;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().find(".unreadable-") != std::string::npos) kept.push_back(e.path());
    return kept;
}

// Links planted under the names a save's temporary has had (this process's id, and another
// live one's) must never be written through: the profile lands in the data folder alone.
TEST(PlantedNames, TheGamesSavesNeverWriteThroughThem) {
    TempDir data, elsewhere;
    const std::string victim = elsewhere.write("victim", "not the game's");
    const std::string settings = data.file(eng::SettingsStore::kFileName);
    const std::string own = settings + ".tmp-" + std::to_string(getpid());
    const std::string live = settings + ".tmp-" + std::to_string(getppid()) + "-0123456789abcdef";
    fs::create_symlink(victim, own);
    fs::create_symlink(victim, live);

    eng::Director::reset();
    eng::FileUtils::getInstance().setAssetRoot(RUNNER_SOURCE_DIR "/assets");
    eng::FileUtils::getInstance().setWritablePath(data.path.string());
    eng::SettingsStore::getInstance().open(settings);
    AppDelegate app;
    eng::HeadlessDriver driver;
    ASSERT_TRUE(app.applicationDidFinishLaunching());  // marks the launch: a save
    driver.runFrames(3);
    ASSERT_TRUE(GameGlobal::getInstance()->saveProfile(ProfileStore::SaveKind::Full));
    eng::Director::reset();

    EXPECT_EQ(testsupport::readFile(victim), "not the game's");
    EXPECT_FALSE(fs::is_symlink(fs::symlink_status(settings)));
    struct stat st {};
    ASSERT_EQ(stat(settings.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_NE(testsupport::readFile(settings).find("goldenNumber"), std::string::npos);
    EXPECT_FALSE(fs::exists(fs::symlink_status(own))) << "this process's stale name is removed on open";
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(live))) << "another live process's name is left alone";
}

// Documents a tool may make of the profile: each value is read as meant, and whatever the
// store's writer would not have made keeps the file aside before it is written over.
TEST(ProfileDocuments, AreReadWholeAndKeptAsideWhenNotAsTheGameWritesThem) {
    struct Case {
        const char* what;
        const char* document;
        int coins;
        bool keptAside;
    };
    // "isGet_lb" marks a profile past its first start, whose coins are not the starting ones.
    const Case cases[] = {
        {"a comment inside a value", "<settings><entry key=\"isGet_lb\">true</entry><entry key=\"goldenNumber\">12<!-- edited -->345</entry></settings>",
         12345, false},
        {"a CDATA section", "<settings><entry key=\"isGet_lb\">true</entry><entry key=\"goldenNumber\">1<![CDATA[23]]>45</entry></settings>", 12345, false},
        {"character references", "<settings><entry key=\"isGet_lb\">true</entry><entry key=\"goldenNumber\">&#x31;2&#51;45</entry></settings>", 12345,
         false},
        {"the settings inside another element",
         "<profile><settings><entry key=\"isGet_lb\">true</entry><entry key=\"goldenNumber\">12345</entry></settings></profile>", 12345, true},
        {"entries inside an extra element",
         "<settings><group><entry key=\"isGet_lb\">true</entry><entry key=\"goldenNumber\">12345</entry></group></settings>", 12345, true},
        {"a key twice: the first wins",
         "<settings><entry key=\"isGet_lb\">true</entry><entry key=\"goldenNumber\">12345</entry><entry key=\"goldenNumber\">7</entry></settings>", 12345,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir data;
        const std::string settings = data.write(eng::SettingsStore::kFileName, c.document);
        eng::Director::reset();
        GameGlobal::destroyInstance();
        eng::FileUtils::getInstance().setAssetRoot(RUNNER_SOURCE_DIR "/assets");
        eng::FileUtils::getInstance().setWritablePath(data.path.string());
        LogCapture log;
        eng::SettingsStore::getInstance().open(settings);
        AppDelegate app;
        ASSERT_TRUE(app.applicationDidFinishLaunching());  // loads the profile and saves the launch
        EXPECT_EQ(GameGlobal::getInstance()->user->goldenNumber, c.coins);
        ASSERT_TRUE(GameGlobal::getInstance()->saveProfile(ProfileStore::SaveKind::Full));
        eng::Director::reset();
        const std::vector<fs::path> kept = keptAside(data.path);
        if (c.keptAside) {
            ASSERT_EQ(kept.size(), 1u);
            EXPECT_EQ(testsupport::readFile(kept[0].string()), c.document);
            EXPECT_EQ(log.countContaining("is not as this game writes it"), 1u);
        } else {
            EXPECT_TRUE(kept.empty());
        }
        // What was read is what the file now holds.
        EXPECT_NE(testsupport::readFile(settings).find(">12345<"), std::string::npos);
    }
}

}  // namespace
