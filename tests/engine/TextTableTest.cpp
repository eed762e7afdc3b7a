#include <string>

#include <gtest/gtest.h>

#include "engine/storage/FileUtils.h"
#include "engine/storage/TextTable.h"
#include "tests/engine/StorageTestSupport.h"

namespace {
using testsupport::LogCapture;
using testsupport::TempDir;

// A tree with the game's own table and an English overlay of it; the file service is put back.
class TextTableFixture : public ::testing::Test {
protected:
    void SetUp() override {
        dir.write("assets/text/strings.json", R"({"exit.title": "温馨提示:", "pet.cooldown": "冷却{}秒", "n": 3})");
        dir.write("assets/en/text/strings.json", R"({"exit.title": "Leaving?", "pet.cooldown": "Every {} s"})");
        dir.write("broken/text/strings.json", R"({"exit.title": )");
        files.setAssetRoot(dir.file("assets"));
        files.setOverlays({});
    }
    void TearDown() override {
        files.setAssetRoot(savedRoot);
        files.setOverlays(savedOverlays);
    }

    eng::FileUtils& files = eng::FileUtils::getInstance();
    const std::string savedRoot = files.getAssetRoot();
    const std::vector<std::string> savedOverlays = files.getOverlays();
    TempDir dir;
    eng::TextTable& table = eng::TextTable::getInstance();
};

TEST_F(TextTableFixture, TextsComeFromTheCopyTheOverlaysFind) {
    EXPECT_EQ(eng::text("exit.title"), "温馨提示:");
    files.setOverlays({"en"});
    EXPECT_EQ(eng::text("exit.title"), "Leaving?");
    EXPECT_EQ(table.format("pet.cooldown", "18.0"), "Every 18.0 s");
    files.setOverlays({});
    EXPECT_EQ(table.format("pet.cooldown", "18.0"), "冷却18.0秒");
}

TEST_F(TextTableFixture, GapsShowTheKeyWithOneLogLineEach) {
    LogCapture log;
    EXPECT_EQ(eng::text("missing.key"), "missing.key");
    EXPECT_EQ(eng::text("missing.key"), "missing.key");
    EXPECT_EQ(eng::text("n"), "n");  // a number is not a text
    EXPECT_EQ(table.format("exit.title", "7"), "温馨提示:");  // no place for the value: the text as it is
    EXPECT_EQ(log.countContaining("\"missing.key\""), 1u);
    EXPECT_EQ(log.countContaining("\"n\""), 2u);  // refused on reading, then missing on asking
}

TEST_F(TextTableFixture, AMissingOrBrokenTableLeavesEveryKeyShowingItself) {
    for (const char* root : {"nowhere", "broken"}) {
        SCOPED_TRACE(root);
        LogCapture log;
        files.setAssetRoot(dir.file(root));
        EXPECT_EQ(eng::text("exit.title"), "exit.title");
        EXPECT_EQ(log.countContaining("TextTable"), 2u);  // the table, then the key
    }
}

}  // namespace
