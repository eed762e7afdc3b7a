/*
 * Checks which folder the asset lookup settles on for a given set of folders on disk, and how it
 * reports a named folder that is missing. The fixture makes a temporary folder the working folder,
 * and its helpers create the tree, fill in an AssetSearch and turn the result into a path relative
 * to that tree. A separate test asks for the folder of the running program.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/AssetSearch.h"
#include "tests/engine/StorageTestSupport.h"

namespace fs = std::filesystem;

namespace {

/// A tree with every place the game may look: a prefix with bin/ and share/runner, a build
/// folder, a source tree's assets/, an assets/ in the working folder and two named folders.
class AssetSearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous = fs::current_path();
        fs::current_path(dir.path);
    }
    // Runs before the fixture's members are destroyed, so the process has left the temporary
    // folder by the time dir goes away.
    void TearDown() override { fs::current_path(previous); }

    // The build folder is set in both modes and only executableDir differs. From prefix/bin,
    // "../share/runner" leads to prefix/share/runner; from build it leads to nothing in this tree.
    AssetSearch search(const std::vector<std::string>& existing, bool runFromBuild) {
        for (const std::string& folder : existing) fs::create_directories(dir.path / folder);
        fs::create_directories(dir.path / "prefix/bin");
        fs::create_directories(dir.path / "build");
        AssetSearch s;
        s.executableDir = dir.path / (runFromBuild ? "build" : "prefix/bin");
        s.installedFromBin = "../share/runner";
        s.buildDir = dir.path / "build";
        s.sourceAssets = dir.path / "src/assets";
        return s;
    }
    std::string found(const AssetSearch& s) {
        const AssetSearch::Result r = s.find();
        // An ASSERT would not compile here, since it returns without a value and this function
        // returns a string.
        EXPECT_EQ(r.error, "");
        return r.root.empty() ? "(none)" : fs::relative(fs::absolute(r.root), dir.path).string();
    }

    testsupport::TempDir dir;
    fs::path previous;
};

TEST_F(AssetSearchTest, TheFirstFolderThatExistsWinsInOrder) {
    const std::vector<std::string> all = {"option", "env", "prefix/share/runner", "src/assets", "assets"};
    struct Case {
        const char* name;
        std::vector<std::string> existing;
        bool option, environment, runFromBuild;
        const char* expected;
    };
    const Case cases[] = {
        {"--assets before everything", all, true, true, true, "option"},
        {"RUNNER_ASSETS next", all, false, true, true, "env"},
        {"installed beside the executable", all, false, false, false, "prefix/share/runner"},
        {"the source tree for its build", {"src/assets", "assets"}, false, false, true, "src/assets"},
        {"not the source tree for an installed copy", {"src/assets", "assets"}, false, false, false, "assets"},
        {"the working folder last", {"assets"}, false, false, true, "assets"},
        {"nothing anywhere", {}, false, false, true, "(none)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const fs::path& old : fs::directory_iterator(dir.path)) fs::remove_all(old);  // the working folder stays
        AssetSearch s = search(c.existing, c.runFromBuild);
        // Being on disk is not enough for these two folders. In the third case both exist but
        // neither is named, so the installed folder wins.
        if (c.option) s.option = (dir.path / "option").string();
        if (c.environment) s.environment = (dir.path / "env").string();
        EXPECT_EQ(found(s), c.expected);
    }
}

TEST_F(AssetSearchTest, ANamedFolderThatIsMissingIsAnErrorNotAFallback) {
    // Two usable folders exist, so an empty root below shows that the lookup stopped at the bad
    // name.
    AssetSearch s = search({"prefix/share/runner", "assets"}, false);
    s.environment = (dir.path / "nowhere").string();
    AssetSearch::Result r = s.find();
    EXPECT_EQ(r.root, "");
    EXPECT_NE(r.error.find("RUNNER_ASSETS"), std::string::npos) << r.error;
    // Both names are now wrong, and the error must speak of the option because it ranks above the
    // environment.
    s.option = (dir.path / "gone").string();
    r = s.find();
    EXPECT_EQ(r.root, "");
    EXPECT_NE(r.error.find("--assets"), std::string::npos) << r.error;
}

TEST(AssetSearchExecutable, TheRunningExecutableIsFoundWhatEverArgv0Says) {
    const fs::path dir = AssetSearch::runningExecutableDir("runner_tests");
    EXPECT_TRUE(fs::exists(dir / "runner_tests")) << dir;
}

}  // namespace
