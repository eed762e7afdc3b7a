#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/storage/FileUtils.h"
#include "tests/engine/StorageTestSupport.h"

namespace {
namespace fs = std::filesystem;
using testsupport::LogCapture;
using testsupport::TempDir;

// An asset root with two search paths and links that stay inside and lead outside it.
class FileUtilsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        root = (dir.path / "assets").string();
        dir.write("assets/a.txt", "root a");
        dir.write("assets/d.txt", "root d");
        dir.write("assets/sub/b.txt", "sub b");
        dir.write("assets/x/e.txt", "root x/e");
        dir.write("assets/sp1/c.txt", "sp1 c");
        dir.write("assets/sp1/x/e.txt", "sp1 x/e");
        dir.write("assets/sp2/c.txt", "sp2 c");
        dir.write("assets/sp2/d.txt", "sp2 d");
        dir.write("outside/secret.txt", "secret");
        fs::create_directory_symlink("../outside", dir.path / "assets/link");
        fs::create_symlink("../outside/secret.txt", dir.path / "assets/flink.txt");
        fs::create_symlink("a.txt", dir.path / "assets/inlink.txt");
        files.setAssetRoot(root);
        files.setSearchPaths({"sp1", "sp2"});
    }

    std::string under(const std::string& name) const { return root + "/" + name; }

    TempDir dir;
    std::string root;
    eng::FileUtils files;
};

TEST_F(FileUtilsFixture, LookUpOrder) {
    const struct {
        const char* name;
        const char* expected;  // below the root; "" = not found
    } cases[] = {
        {"c.txt", "sp1/c.txt"},      // first search path wins
        {"d.txt", "sp2/d.txt"},      // search paths come before the root
        {"a.txt", "a.txt"},          // then the root
        {"sub/b.txt", "sub/b.txt"},  // a name with its own folder
        {"x/e.txt", "x/e.txt"},      // ... is tried as is before the search paths
        {"inlink.txt", "inlink.txt"},  // a link that stays inside is fine
        {"missing.txt", ""},
        {"sub", ""},                 // folders are not files
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string expected = *c.expected ? under(c.expected) : "";
        EXPECT_EQ(files.fullPathForFilename(c.name), expected);
        EXPECT_EQ(files.isFileExist(c.name), !expected.empty());
    }
    EXPECT_EQ(files.getStringFromFile("inlink.txt"), "root a");
}

// An overlay replaces the file at the same place in the tree, and only there.
TEST_F(FileUtilsFixture, OverlaysAreTriedFirstAtEachPlace) {
    dir.write("assets/en/a.txt", "en a");
    dir.write("assets/en/sp2/c.txt", "en sp2 c");
    dir.write("assets/en/sub/b.txt", "en sub b");
    dir.write("assets/en/d.txt", "en d");
    dir.write("assets/en/only.txt", "en only");
    dir.write("assets/fr/a.txt", "fr a");
    files.setOverlays({"en"});
    const struct {
        const char* name;
        const char* expected;  // below the root
    } cases[] = {
        {"a.txt", "en/a.txt"},          // the overlay's copy of a root file
        {"sub/b.txt", "en/sub/b.txt"},  // ... of a file named with its folder
        {"c.txt", "sp1/c.txt"},         // the first search path's file has no copy: the copy of a later one loses
        {"d.txt", "sp2/d.txt"},         // a copy at the root does not replace a search path's file
        {"only.txt", "en/only.txt"},    // a file only the overlay has
        {"x/e.txt", "x/e.txt"},         // no copy: the tree's own
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(files.fullPathForFilename(c.name), under(c.expected));
    }
    files.setOverlays({"fr", "en"});
    EXPECT_EQ(files.getStringFromFile("a.txt"), "fr a");  // the first overlay first
    EXPECT_EQ(files.getStringFromFile("sub/b.txt"), "en sub b");
    files.setOverlays({});
    EXPECT_EQ(files.getStringFromFile("a.txt"), "root a");
}

// Finer art stands in for the file at its own place, a language's copy included, and only there.
TEST_F(FileUtilsFixture, ScaledArtIsTriedJustBeforeTheFileItStandsIn) {
    dir.write("assets/en/a.txt", "en a");
    dir.write("assets/2x/en/a.txt", "2x en a");
    dir.write("assets/2x/d.txt", "2x d");  // the search path's d.txt comes first: no stand-in
    dir.write("assets/2x/sp2/d.txt", "2x sp2 d");
    dir.write("assets/2x/sub/b.txt", "2x sub b");
    dir.write("assets/2x/x/e.txt", "2x x/e");
    files.setOverlays({"en"});
    files.setScaledArt("2x", 2);
    const struct {
        const char* name;
        const char* expected;  // below the root
    } cases[] = {
        {"a.txt", "2x/en/a.txt"},
        {"d.txt", "2x/sp2/d.txt"},
        {"sub/b.txt", "2x/sub/b.txt"},  // finer Chinese art where the language has no copy
        {"x/e.txt", "2x/x/e.txt"},
        {"c.txt", "sp1/c.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(files.fullPathForFilename(c.name), under(c.expected));
        EXPECT_EQ(files.contentScaleOf(files.fullPathForFilename(c.name)), c.expected[0] == '2' ? 2.0f : 1.0f);
    }
    fs::remove(dir.path / "assets/2x/en/a.txt");
    files.setScaledArt("2x", 2);
    EXPECT_EQ(files.fullPathForFilename("a.txt"), under("en/a.txt"));  // the language's words win over finer art
    files.setScaledArt("", 1);
    EXPECT_EQ(files.fullPathForFilename("sub/b.txt"), under("sub/b.txt"));
    EXPECT_EQ(files.contentScaleOf(under("2x/sub/b.txt")), 1.0f);
}

// Look-ups are remembered; a file that goes or comes later is still seen as it is now.
TEST_F(FileUtilsFixture, FilesThatComeOrGoAfterALookUpAreSeen) {
    EXPECT_EQ(files.getStringFromFile("c.txt"), "sp1 c");
    fs::remove(dir.path / "assets/sp1/c.txt");
    EXPECT_EQ(files.getStringFromFile("c.txt"), "sp2 c");  // the next place in the order
    fs::remove(dir.path / "assets/sp2/c.txt");
    EXPECT_FALSE(files.getDataFromFile("c.txt").has_value());
    EXPECT_EQ(files.fullPathForFilename("new.txt"), "");
    dir.write("assets/new.txt", "new");
    EXPECT_EQ(files.getStringFromFile("new.txt"), "new");
}

TEST_F(FileUtilsFixture, OverlaysOutsideTheRootAreDropped) {
    LogCapture log;
    files.setOverlays({"../outside", "en", "/tmp"});
    EXPECT_EQ(files.getOverlays(), (std::vector<std::string>{"en"}));
    EXPECT_EQ(log.lines.size(), 2u);
}

TEST_F(FileUtilsFixture, NamesLeavingTheRootAreRefusedWithOneLogLine) {
    for (const char* name : {"/etc/hostname", "../outside/secret.txt", "sub/../a.txt", "link/secret.txt",
                             "flink.txt", ""}) {
        SCOPED_TRACE(name);
        LogCapture log;
        EXPECT_EQ(files.fullPathForFilename(name), "");
        EXPECT_FALSE(files.getDataFromFile(name).has_value());
        // One line per refused call.
        EXPECT_EQ(log.lines.size(), 2u);
    }
}

TEST_F(FileUtilsFixture, SearchPathsOutsideTheRootAreDropped) {
    LogCapture log;
    files.setSearchPaths({"../outside", "sp2", "/tmp"});
    EXPECT_EQ(files.getSearchPaths(), (std::vector<std::string>{"sp2"}));
    EXPECT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(files.fullPathForFilename("secret.txt"), "");
}

TEST_F(FileUtilsFixture, WholeFileReadsKeepEveryByte) {
    const std::string binary("\0\x01\xff\n\r end", 9);
    dir.write("assets/bin.dat", binary);
    const auto bytes = files.getDataFromFile("bin.dat");
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), binary);
    EXPECT_EQ(files.getStringFromFile("bin.dat"), binary);
    EXPECT_EQ(files.getStringFromFile("missing.txt"), "");
    EXPECT_FALSE(files.getDataFromFile("missing.txt").has_value());
}

// Sets or clears environment variables for one test and puts them back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(FileUtilsWritablePath, ChosenByOverrideThenEnvironment) {
    LogCapture log;  // the case with no folder says so
    TempDir dir;
    const std::string d = dir.path.string();
    const struct {
        const char* what;
        const char* override;
        const char* runnerDir;
        const char* xdg;  // below the test's folder, or as is when it starts with '!'
        bool home;
        std::string expected;
    } cases[] = {
        {"override wins", "over/", "data", "xdg", true, d + "/over"},
        {"RUNNER_DATA_DIR", "", "data", "xdg", true, d + "/data"},
        {"XDG_DATA_HOME", "", nullptr, "xdg", true, d + "/xdg/runner"},
        {"HOME", "", nullptr, nullptr, true, d + "/home/.local/share/runner"},
        {"a relative XDG_DATA_HOME is ignored", "", nullptr, "!rel/xdg", true, d + "/home/.local/share/runner"},
        {"no HOME and no XDG_DATA_HOME: none", "", nullptr, nullptr, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string runnerDir = c.runnerDir ? d + "/" + c.runnerDir : "";
        const std::string xdg = !c.xdg ? "" : c.xdg[0] == '!' ? std::string(c.xdg + 1) : d + "/" + c.xdg;
        ScopedEnv e1("RUNNER_DATA_DIR", c.runnerDir ? runnerDir.c_str() : nullptr);
        ScopedEnv e2("XDG_DATA_HOME", c.xdg ? xdg.c_str() : nullptr);
        ScopedEnv e3("HOME", c.home ? (d + "/home").c_str() : nullptr);
        eng::FileUtils files;
        files.setWritablePath(*c.override ? d + "/" + c.override : "");
        EXPECT_EQ(files.getWritablePath(), c.expected);
        if (!c.expected.empty()) {
            EXPECT_TRUE(fs::is_directory(c.expected));  // created on demand
        }
    }
    EXPECT_FALSE(fs::exists("rel")) << "a relative XDG_DATA_HOME was made in the working folder";
}

}  // namespace
