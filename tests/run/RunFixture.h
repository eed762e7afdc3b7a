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
#include "platform/headless/HeadlessRenderer.h"
#include "profile/User.h"
#include "run/GameScene.h"
#include "tests/support/GameAssets.h"
#include "ui/run/InfiniteLayer.h"
#include "ui/run/JieSuan.h"

/// A real run over the game's assets and a fixture level folder (tests/data/run/<scenario>),
/// stepped headlessly at 1/60 s and touched at design positions.
class RunFixture : public ::testing::Test {
protected:
    /// Builds the run on the level files of `scenario`.
    void startRun(const std::string& scenario) {
        eng::Director::reset();
        ASSERT_TRUE(testsupport::useGameAssets(RUNNER_SOURCE_DIR, "assets", "tests/data/run/" + scenario));
        eng::Scene* scene = GameScene::createScene();
        ASSERT_NE(scene, nullptr);
        run = static_cast<GameScene*>(scene->getChildren().front());
        eng::Director::getInstance().runWithScene(scene);
        driver.runFrames(1);
    }

    void TearDown() override { eng::Director::reset(); }

    /// Design position of a HUD button (tags of the HUD's button menu).
    eng::Vec2 buttonPosition(int tag) const {
        eng::Node* menu = run->getHud()->getChildByTag(InfiniteLayer::kMenuTag);
        eng::Node* item = menu ? menu->getChildByTag(tag) : nullptr;
        return item ? item->convertToWorldSpace(item->getAnchorPointInPoints()) : eng::Vec2();
    }

    GameGlobal* global() const { return GameGlobal::getInstance(); }

    /// Ends the run for the results screen of a run that scored `score` against the saved best
    /// `best` at role level `roleLevel`; nullptr when the screen cannot be made.
    JieSuan* showResults(int score, int best, int roleLevel) {
        global()->user->setCurrentSroce(score);
        global()->user->setLsSroce(best);
        global()->roleInfo.setCurrentLevl(roleLevel);
        JieSuan* results = JieSuan::create(2001, 0);
        if (!results) return nullptr;
        eng::Scene* scene = eng::Scene::create();
        scene->addChild(results);
        eng::Director::getInstance().replaceScene(scene);
        run = nullptr;
        return results;
    }

    /// Draw calls of the running scene as it stands.
    static int drawCalls() {
        eng::HeadlessRenderer renderer(eng::Director::getInstance().getVisibleSize());
        eng::Director::getInstance().drawScene(renderer);
        renderer.flush();
        return renderer.getDrawCallCount();
    }

    GameScene* run = nullptr;
    eng::HeadlessDriver driver;
};
