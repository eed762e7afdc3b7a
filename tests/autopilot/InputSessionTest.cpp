#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/record/InputRecorder.h"
#include "platform/record/InputReplay.h"
#include "platform/record/InputSession.h"
#include "tests/engine/StorageTestSupport.h"

namespace {

using Kind = eng::InputRecord::Kind;

std::string writeFile(const testsupport::TempDir& dir, const std::string& text) {
    const std::string file = dir.file("session.txt");
    std::ofstream(file, std::ios::trunc) << text;
    return file;
}

TEST(InputSession, SavesAndLoadsEveryKindExactly) {
    testsupport::TempDir dir;
    eng::InputSession session;
    session.seed = 2147483647;
    session.endFrame = 900;
    const std::vector<eng::InputRecord> inputs = {
        {3, Kind::TouchBegan, 1, {0.1f, 479.99997f}, eng::KeyCode::None},
        {3, Kind::TouchMoved, 1, {-12.5f, 1e-7f}, eng::KeyCode::None},
        {4, Kind::TouchEnded, 1, {799.0f, 0.0f}, eng::KeyCode::None},
        {4, Kind::TouchCancelled, 7, {}, eng::KeyCode::None},
        {10, Kind::KeyPressed, 0, {}, eng::KeyCode::Back},
        {11, Kind::KeyReleased, 0, {}, eng::KeyCode::Other},
        {20, Kind::Background, 0, {}, eng::KeyCode::None},
        {20, Kind::Foreground, 0, {}, eng::KeyCode::None},
    };
    session.inputs = inputs;
    ASSERT_TRUE(session.save(dir.file("s.txt")));

    eng::InputSession loaded;
    std::string error;
    ASSERT_TRUE(eng::InputSession::load(dir.file("s.txt"), loaded, error)) << error;
    EXPECT_EQ(loaded.seed, session.seed);
    EXPECT_EQ(loaded.endFrame, 900u);
    ASSERT_EQ(loaded.inputs.size(), inputs.size());
    for (size_t i = 0; i < inputs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(loaded.inputs[i].frame, inputs[i].frame);
        EXPECT_EQ(loaded.inputs[i].kind, inputs[i].kind);
        EXPECT_EQ(loaded.inputs[i].id, inputs[i].id);
        EXPECT_EQ(loaded.inputs[i].location.x, inputs[i].location.x);  // bit for bit, not nearly
        EXPECT_EQ(loaded.inputs[i].location.y, inputs[i].location.y);
        EXPECT_EQ(loaded.inputs[i].key, inputs[i].key);
    }
}

TEST(InputSession, RejectsDamagedFilesSayingWhere) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"", "empty file"},
        {"something else\nseed 1\nend 5\n", ":1: not a recorded session"},
        {"runner-input 1\nseed 1\n3 touch-began 0 1 2\n", "no end line"},
        {"runner-input 1\n3 touch-began 0 1 2\nend 5\n", "no seed line"},
        {"runner-input 1\nseed -4\nend 5\n", ":2: bad seed"},
        {"runner-input 1\nseed 1\n5 touch-began 0 1 2\n4 touch-ended 0 1 2\nend 9\n", ":4: frame numbers go backwards"},
        {"runner-input 1\nseed 1\n5 swipe 0 1 2\nend 9\n", ":3: unknown input \"swipe\""},
        {"runner-input 1\nseed 1\n5 touch-began 0 nan 2\nend 9\n", ":3: bad touch location"},
        {"runner-input 1\nseed 1\n5 touch-began 0 1\nend 9\n", ":3: bad touch location"},
        {"runner-input 1\nseed 1\n5 touch-began -1 1 2\nend 9\n", ":3: bad touch id"},
        {"runner-input 1\nseed 1\n5 key-pressed 99\nend 9\n", ":3: bad key code"},
        {"runner-input 1\nseed 1\n5 background now\nend 9\n", ":3: text after the window event"},
        {"runner-input 1\nseed 1\n12 touch-began 0 1 2\nend 9\n", "an input after the end frame"},
        {"runner-input 1\nseed 1\nend 9\n3 touch-began 0 1 2\n", ":4: text after the end line"},
    };
    testsupport::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        eng::InputSession loaded;
        std::string error;
        EXPECT_FALSE(eng::InputSession::load(writeFile(dir, c.text), loaded, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    eng::InputSession loaded;
    std::string error;
    EXPECT_FALSE(eng::InputSession::load(dir.file("missing.txt"), loaded, error));
    EXPECT_NE(error.find("cannot read"), std::string::npos);
}

/// A scene whose one listener writes down the frame each touch begins in, and which, at
/// frame kTimerTouchFrame, queues a touch from inside the step as the autopilot does.
class TouchLog final : public eng::Application {
public:
    static constexpr uint64_t kTimerTouchFrame = 5;

    explicit TouchLog(bool tapsItself) : tapsItself_(tapsItself) {}

    bool applicationDidFinishLaunching() override {
        eng::Scene* scene = eng::Scene::create();
        auto* listener = eng::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](eng::Touch* t, eng::Event*) {
            began.push_back({eng::Director::getInstance().getTotalFrames(), t->getLocation().x});
            return true;
        };
        eng::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, scene);
        scene->schedule(
            [this](float) {
                if (tapsItself_ && eng::Director::getInstance().getTotalFrames() + 1 == kTimerTouchFrame)
                    eng::HeadlessDriver().tap({50, 50}, 4);
            },
            0, "tapper");
        eng::Director::getInstance().runWithScene(scene);
        return true;
    }

    std::vector<std::pair<uint64_t, float>> began;  // frames done when the touch arrived, x

private:
    bool tapsItself_;
};

TEST(InputRecorder, ReplayDeliversEachTouchInTheStepItCameIn) {
    eng::Director::reset();
    eng::InputSession recorded;
    std::vector<std::pair<uint64_t, float>> live;
    {
        eng::InputRecorder recorder(9);
        recorder.start();
        TouchLog app(true);
        ASSERT_TRUE(app.applicationDidFinishLaunching());
        eng::HeadlessDriver driver;
        driver.runFrames(2);
        driver.tap({10, 10}, 1);  // between steps
        driver.runFrames(6);
        driver.touchBegin(2, {20, 20});
        driver.runFrames(1);
        driver.touchEnd(2, {20, 20});
        driver.runFrames(3);
        live = app.began;
        recorded = recorder.getSession();
        eng::Director::reset();
    }
    ASSERT_EQ(live.size(), 3u);
    EXPECT_EQ(live[1].first, TouchLog::kTimerTouchFrame);  // queued inside step 5, handled in step 6
    EXPECT_EQ(recorded.seed, 9);
    EXPECT_EQ(recorded.endFrame, 12u);

    TouchLog again(false);  // the recording now carries the timer's tap too
    ASSERT_EQ(eng::runReplay(again, recorded), 0);
    EXPECT_EQ(again.began, live);
}

}  // namespace
