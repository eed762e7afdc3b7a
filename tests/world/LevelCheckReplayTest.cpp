#include "tests/support/TestCrawler.h"
#include "tests/world/LevelCheckRunFixture.h"
#include "world/LevelFiles.h"

namespace {

/// A level of real segments (tests/data/levels/replay: two long calm segments, so the hero has
/// reached the screen centre, then towers, ledges and stairs) played with the inputs the checker
/// plans: the real hero must go where the checker's model says, frame by frame.
TEST_F(LevelCheckRunFixture, TheRunFollowsThePlannedPathsFrameByFrame) {
    useAssets("tests/data/levels/replay");
    ASSERT_NE(startRun(), nullptr);
    GameGlobal& g = *GameGlobal::getInstance();
    BaseHero* hero = run->getHero();
    const char* files[] = {"map/towers.tmx", "map/ledges.tmx", "map/stairs_up.tmx"};
    for (size_t k = 0; k < 3; ++k) {
        MyTiledMap* segment = run->getSegments().at(2 + k);
        for (int i = 0; i < 600 && segment->getPositionX() >= hero->getPositionX(); ++i) driver.runFrames(1);
        ASSERT_LT(segment->getPositionX(), hero->getPositionX()) << files[k];

        const std::vector<LevelChecker::Step> plan =
            LevelChecker::planPath(files[k], physics, g.getSpeed(), heroIn(segment));
        ASSERT_FALSE(plan.empty()) << files[k];
        for (size_t f = 0; f < plan.size(); ++f) {
            press(plan[f].input);
            driver.runFrames(1);
            ASSERT_FALSE(hero->getSiWang()) << files[k] << " dies on frame " << f << " of " << plan.size();
            ASSERT_FALSE(hero->getRightColliderCell()) << files[k] << " blocked on frame " << f;
            ASSERT_NEAR(hero->getPositionY(), plan[f].y, 0.5f) << files[k] << " height on frame " << f;
        }
        EXPECT_GT(hero->getPositionX() - segment->getPositionX(), segment->getContentSize().width) << files[k];
    }
}

}  // namespace

namespace {

/// A real run with no input on a real level: it meets its first wall, pit or enemy on the frame
/// the checker's walk without input says, so the time the checker proves is the player's.
TEST_F(LevelCheckRunFixture, ARunWithoutInputEndsWhereTheCheckerSays) {
    useAssets("");
    constexpr long kSeed = 3;  // the run draws its level first, so the seed decides it
    srand48(kSeed);
    const std::string level = LevelFiles::path(static_cast<int>(lrand48() % LevelFiles::kCount));
    const LevelChecker::LevelReport report = LevelChecker::checkLevel(level, physics);
    ASSERT_FALSE(report.idleEnd.empty()) << LevelChecker::format(report);

    srand48(kSeed);
    ASSERT_NE(startRun(), nullptr);  // its first frame
    ASSERT_EQ(run->getLevelFile(), level);
    const BaseHero* hero = run->getHero();
    int frames = 1;
    for (; frames < 3000 && !hero->getRightColliderCell() && !hero->getSiWang(); ++frames) driver.runFrames(1);
    EXPECT_NEAR(float(frames), report.idleSeconds * 60, 1.0f) << report.idleEnd;
}

/// A kind that crawls towards the hero (a test's, given only its row's motion) meets a run without
/// input on the frame the checker's walk says.
TEST_F(LevelCheckRunFixture, ACrawlerMeetsARunWithoutInputWhereTheCheckerSays) {
    testsupport::registerCrawler();
    useAssets("tests/data/levels/crawler");
    const LevelChecker::LevelReport report = LevelChecker::checkLevel(LevelFiles::path(0), physics);
    ASSERT_NE(report.idleEnd.find("crawler"), std::string::npos) << LevelChecker::format(report);

    ASSERT_NE(startRun(), nullptr);
    const BaseHero* hero = run->getHero();
    int frames = 1;
    for (; frames < 3000 && !hero->getSiWang(); ++frames) driver.runFrames(1);
    EXPECT_NEAR(float(frames), report.idleSeconds * 60, 1.01f) << report.idleEnd;  // a frame, as above
}

}  // namespace
