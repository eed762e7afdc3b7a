#include "tests/world/LevelCheckRunFixture.h"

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
