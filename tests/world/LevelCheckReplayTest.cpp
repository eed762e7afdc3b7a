#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/BaseHero.h"
#include "app/GameGlobal.h"
#include "engine/anim/ArmatureDataManager.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/storage/FileUtils.h"
#include "platform/headless/HeadlessDriver.h"
#include "run/GameScene.h"
#include "ui/run/InfiniteLayer.h"
#include "world/LevelChecker.h"

namespace {

/// A real run over a level of real segments (tests/data/levels/replay: three calm segments, so
/// the hero has reached the screen centre, then towers, ledges and stairs), played with the
/// inputs the checker plans: the checker's motion must be the game's.
class LevelCheckReplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Director::reset();
        eng::FileUtils& files = eng::FileUtils::getInstance();
        files.setAssetRoot(RUNNER_SOURCE_DIR);
        std::vector<std::string> paths = {"tests/data/levels/replay", "assets"};
        for (const char* sub : {"animation", "bg", "fonts", "gamelayer", "lizi", "map", "sround", "ui"})
            paths.push_back(std::string("assets/") + sub);
        files.setSearchPaths(paths);
        for (const char* plist : {"gamelayer/gemelayer01.plist", "gamelayer/daoju.plist", "ui/fuhuo/gameover.plist",
                                  "gamelayer/pause/pause.plist", "ui/jiesuan/jiesuan.plist",
                                  "ui/dalibao/bigGilfBag.plist"})
            eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile(plist);
        for (const char* file : {"animation/hero/hero.ExportJson", "animation/chongwu/chongwu.ExportJson",
                                 "animation/texiao1/texiao1.ExportJson", "animation/enemy/enemy.ExportJson",
                                 "animation/zhangaiwu/zhangaiwu.ExportJson"})
            eng::ArmatureDataManager::getInstance().addArmatureFileInfo(file);
        physics = LevelChecker::measure();
        eng::Scene* scene = GameScene::createScene();
        ASSERT_NE(scene, nullptr);
        run = static_cast<GameScene*>(scene->getChildren().front());
        eng::Director::getInstance().runWithScene(scene);
        driver.runFrames(1);
    }

    void TearDown() override { eng::Director::reset(); }

    /// Centre of a HUD button: the fly button is a child of the HUD, the jump button an item of its menu.
    eng::Vec2 button(int tag) const {
        eng::Node* item = run->getHud()->getChildByTag(tag);
        if (!item) item = run->getHud()->getChildByTag(InfiniteLayer::kMenuTag)->getChildByTag(tag);
        return item->convertToWorldSpace(item->getAnchorPointInPoints());
    }

    void press(LevelChecker::Input input) {
        if (input == LevelChecker::Input::None) return;
        const eng::Vec2 jump = button(InfiniteLayer::kJumpButtonTag), fly = button(InfiniteLayer::kFlyButtonTag);
        switch (input) {
            case LevelChecker::Input::None: break;
            case LevelChecker::Input::Jump: driver.tap(jump, 1); break;
            case LevelChecker::Input::FlyPress: driver.touchBegin(2, fly); break;
            case LevelChecker::Input::FlyRelease: driver.touchEnd(2, fly); break;
        }
    }

    LevelChecker::Physics physics;
    GameScene* run = nullptr;
    eng::HeadlessDriver driver;
};

TEST_F(LevelCheckReplayTest, TheRunCarriesTheHeroAlongThePlannedPaths) {
    GameGlobal& g = *GameGlobal::getInstance();
    BaseHero* hero = run->getHero();
    const char* files[] = {"map/towers.tmx", "map/ledges.tmx", "map/stairs_up.tmx"};
    for (size_t k = 0; k < 3; ++k) {
        MyTiledMap* segment = run->getSegments().at(3 + k);
        for (int i = 0; i < 600 && segment->getPositionX() >= hero->getPositionX(); ++i) driver.runFrames(1);
        ASSERT_LT(segment->getPositionX(), hero->getPositionX()) << files[k];

        LevelChecker::Start start;
        start.x = hero->getPositionX() - segment->getPositionX();
        start.y = hero->getPositionY();
        start.fallSpeed = g.getHeroFallSpeed();
        start.state = hero->getCurrentState();
        start.preState = hero->getPreState();
        start.jumps = g.getHeroJumpCount();
        start.stamina = float(run->getHud()->get_tl());
        const std::vector<LevelChecker::Input> plan = LevelChecker::planPath(files[k], physics, g.getSpeed(), start);
        ASSERT_FALSE(plan.empty()) << files[k];
        for (size_t f = 0; f < plan.size(); ++f) {
            press(plan[f]);
            driver.runFrames(1);
            ASSERT_FALSE(hero->getSiWang()) << files[k] << " dies on frame " << f << " of " << plan.size();
            ASSERT_FALSE(hero->getRightColliderCell()) << files[k] << " blocked on frame " << f;
        }
        EXPECT_GT(hero->getPositionX() - segment->getPositionX(), segment->getContentSize().width) << files[k];
    }
}

}  // namespace
