// The probe that the browser test plays by: driven only through what it reports, the game
// goes from the loading screen through the gift bag to a run and its pause overlay, so every
// reported button is really where a finger presses it.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "engine/base/Clock.h"
#include "engine/scene/Director.h"
#include "engine/storage/FileUtils.h"
#include "platform/headless/HeadlessDriver.h"
#include "start/AppDelegate.h"
#include "start/GameProbe.h"

namespace {

class GameProbe : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Director::reset();
        eng::FileUtils::getInstance().setAssetRoot(RUNNER_SOURCE_DIR "/assets");
        eng::Clock::useVirtual(7);
    }
    void TearDown() override {
        eng::Clock::useWallClock();
        eng::Director::reset();
    }

    static nlohmann::json probe() { return nlohmann::json::parse(describeGameForProbe()); }
    /// Steps until the probe's report passes `done` or `seconds` of game time have passed.
    nlohmann::json stepUntil(const std::function<bool(const nlohmann::json&)>& done, float seconds) {
        nlohmann::json state = probe();
        for (int i = 0; i < seconds * 60 && !done(state); ++i) {
            driver.runFrames(1);
            state = probe();
        }
        return state;
    }
    /// A finger on the button the probe names, as the browser test presses it.
    void press(const nlohmann::json& state, const std::string& button) {
        ASSERT_TRUE(state["buttons"].contains(button)) << state.dump();
        const eng::Vec2 at{state["buttons"][button][0].get<float>(), state["buttons"][button][1].get<float>()};
        driver.touchBegin(1, at);
        driver.runFrames(2);
        driver.touchEnd(1, at);
        driver.runFrames(1);
    }

    eng::HeadlessDriver driver;
};

TEST_F(GameProbe, ItsButtonsLeadFromTheLoadingScreenToAPausedRun) {
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    driver.runFrames(1);
    EXPECT_EQ(probe()["scene"], "loading");

    auto state = stepUntil([](const auto& s) { return s["buttons"].contains("giftTake"); }, 6);
    ASSERT_EQ(state["scene"], "menu");
    EXPECT_TRUE(state["hero"].is_null());
    driver.runSeconds(0.4f);  // the bag has grown to its full size
    const int coinsBefore = probe()["coins"];
    press(probe(), "giftTake");
    state = stepUntil([](const auto& s) { return s["buttons"].contains("start"); }, 1);
    EXPECT_FALSE(state["buttons"].contains("giftTake")) << "the bag is modal: nothing else is offered under it";
    EXPECT_GT(state["coins"].get<int>(), coinsBefore);

    press(state, "start");
    state = stepUntil([](const auto& s) { return s["scene"] == "run" && s["buttons"].contains("pause"); }, 3);
    ASSERT_EQ(state["scene"], "run") << state.dump();
    ASSERT_TRUE(state["hero"].is_object());
    EXPECT_TRUE(state["buttons"].contains("jump"));
    EXPECT_TRUE(state["buttons"].contains("fly"));
    EXPECT_FALSE(state["over"].get<bool>());

    press(state, "pause");
    state = stepUntil([](const auto& s) { return s["buttons"].contains("continue"); }, 1);
    EXPECT_TRUE(state["buttons"].contains("continue")) << state.dump();
    EXPECT_FALSE(state["buttons"].contains("jump")) << "the pause overlay covers the run's buttons";
}

}  // namespace
