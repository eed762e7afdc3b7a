/*
 * Gives world tests a running scene with known prop frames, fixed time steps and captured log
 * lines and events. SetUp resets the shared singletons, points file lookups at the test data and
 * ends with one stepped frame; TearDown detaches the recorder and the log sink before the director
 * is reset. Tests then add nodes to the scene, advance it with step and read what was recorded.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameGlobal.h"
#include "engine/anim/ArmatureDataManager.h"
#include "engine/base/Log.h"
#include "engine/events/NotificationCenter.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileUtils.h"
#include "tests/support/EventRecorder.h"

/// A running scene over the world fixtures (tests/data/world), stepped at 1/60 s, with every
/// prop frame registered at 40 × 30, a recorder of posted events and of log lines.
class WorldFixture : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;
    static constexpr float kFrameWidth = 40.0f;
    static constexpr float kFrameHeight = 30.0f;

    void SetUp() override {
        eng::Director::reset();
        eng::FileUtils::getInstance().setAssetRoot(RUNNER_TEST_DATA "/world");
        eng::FileUtils::getInstance().setSearchPaths({});
        eng::ArmatureDataManager::getInstance().clear();
        registerPropFrames();
        GameGlobal::getInstance()->init();
        // Installed after the caches are filled, so lines from that preparation are not counted.
        eng::setLogSink([this](const std::string& line) { logLines.push_back(line); });
        scene = eng::Scene::create();
        eng::Director::getInstance().runWithScene(scene);
        step(1);
    }

    // The sink captures this object and must not outlive it. The recorder stops first, so events
    // posted while the director resets are not recorded.
    void TearDown() override {
        recorder_.stop();
        eng::setLogSink({});
        eng::Director::reset();
    }

    void step(int frames) {
        for (int i = 0; i < frames; ++i) eng::Director::getInstance().stepFrame(kDt);
    }

    /// Records every post of the given names into `posted`.
    void recordEvents(const std::vector<std::string>& names) { recorder_.listen(names); }

    /// Number of log lines holding every one of `parts`.
    int countLogLines(const std::vector<std::string>& parts) const {
        // The parts are plain substrings and may come in any order within a line.
        int count = 0;
        for (const std::string& line : logLines) {
            bool all = true;
            for (const std::string& part : parts) all = all && line.find(part) != std::string::npos;
            count += all ? 1 : 0;
        }
        return count;
    }

    static eng::SpriteFrame* frame(const std::string& name) {
        return eng::SpriteFrameCache::getInstance().findSpriteFrame(name);
    }

    eng::Scene* scene = nullptr;
    EventRecorder recorder_;
    // An alias for the recorder's own list. recorder_ must stay declared above it, so that it is
    // constructed before the reference is bound.
    std::vector<std::string>& posted = recorder_.posted;
    std::vector<std::string> logLines;

private:
    static void registerPropFrames() {
        eng::Image image;
        image.width = static_cast<int>(kFrameWidth);
        image.height = static_cast<int>(kFrameHeight);
        // 40 × 30 pixels of 4 bytes make 4800 bytes, all 255: opaque white.
        image.rgba.assign(static_cast<size_t>(image.width * image.height * 4), 255);
        eng::Texture2D* texture = eng::TextureCache::getInstance().addImage(std::move(image), "world-test-props");
        for (const char* name : {"yinxing.png", "yinbi.png", "jinbi.png", "jinxing.png", "citie.png", "dun.png",
                                 "bocai.png", "jisu.png", "xiangjiao.png", "canger.png", "shuitong.png",
                                 "xiangjiao1.png", "canger1.png"}) {
            // The frames share one texture and one rectangle, so they differ by name and not by
            // picture.
            eng::SpriteFrameCache::getInstance().addSpriteFrame(
                eng::SpriteFrame::create(texture, eng::Rect(0, 0, kFrameWidth, kFrameHeight)), name);
        }
    }

};
