#include <signal.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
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

std::string settingsWith(const std::string& key, const std::string& rawValue) {
    return "<?xml version=\"1.0\"?>\n<settings>\n    <entry key=\"" + key + "\">" + rawValue + "</entry>\n</settings>\n";
}

// What a person or another tool may write for a number or a flag: a pretty-printer's line
// breaks and indents, a trailing space, a whole number with a fraction of zeros, 1/0, any case.
TEST(StorageSettingsStore, ValuesAsPeopleAndOtherToolsWriteThemAreRead) {
    const struct {
        const char* raw;
        int integer;  // what getIntegerForKey gives (default -1 when it is no number)
        int flag;     // what getBoolForKey gives: 1, 0, or -1 when it is no boolean
    } cases[] = {
        {"12345", 12345, -1},        {"\n        12345\n    ", 12345, -1}, {"12345 ", 12345, -1},
        {"\t-7\t", -7, -1},          {"+7", 7, -1},                        {"12345.0", 12345, -1},
        {"12345.000", 12345, -1},    {"2147483647", 2147483647, -1},       {"1", 1, 1},
        {"0", 0, 0},                 {"TRUE", -1, 1},                      {" True\n", -1, 1},
        {"false", -1, 0},            {"FALSE ", -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.raw + "\"");
        TempDir dir;
        LogCapture log;
        eng::SettingsStore store;
        store.open(dir.write("settings.xml", settingsWith("k", c.raw)));
        if (c.integer != -1) {
            EXPECT_EQ(store.getIntegerForKey("k", -1), c.integer);
        }
        if (c.flag != -1) {
            EXPECT_EQ(store.getBoolForKey("k", c.flag == 0), c.flag == 1);
        }
        EXPECT_TRUE(log.lines.empty()) << log.lines[0];
    }
}

// A value that still cannot be read is named once with its key and file, and the file it came
// from is kept, byte for byte, before the first flush writes over it.
TEST(StorageSettingsStore, UnreadableValueIsLoggedOnceAndItsFileKeptAsideBeforeItIsWrittenOver) {
    const struct {
        const char* raw;
        bool asFlag;
    } cases[] = {
        {"12345.5", false}, {"99999999999", false}, {"1e4", false}, {"", false}, {"lots", false},
        {"yes", true},      {"2", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.raw + "\"");
        TempDir dir;
        const std::string content = settingsWith("goldenNumber", c.raw);
        const std::string path = dir.write("settings.xml", content);
        LogCapture log;
        eng::SettingsStore store;
        store.open(path);
        for (int read = 0; read < 3; ++read) {
            if (c.asFlag) EXPECT_TRUE(store.getBoolForKey("goldenNumber", true));
            else EXPECT_EQ(store.getIntegerForKey("goldenNumber", 7), 7);
        }
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("goldenNumber"), std::string::npos) << log.lines[0];
        EXPECT_NE(log.lines[0].find(path), std::string::npos) << log.lines[0];
        EXPECT_EQ(filesIn(dir.path).size(), 1u);  // reading alone changes nothing on disk

        store.setIntegerForKey("other", 1);
        ASSERT_TRUE(store.flush());
        ASSERT_EQ(log.lines.size(), 2u);
        std::vector<fs::path> aside;
        for (const auto& f : filesIn(dir.path))
            if (f.string() != path) aside.push_back(f);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_NE(log.lines[1].find(aside[0].string()), std::string::npos) << log.lines[1];
        EXPECT_EQ(testsupport::readFile(aside[0].string()), content);
        // Kept once: later flushes write as usual.
        ASSERT_TRUE(store.flush());
        EXPECT_EQ(log.lines.size(), 2u);
        EXPECT_EQ(filesIn(dir.path).size(), 2u);
    }
}

// Values the game set itself and a key of the wrong kind that was never in the file are no
// reason to keep a file aside.
TEST(StorageSettingsStore, OnlyValuesFromTheFileCountAsUnreadable) {
    TempDir dir;
    const std::string path = dir.write("settings.xml", settingsWith("goldenNumber", "lots"));
    LogCapture log;
    eng::SettingsStore store;
    store.open(path);
    store.setIntegerForKey("goldenNumber", 5);  // replaced before anything read it
    store.setStringForKey("name", "hero");
    EXPECT_EQ(store.getIntegerForKey("name", 3), 3);
    ASSERT_TRUE(store.flush());
    EXPECT_TRUE(log.lines.empty()) << log.lines[0];
    EXPECT_EQ(filesIn(dir.path).size(), 1u);
}

/// Makes `file` unreadable for this thread. Root ignores permission bits, so as root the
/// thread's file-system identity is dropped to "nobody" until the guard goes.
class UnreadableFile {
public:
    explicit UnreadableFile(const fs::path& file) : file_(file) {
        fs::permissions(file_, fs::perms::none);
        if (geteuid() == 0) setfsuid(kNobody);
    }
    ~UnreadableFile() {
        if (geteuid() == 0) setfsuid(0);
        fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write);
    }
    UnreadableFile(const UnreadableFile&) = delete;
    UnreadableFile& operator=(const UnreadableFile&) = delete;

    bool holds() const { return !std::ifstream(file_); }

private:
    static constexpr uid_t kNobody = 65534;
    fs::path file_;
};

// A folder, a link to nothing, a pipe or a file it may not read where the store's file should
// be: one line, the game plays on values in memory, and what is there stays as it was.
TEST(StorageSettingsStore, PathThatCannotBeReadIsLeftAloneAndValuesLiveInMemory) {
    enum class Kind { Folder, DanglingLink, Pipe, Unreadable };
    const struct {
        const char* what;
        Kind kind;
    } cases[] = {
        {"a folder", Kind::Folder},
        {"a link to nothing", Kind::DanglingLink},
        {"a named pipe", Kind::Pipe},  // opening it would wait for a writer forever
        {"a file it may not read", Kind::Unreadable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const fs::path path = dir.path / "settings.xml";
        const std::string saved = settingsWith("goldenNumber", "12345");
        switch (c.kind) {
            case Kind::Folder: dir.write("settings.xml/inside", "kept"); break;
            case Kind::DanglingLink: fs::create_symlink(dir.path / "gone.xml", path); break;
            case Kind::Pipe: ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); break;
            case Kind::Unreadable: dir.write("settings.xml", saved); break;
        }
        std::optional<UnreadableFile> guard;
        if (c.kind == Kind::Unreadable) {
            guard.emplace(path);
            if (!guard->holds()) GTEST_SKIP() << "this file system lets the file be read";
        }
        LogCapture log;
        eng::SettingsStore store;
        store.open(path.string());
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find(path.string()), std::string::npos) << log.lines[0];
        EXPECT_EQ(store.getIntegerForKey("goldenNumber"), 0);
        store.setIntegerForKey("goldenNumber", 99);
        EXPECT_EQ(store.getIntegerForKey("goldenNumber"), 99);
        EXPECT_FALSE(store.flush());
        EXPECT_FALSE(store.flush());
        EXPECT_EQ(log.lines.size(), 1u);
        guard.reset();

        switch (c.kind) {
            case Kind::Folder: EXPECT_EQ(testsupport::readFile(dir.file("settings.xml/inside")), "kept"); break;
            case Kind::DanglingLink: EXPECT_EQ(fs::read_symlink(path), dir.path / "gone.xml"); break;
            case Kind::Pipe: EXPECT_TRUE(fs::is_fifo(path)); break;
            case Kind::Unreadable: EXPECT_EQ(testsupport::readFile(path.string()), saved); break;
        }
        EXPECT_EQ(filesIn(dir.path).size(), 1u);
    }
}

// A process killed during a flush leaves its temporary behind; the next open removes it, but
// never the temporary of a process that is still alive.
TEST(StorageSettingsStore, TemporariesOfKilledWritersAreRemovedOnOpen) {
    const pid_t dead = fork();
    ASSERT_GE(dead, 0);
    if (dead == 0) _exit(0);
    ASSERT_EQ(waitpid(dead, nullptr, 0), dead);

    TempDir dir;
    const std::string stale = dir.write("settings.xml.tmp-" + std::to_string(dead), "<settings>cut sh");
    const std::string live = dir.write("settings.xml.tmp-" + std::to_string(getppid()), "<settings>");
    const std::string other = dir.write("settings.xml.tmp-notapid", "someone else's");
    eng::SettingsStore store;
    store.open(dir.file("settings.xml"));
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(live));
    EXPECT_TRUE(fs::exists(other));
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
