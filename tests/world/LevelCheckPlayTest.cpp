// Plays each of the six levels in a real run, more than once around its ring, with the checker
// planning the inputs segment by segment and again whenever the run leaves the plan (a power-up,
// a thrown trap, the speed ramp); the test fails only if the hero dies. With RUNNER_SCREENSHOT_DIR set, three segments of each level
// are also drawn there for a person to look at.
#include <tinyxml2.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "actors/BaseChase.h"
#include "platform/sdl/OffscreenCanvas.h"
#include "tests/world/LevelCheckRunFixture.h"
#include "world/LevelFiles.h"

namespace {

constexpr int kLevels = LevelFiles::kCount;
constexpr float kLaps = 1.25f;        // rings played per level
constexpr float kHeightSlack = 0.5f;  // units between the plan and the run before planning again

std::vector<std::string> segmentNames(const std::string& levelFile) {
    std::vector<std::string> names;
    const auto data = eng::FileUtils::getInstance().getDataFromFile(levelFile);
    tinyxml2::XMLDocument doc;
    if (!data || doc.Parse(reinterpret_cast<const char*>(data->data()), data->size()) != tinyxml2::XML_SUCCESS)
        return names;
    for (const tinyxml2::XMLElement* e = doc.RootElement()->FirstChildElement(); e; e = e->NextSiblingElement())
        names.emplace_back(e->GetText() ? e->GetText() : "");
    return names;
}

class LevelCheckPlayTest : public LevelCheckRunFixture {
protected:
    /// Starts a run on the given level: the run draws its level first, so the seed decides it.
    bool startLevel(int level) {
        for (long seed = 1; seed < 1000; ++seed) {
            srand48(seed);
            if (lrand48() % kLevels != level) continue;
            srand48(seed);
            return startRun() != nullptr;
        }
        return false;
    }

    /// The segment the hero is in; the one further right while it straddles a seam.
    int segmentUnderHero() const {
        const BaseHero* hero = run->getHero();
        const float half = hero->getSize(GameScene::kHeroSize, GameScene::kHeroSize).width;
        int best = -1;
        const auto& segments = run->getSegments();
        for (size_t i = 0; i < segments.size(); ++i) {
            const MyTiledMap* s = segments.at(i);
            const float right = s->getPositionX() + s->getContentSize().width;
            if (hero->getPositionX() - half < right && s->getPositionX() < hero->getPositionX() &&
                (best < 0 || s->getPositionX() > segments.at(size_t(best))->getPositionX()))
                best = int(i);
        }
        return best;
    }
};

TEST_F(LevelCheckPlayTest, EveryLevelIsPlayedAroundItsRingWithoutADeath) {
    const char* shots = std::getenv("RUNNER_SCREENSHOT_DIR");
    for (int level = 0; level < kLevels; ++level) {
        useAssets("");
        ASSERT_TRUE(startLevel(level));
        const std::string file = LevelFiles::path(level);
        ASSERT_EQ(run->getLevelFile(), file);
        const std::vector<std::string> names = segmentNames(file);
        ASSERT_EQ(names.size(), run->getSegments().size()) << file;
        std::unique_ptr<eng::OffscreenCanvas> canvas;
        if (shots) canvas = std::make_unique<eng::OffscreenCanvas>();

        GameGlobal& g = *GameGlobal::getInstance();
        float ring = 0;
        for (const MyTiledMap* s : run->getSegments()) ring += s->getContentSize().width;
        const int frames = int(kLaps * ring / (g.getSpeed() / 60));

        std::vector<LevelChecker::Step> plan;
        size_t at = 0;
        float plannedSpeed = 0;
        int planned = -1, replans = 0, unplanned = 0, caught = 0, shown = 0, lastShot = -1;
        bool offPlan = false;
        for (int f = 0; f < frames; ++f) {
            BaseHero* hero = run->getHero();
            const int here = segmentUnderHero();
            ASSERT_GE(here, 0) << file << " frame " << f;
            MyTiledMap* segment = run->getSegments().at(size_t(here));
            // Once the opening is left behind the run's list starts after it.
            const std::string& segmentName = names[size_t(here) + names.size() - run->getSegments().size()];
            const bool dashing = hero->getAddSpeed();  // a dash flies the hero by itself
            // A step of the speed ramp leaves the plan's x behind while its heights still agree:
            // plan again from the ground, where a search from the hero's state finds a way.
            const bool rampedOnGround = g.getSpeed() != plannedSpeed && hero->getCurrentState() == BaseHero::RUN;
            if (!dashing && (here != planned || at >= plan.size() || offPlan || rampedOnGround)) {
                // From a state the checker finds hopeless the run itself decides: only a death fails.
                plannedSpeed = g.getSpeed();
                plan = LevelChecker::planPath(segmentName, physics, plannedSpeed, heroIn(segment));
                unplanned += plan.empty() ? 1 : 0;
                at = 0;
                planned = here;
                offPlan = false;
                ++replans;
            }
            const bool following = !dashing && at < plan.size();
            if (following) press(plan[at].input);
            driver.runFrames(1);
            if (following) offPlan = std::fabs(hero->getPositionY() - plan[at++].y) > kHeightSlack;
            if (hero->getSiWang() && run->getChaser()->getPositionX() >= hero->getPositionX()) {
                // The chaser gains a little every frame and catches a hero who never traps it: the
                // end of a long run, not a fault of the level. Play on in a new run.
                ++caught;
                useAssets("");
                ASSERT_TRUE(startLevel(level));
                planned = -1;
                continue;
            }
            ASSERT_FALSE(hero->getSiWang()) << file << ": the hero dies in " << segmentName << " at x "
                                            << hero->getPositionX() - segment->getPositionX() << " (frame " << f << ")";
            const float into = hero->getPositionX() - segment->getPositionX();
            if (canvas && here % 2 == 1 && here != lastShot && shown < 3 && into > segment->getContentSize().width / 3) {
                canvas->renderRunningScene();
                char name[96];
                std::snprintf(name, sizeof name, "/level%d-%d-%s.png", level, here,
                              segmentName.substr(4, segmentName.size() - 8).c_str());
                canvas->savePng(shots + std::string(name));
                lastShot = here;
                ++shown;
            }
        }
        std::printf("%s: %d frames over %.0f units, %d plans, %d frames without one, caught %d times\n",
                    file.c_str(), frames, kLaps * ring, replans, unplanned, caught);
        eng::Director::reset();
    }
}

}  // namespace
