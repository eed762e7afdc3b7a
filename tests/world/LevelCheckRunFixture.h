#pragma once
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
#include "tests/support/GameAssets.h"
#include "ui/run/InfiniteLayer.h"
#include "world/LevelChecker.h"

/// A real run over the game's assets, stepped headlessly, played with the checker's inputs.
class LevelCheckRunFixture : public ::testing::Test {
protected:
    /// Points the files at the assets, with `levelFolder` (may be "") searched first.
    void useAssets(const std::string& levelFolder) {
        eng::Director::reset();
        ASSERT_TRUE(testsupport::useGameAssets(RUNNER_SOURCE_DIR, "assets", levelFolder));
        physics = LevelChecker::measure();
    }

    /// Builds and shows a run; `nullptr` when the scene cannot be made.
    GameScene* startRun() {
        eng::Scene* scene = GameScene::createScene();
        if (!scene) return nullptr;
        // The cast relies on the run being the scene's first child.
        run = static_cast<GameScene*>(scene->getChildren().front());
        eng::Director::getInstance().runWithScene(scene);
        // One frame has already been played when the caller gets the run, so a test that counts
        // frames starts at 1.
        driver.runFrames(1);
        return run;
    }

    void TearDown() override { eng::Director::reset(); }

    /// Centre of a HUD button: the fly button is a child of the HUD, the jump button an item of its menu.
    eng::Vec2 button(int tag) const {
        eng::Node* item = run->getHud()->getChildByTag(tag);
        if (!item) item = run->getHud()->getChildByTag(InfiniteLayer::kMenuTag)->getChildByTag(tag);
        // The item's anchor, given in its own points, is mapped to the world; that is the centre
        // when the anchor is in the middle.
        return item->convertToWorldSpace(item->getAnchorPointInPoints());
    }

    void press(LevelChecker::Input input) {
        // Frames without input leave before the buttons are looked up.
        if (input == LevelChecker::Input::None) return;
        const eng::Vec2 jump = button(InfiniteLayer::kJumpButtonTag), fly = button(InfiniteLayer::kFlyButtonTag);
        switch (input) {
            case LevelChecker::Input::None: break;
            case LevelChecker::Input::Jump: driver.tap(jump, 1); break;
            // The fly button stays held over the frames between press and release, so both must
            // use the same touch number, 2.
            case LevelChecker::Input::FlyPress: driver.touchBegin(2, fly); break;
            case LevelChecker::Input::FlyRelease: driver.touchEnd(2, fly); break;
        }
    }

    /// The hero now, in the coordinates of `segment`.
    LevelChecker::Start heroIn(const MyTiledMap* segment) const {
        const GameGlobal& g = *GameGlobal::getInstance();
        const BaseHero* hero = run->getHero();
        LevelChecker::Start start;
        // With the hero at 480 and the segment at -20, x is 500. The height is not shifted, which
        // fits a segment placed at height 0.
        start.x = hero->getPositionX() - segment->getPositionX();
        start.y = hero->getPositionY();
        start.fallSpeed = g.getHeroFallSpeed();
        start.state = hero->getCurrentState();
        start.preState = hero->getPreState();
        start.jumps = g.getHeroJumpCount();
        start.stamina = float(run->getHud()->get_tl());
        start.screenX = hero->getPositionX();
        return start;
    }

    // Filled by useAssets, so plans and checks must come after it.
    LevelChecker::Physics physics;
    // Null until startRun succeeds; not to be used once the director is reset.
    GameScene* run = nullptr;
    eng::HeadlessDriver driver;
};
