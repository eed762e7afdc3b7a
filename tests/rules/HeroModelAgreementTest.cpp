// The autopilot's planner and the level checker imagine the hero with the shared motion rules;
// these tests hold their imagination against the real hero in a real run, so a rule changed in
// one place moves all three together, and a copy that drifts from the game is caught.
#include <gtest/gtest.h>

#include <limits>

#include "cli/AutopilotPlanner.h"
#include "profile/User.h"
#include "rules/RunRules.h"
#include "tests/world/LevelCheckRunFixture.h"

namespace {

using Planner = AutopilotPlanner;

class HeroModelAgreement : public LevelCheckRunFixture {
protected:
    /// A run on the calm opening segments, with the hero caught up at the screen's centre.
    void SetUp() override {
        useAssets("tests/data/levels/replay");
        ASSERT_NE(startRun(), nullptr);
        BaseHero* hero = run->getHero();
        for (int i = 0; i < 600 && !(hero->getCurrentState() == BaseHero::RUN && hero->getPositionX() >= 400); ++i)
            driver.runFrames(1);
        ASSERT_EQ(hero->getCurrentState(), BaseHero::RUN);
    }

    /// The ground of the run's segments where they stand now, as the planner takes it.
    Planner::Terrain groundNow() const {
        Planner::Terrain t;
        for (MyTiledMap* segment : run->getSegments())
            for (Cell* cell : segment->getCells()) {
                if (cell->getType() != Cell::CELL_GROUND) continue;
                const eng::Vec2 p = cell->getCurrentPoint(segment->getPosition());
                t.floors.push_back({p.x, p.y, p.x + cell->getSize().width, p.y + cell->getSize().height});
            }
        return t;
    }

    /// The hero as the autopilot reads it between frames.
    Planner::HeroState heroNow() const {
        const GameGlobal& g = *GameGlobal::getInstance();
        const BaseHero* hero = run->getHero();
        Planner::HeroState s{hero->getPositionX(), hero->getPositionY(), g.getHeroFallSpeed(), hero->getPositionX(),
                             Planner::Mode::Ground, false, g.getHeroJumpCount(), run->getHud()->get_tl()};
        s.staminaBonus = g.user->getRoleStaminaBonus();
        return s;
    }

    /// Plays `plan` in the game, frame by frame as the planner imagines it, and compares.
    void playAndCompare(const Planner::Plan& plan, int frames) {
        const Planner::Terrain terrain = groundNow();
        const GameGlobal& g = *GameGlobal::getInstance();
        const Planner planner(terrain, g.getSpeed() / 60, -std::numeric_limits<float>::max(), g.getGravity());
        const std::vector<Planner::HeroState> imagined = planner.imagine(heroNow(), plan, frames);
        ASSERT_EQ(int(imagined.size()), frames);
        BaseHero* hero = run->getHero();
        bool flying = false;
        for (int k = 0; k < frames; ++k) {
            if (k == plan.jumpAt[0] || k == plan.jumpAt[1]) press(LevelChecker::Input::Jump);
            if (k == plan.flyFrom) press(LevelChecker::Input::FlyPress), flying = true;
            if (k == plan.flyTo) press(LevelChecker::Input::FlyRelease), flying = false;
            driver.runFrames(1);
            ASSERT_NEAR(hero->getPositionY(), imagined[size_t(k)].y, 0.01f) << "height on frame " << k;
            const bool standing = hero->getCurrentState() == BaseHero::RUN;
            ASSERT_EQ(standing, imagined[size_t(k)].mode == Planner::Mode::Ground) << "standing on frame " << k;
            ASSERT_NEAR(run->getHud()->get_tl(), imagined[size_t(k)].stamina, 1e-9) << "stamina on frame " << k;
        }
        EXPECT_FALSE(flying);
    }
};

Planner::Plan plan(int jump0, int jump1, int flyFrom, int flyTo) {
    Planner::Plan p;
    p.jumpAt[0] = jump0;
    p.jumpAt[1] = jump1;
    p.flyFrom = flyFrom;
    p.flyTo = flyTo;
    return p;
}

// Each plan ends with the hero back on the ground, so the landing frame is compared too.
TEST_F(HeroModelAgreement, PlannerImaginesAJumpAsTheGameMakesIt) { playAndCompare(plan(1, -1, -1, -1), 60); }

TEST_F(HeroModelAgreement, PlannerImaginesADoubleJumpAsTheGameMakesIt) { playAndCompare(plan(1, 14, -1, -1), 90); }

TEST_F(HeroModelAgreement, PlannerImaginesAFlightAndItsLandingAsTheGameMakesThem) {
    playAndCompare(plan(-1, -1, 1, 50), 110);
}

TEST_F(HeroModelAgreement, PlannerImaginesAFlightAgainstAWallAsTheGameMakesIt) {
    // A block ahead, taller than the flight reaches: the hero climbs faster while it holds it.
    // Its centre is where the planner's padded front and the run's meet it on the same frame.
    constexpr float kAhead = 152;
    BaseHero* hero = run->getHero();
    MyTiledMap* segment = run->getSegments().at(0);
    for (MyTiledMap* s : run->getSegments())
        if (s->getPositionX() <= hero->getPositionX() + kAhead && hero->getPositionX() + kAhead < s->getPositionX() + s->getContentSize().width)
            segment = s;
    const eng::Vec2 centre(hero->getPositionX() + kAhead - segment->getPositionX(), 400);
    segment->getCells().pushBack(Cell::create(centre, eng::Size(64, 600), Cell::CELL_STEP));
    Planner::Terrain terrain = groundNow();
    const eng::Rect wall = segment->getCells().back()->getRect(segment->getPosition());
    terrain.walls.push_back({wall.getMinX(), wall.getMinY(), wall.getMaxX(), wall.getMaxY()});
    const GameGlobal& g = *GameGlobal::getInstance();
    const Planner planner(terrain, g.getSpeed() / 60, -std::numeric_limits<float>::max(), g.getGravity());
    const Planner::Plan p = plan(-1, -1, 1, 36);
    const std::vector<Planner::HeroState> imagined = planner.imagine(heroNow(), p, 36);
    ASSERT_EQ(imagined.size(), 36u);
    bool blocked = false;
    for (int k = 0; k < 36; ++k) {  // below the ceiling
        if (k == p.flyFrom) press(LevelChecker::Input::FlyPress);
        driver.runFrames(1);
        blocked = blocked || hero->getRightColliderCell();
        ASSERT_NEAR(hero->getPositionY(), imagined[size_t(k)].y, 0.01f) << "height on frame " << k;
    }
    EXPECT_TRUE(blocked) << "the flight never reached the block";
}

TEST_F(HeroModelAgreement, CheckerPlansAJumpAsTheGameMakesIt) {
    // The checker's path from a hero just sent into a jump, then replayed on the real hero.
    BaseHero* hero = run->getHero();
    MyTiledMap* segment = nullptr;  // one of the three calm openings, "map/start.tmx"
    for (size_t i = 0; i < 3; ++i) {
        MyTiledMap* s = run->getSegments().at(i);
        if (s->getPositionX() <= hero->getPositionX() && hero->getPositionX() < s->getPositionX() + s->getContentSize().width)
            segment = s;
    }
    ASSERT_NE(segment, nullptr);
    press(LevelChecker::Input::Jump);
    driver.runFrames(1);  // the jump's entry: the hero now rises
    ASSERT_EQ(hero->getCurrentState(), BaseHero::JUMP1);
    const std::vector<LevelChecker::Step> path =
        LevelChecker::planPath("map/start.tmx", physics, GameGlobal::getInstance()->getSpeed(), heroIn(segment));
    ASSERT_FALSE(path.empty());
    for (size_t f = 0; f < path.size() && hero->getCurrentState() != BaseHero::RUN; ++f) {
        press(path[f].input);
        driver.runFrames(1);
        ASSERT_NEAR(hero->getPositionY(), path[f].y, 0.01f) << "height on frame " << f;
    }
    EXPECT_EQ(hero->getCurrentState(), BaseHero::RUN) << "the jump lands within the planned path";
}

}  // namespace
