#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/storage/SettingsStore.h"
#include "tests/engine/StorageTestSupport.h"

namespace {
namespace fs = std::filesystem;
using testsupport::LogCapture;
using testsupport::TempDir;

std::vector<fs::path> filesIn(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(dir)) found.push_back(e.path());
    return found;
}

TEST(StorageSettingsStore, ValuesSurviveFlushAndReopen) {
    TempDir dir;
    const std::string path = dir.file("settings.xml");
    {
        eng::SettingsStore store;
        store.open(path);
        EXPECT_EQ(store.getIntegerForKey("missing"), 0);
        EXPECT_FALSE(store.getBoolForKey("missing"));
        EXPECT_EQ(store.getStringForKey("missing"), "");
        store.setIntegerForKey("int", -2147483647 - 1);
        store.setBoolForKey("flag", true);
        store.setStringForKey("text", "a <b> & \"c\" 冷却");
        store.setStringForKey("empty", "");
        ASSERT_TRUE(store.flush());
    }
    eng::SettingsStore reopened;
    reopened.open(path);
    EXPECT_EQ(reopened.getIntegerForKey("int"), -2147483647 - 1);
    EXPECT_TRUE(reopened.getBoolForKey("flag"));
    EXPECT_EQ(reopened.getStringForKey("text"), "a <b> & \"c\" 冷却");
    EXPECT_TRUE(reopened.hasKey("empty"));
    EXPECT_EQ(reopened.getStringForKey("empty", "default"), "");
    // A value of the wrong kind reads as the caller's default.
    EXPECT_EQ(reopened.getIntegerForKey("text", 7), 7);
    EXPECT_TRUE(reopened.getBoolForKey("int", true));
    // Only the store's file is left: the temporary was renamed over it.
    EXPECT_EQ(filesIn(dir.path).size(), 1u);
}

TEST(StorageSettingsStore, UnreadableFileIsKeptAsideAndDefaultsUsed) {
    const struct {
        const char* what;
        const char* content;
    } cases[] = {
        {"not XML", "garbage \x01\x02 bytes"},
        {"torn XML", "<?xml version=\"1.0\"?><settings><entry key=\"LsScore\">12"},
        {"other document", "<?xml version=\"1.0\"?><level><entry key=\"LsScore\">12</entry></level>"},
        {"empty file", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir.write("settings.xml", c.content);
        LogCapture log;
        eng::SettingsStore store;
        store.open(path);

        EXPECT_EQ(store.getIntegerForKey("LsScore"), 0);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find(path), std::string::npos);
        // The bad file is kept, byte for byte, under a new name that the log line gives.
        EXPECT_FALSE(fs::exists(path));
        const auto kept = filesIn(dir.path);
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_NE(log.lines[0].find(kept[0].string()), std::string::npos);
        EXPECT_EQ(testsupport::readFile(kept[0].string()), c.content);

        // The store works again at once.
        store.setIntegerForKey("LsScore", 5);
        EXPECT_TRUE(store.flush());
        eng::SettingsStore again;
        again.open(path);
        EXPECT_EQ(again.getIntegerForKey("LsScore"), 5);
    }
}

TEST(StorageSettingsStore, SecondBadFileDoesNotOverwriteTheFirstKeptAside) {
    TempDir dir;
    const std::string path = dir.file("settings.xml");
    LogCapture log;
    for (const char* content : {"first bad", "second bad"}) {
        dir.write("settings.xml", content);
        eng::SettingsStore store;
        store.open(path);
    }
    std::vector<std::string> kept;
    for (const auto& p : filesIn(dir.path)) kept.push_back(testsupport::readFile(p.string()));
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"first bad", "second bad"}));
}

TEST(StorageSettingsStore, FailedWriteIsLoggedAndReported) {
    TempDir dir;
    dir.write("blocker", "a file where a folder should be");
    LogCapture log;
    eng::SettingsStore store;
    store.open(dir.file("blocker/settings.xml"));
    store.setIntegerForKey("goldenNumber", 10);
    EXPECT_FALSE(store.flush());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("blocker/settings.xml"), std::string::npos);
}

// A child flushes snapshots where every key holds the same round number; it is killed at a
// random moment. Whatever survives must parse and be one whole snapshot.
TEST(StorageSettingsStore, KillDuringFlushesLeavesAWholeFile) {
    constexpr int kRounds = 25;
    constexpr int kKeys = 40;
    TempDir dir;
    const std::string path = dir.file("settings.xml");
    {
        eng::SettingsStore seed;
        seed.open(path);
        for (int k = 0; k < kKeys; ++k) seed.setIntegerForKey("key" + std::to_string(k), 0);
        ASSERT_TRUE(seed.flush());
    }
    for (int round = 0; round < kRounds; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            eng::SettingsStore store;
            store.open(path);
            for (int value = 1;; ++value) {
                for (int k = 0; k < kKeys; ++k) store.setIntegerForKey("key" + std::to_string(k), value);
                store.setStringForKey("padding", std::string(static_cast<size_t>(value % 4096), 'x'));
                store.flush();
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(2000 + (round * 1777) % 15000));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        LogCapture log;
        eng::SettingsStore survivor;
        survivor.open(path);
        ASSERT_TRUE(log.lines.empty()) << log.lines[0];
        const int value = survivor.getIntegerForKey("key0", -1);
        ASSERT_GE(value, 0);
        for (int k = 1; k < kKeys; ++k) ASSERT_EQ(survivor.getIntegerForKey("key" + std::to_string(k), -1), value);
    }
}

}  // namespace
