/*
 * Puts each actor test into a known starting state and lets it advance time by whole frames.
 * Set-up empties the armature cache before loading four files into it, initialises the shared
 * GameGlobal and starts a fresh scene. A test adds its actors to that scene, calls `step` to make
 * them update, and reads the events it asked to record.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameGlobal.h"
#include "engine/anim/ArmatureDataManager.h"
#include "engine/events/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileUtils.h"
#include "tests/support/EventRecorder.h"

/// A running scene over the actor fixtures (tests/data/actors), stepped at 1/60 s, with a
/// recorder of posted events.
class ActorFixture : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    void SetUp() override {
        eng::Director::reset();
        eng::FileUtils::getInstance().setAssetRoot(RUNNER_TEST_DATA "/actors");
        eng::FileUtils::getInstance().setSearchPaths({});
        auto& armatures = eng::ArmatureDataManager::getInstance();
        armatures.clear();
        for (const char* file : {"animation/hero/hero.ExportJson", "animation/texiao1/texiao1.ExportJson",
                                 "animation/enemy/enemy.ExportJson", "animation/chongwu/chongwu.ExportJson"}) {
            // A fatal failure here ends SetUp, and the test body is then skipped.
            ASSERT_TRUE(armatures.addArmatureFileInfo(file)) << file;
        }
        GameGlobal::getInstance()->init();
        scene = eng::Scene::create();
        eng::Director::getInstance().runWithScene(scene);
        step(1);
    }

    void TearDown() override {
        recorder_.stop();
        eng::Director::reset();
    }

    void step(int frames) {
        for (int i = 0; i < frames; ++i) eng::Director::getInstance().stepFrame(kDt);
    }

    /// Records every post of the given names into `posted`.
    void recordEvents(const std::vector<std::string>& names) { recorder_.listen(names); }

    eng::Scene* scene = nullptr;
    EventRecorder recorder_;
    // An alias for the recorder's own list: later posts appear here without another call, and
    // clearing it empties the recorder.
    std::vector<std::string>& posted = recorder_.posted;
};
