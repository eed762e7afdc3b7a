/*
 * Runs the level checker over the levels the game ships and over a set of deliberately broken
 * ones. The fixture sets up the file search, loads the game data and measures the hero's physics,
 * which the tests hand to checkLevel. Good levels must give an ok report, and broken ones must be
 * refused in words that lead to the spot. One test leaves the checker aside and reads the maps
 * directly, to see which object names the levels use together.
 */
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/GameGlobal.h"
#include "engine/anim/ArmatureDataManager.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/storage/FileUtils.h"
#include "engine/tilemap/TMXObjectGroup.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "world/LevelChecker.h"

namespace {

/// The game's own assets, with the broken levels of tests/data/levels beside them.
class LevelCheckTest : public ::testing::Test {
protected:
    // The search paths are set before the load and the measuring, which need the game's files, and
    // the sink before both, so that lines logged during them are kept too.
    void SetUp() override {
        eng::Director::reset();
        eng::FileUtils& files = eng::FileUtils::getInstance();
        files.setAssetRoot(RUNNER_SOURCE_DIR);
        files.setSearchPaths({"assets", "tests/data/levels"});
        eng::ArmatureDataManager::getInstance().clear();
        eng::setLogSink([this](const std::string& line) { logLines.push_back(line); });
        LevelChecker::loadGameData();
        physics = LevelChecker::measure();
    }

    // The sink captures this fixture, so it has to be replaced before the fixture is destroyed; a
    // later log line would otherwise push into a dead vector.
    void TearDown() override {
        eng::setLogSink({});
        eng::Director::reset();
        GameGlobal::getInstance()->init();
    }

    LevelChecker::Physics physics;
    std::vector<std::string> logLines;
};

TEST_F(LevelCheckTest, ReadsTheHerosNumbersFromTheGame) {
    // A checker with zero speeds or gravity would prove anything passable.
    EXPECT_FLOAT_EQ(physics.gravity, 1.1f);
    EXPECT_FLOAT_EQ(physics.jumpSpeed, 20.0f);
    EXPECT_FLOAT_EQ(physics.fallEntrySpeed, -4.0f);
    EXPECT_FLOAT_EQ(physics.flySpeed, 6.5f);
    // The two speeds a segment is judged at. They turn up again in the messages for flowers.tmx,
    // which cannot be passed at 486 or at 636.
    EXPECT_FLOAT_EQ(physics.startSpeed, 486.0f);
    EXPECT_FLOAT_EQ(physics.rampedSpeed, 636.0f);
}

TEST_F(LevelCheckTest, EveryLevelIsPassableAndTheChaserFollows) {
    const std::vector<std::string> files = LevelChecker::levelFiles();
    // Without this count an empty list would run the loop zero times, and the test would pass
    // having checked nothing.
    ASSERT_EQ(files.size(), 6u);
    for (const std::string& file : files) {
        const LevelChecker::LevelReport report = LevelChecker::checkLevel(file, physics);
        EXPECT_TRUE(report.ok()) << LevelChecker::format(report);
        EXPECT_GE(report.segments.size(), 6u) << file;
        EXPECT_LE(report.segments.size(), 40u) << file;
        float width = 0;
        for (const LevelChecker::SegmentReport& s : report.segments) {
            // Asked per segment so that a failure names the segment file, where ok() speaks for
            // the whole level.
            EXPECT_TRUE(s.passableStart && s.passableRamped && s.chaserFollows) << file << " " << s.file;
            EXPECT_GT(s.coins, 0) << s.file;
            width += s.width;
        }
        // The sum over the segments has to reach 2400 units, not each one's own width; six
        // segments of 400 would just do.
        EXPECT_GE(width, 2400.0f) << file;
        EXPECT_GE(report.idleSeconds, LevelChecker::kIdleGraceSeconds) << file;
        // Every follower saw the jump, double-jump and flight prompts of the opening.
        EXPECT_EQ(report.followerPrompts, 3) << file;
    }
}

TEST_F(LevelCheckTest, LevelsTogetherUseEveryCellPropAndEnemyName) {
    std::set<std::string> segments;
    for (const std::string& file : LevelChecker::levelFiles()) {
        const auto data = eng::FileUtils::getInstance().getDataFromFile(file);
        ASSERT_TRUE(data) << file;
        tinyxml2::XMLDocument doc;
        ASSERT_EQ(doc.Parse(reinterpret_cast<const char*>(data->data()), data->size()), tinyxml2::XML_SUCCESS) << file;
        for (const tinyxml2::XMLElement* e = doc.RootElement()->FirstChildElement(); e; e = e->NextSiblingElement())
            segments.insert(e->GetText());
    }
    // Object names seen across the whole level set, kept per group, so a name counts as used once
    // any one segment holds it.
    std::map<std::string, std::set<std::string>> names;
    for (const std::string& file : segments) {
        eng::TMXTiledMap* map = eng::TMXTiledMap::create(file);
        ASSERT_NE(map, nullptr) << file;
        for (const char* group : {"cell", "dj", "prop"})
            for (const eng::ValueMap& object : map->getObjectGroup(group)->getObjects())
                names[group].insert(object.at("name").asString());
    }
    const std::set<std::string> cellNames = {"dimian", "jump1", "fei", "qiao", "shengli"};
    for (const std::string& n : cellNames) EXPECT_TRUE(names["cell"].count(n)) << n;
    bool chaserJump = false;  // any other cell name is a chaser jump mark
    for (const std::string& n : names["cell"]) chaserJump = chaserJump || !cellNames.count(n);
    EXPECT_TRUE(chaserJump);
    for (const char* n : {"xingxing", "sj", "citie", "dun", "bocai", "jisu", "xiangjiao", "canger"})
        EXPECT_TRUE(names["dj"].count(n)) << n;
    for (const char* n : {"dici", "brid", "fanqie", "shirenhua", "wawa", "mogu", "shitou"})
        EXPECT_TRUE(names["prop"].count(n)) << n;
}

// Each case asks for three things: the report is not ok, its text carries the level path followed
// by a colon, and each listed fragment occurs in it. Fragments are searched for separately, so
// their order in the text does not matter.
TEST_F(LevelCheckTest, BrokenLevelsFailNamingTheFileAndThePlace) {
    struct Case {
        const char* level;
        std::vector<std::string> says;
    };
    // The two seam cases mirror each other: in one the ground ends at 160 and goes on at 96, in
    // the other it ends at 96 and goes on at 160, a step of 64 either way.
    const Case cases[] = {
        {"levels/flowers.xml",
         {"segment 1 levels/flowers.tmx: hero cannot pass at 486 units/s", "a man-eating flower bites at x 500",
          "hero cannot pass at 636 units/s"}},
        {"levels/stone.xml", {"segment 1 levels/stone.tmx: the chaser runs into an enemy at x"}},
        {"levels/seam.xml", {"seam after segment 1 levels/high_end.tmx: ground ends at 160", "starts at 96"}},
        {"levels/lap_seam.xml", {"seam after segment 6 levels/flat.tmx: ground ends at 96", "next levels/high_start.tmx starts at 160"}},
        {"levels/stray.xml", {"segment 1 levels/stray_tile.tmx: layer \"dimian\": 1 tiles disagree"}},
        {"levels/missing.xml", {"1 listed segments do not load", "segment 1 levels/nothing.tmx: cannot be loaded"}},
        {"levels/hasty.xml",
         {"levels/hasty.xml: a player who presses nothing lasts only 0.87 s, not 4: levels/hasty.tmx:",
          "a harmful enemy touches it at x 700"}},
        {"levels/early.xml",
         {"levels/early.xml: a player 0.15 s late to the prompt, taps 0.15 s apart, does not get through: "
          "levels/early_prompt.tmx:",
          "it falls out of the world"}},
    };
    for (const Case& c : cases) {
        const LevelChecker::LevelReport report = LevelChecker::checkLevel(c.level, physics);
        const std::string text = LevelChecker::format(report);
        EXPECT_FALSE(report.ok()) << text;
        EXPECT_NE(text.find(std::string(c.level) + ": "), std::string::npos) << text;
        for (const std::string& part : c.says) EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
    }
}

}  // namespace
