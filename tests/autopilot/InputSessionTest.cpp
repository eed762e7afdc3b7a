/*
 * Exercises the recorded input session as a text file, and the recorder and replay that produce
 * and consume it. The first tests need no running game: they save a session or write its text by
 * hand, load it, and compare the fields or the error. The later ones launch a small scene, feed it
 * touches through the headless driver while a recorder listens, then replay the result or load the
 * file it wrote. These share the one Director, whose frame count stamps the touches, so each
 * resets it before the recorder starts and again while the application its callbacks point to
 * still exists.
 */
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

// Each call replaces the same session.txt, so a path returned earlier then names the new text. The
// unnamed stream closes at the end of its statement, which puts the text on disk before the path
// is handed to load.
std::string writeFile(const testsupport::TempDir& dir, const std::string& text) {
    const std::string file = dir.file("session.txt");
    std::ofstream(file, std::ios::trunc) << text;
    return file;
}

TEST(InputSession, SavesAndLoadsEveryKindExactly) {
    testsupport::TempDir dir;
    eng::InputSession session;
    session.seed = 2147483647;
    session.assets = "0123456789abcdef";
    session.endFrame = 900;
    // The coordinates are chosen to suffer from rounding: 479.99997f is the float just below 480,
    // so six significant digits would bring it back as 480. Several records share a frame (3, 4
    // and 20), which must keep both the records and their order.
    const std::vector<eng::InputRecord> inputs = {
        {3, Kind::TouchBegan, 1, {0.1f, 479.99997f}, eng::KeyCode::None},
        {3, Kind::TouchMoved, 1, {-12.5f, 1e-7f}, eng::KeyCode::None},
        {4, Kind::TouchEnded, 1, {799.0f, 0.0f}, eng::KeyCode::None},
        {4, Kind::TouchCancelled, 7, {}, eng::KeyCode::None},
        {10, Kind::KeyPressed, 0, {}, eng::KeyCode::Back},
        {11, Kind::KeyReleased, 0, {}, eng::KeyCode::Other},
        {20, Kind::Background, 0, {}, eng::KeyCode::None},
        {20, Kind::Foreground, 0, {}, eng::KeyCode::None},
        {25, Kind::FocusLost, 0, {}, eng::KeyCode::None},
        {26, Kind::KeyPressed, 0, {}, eng::KeyCode::M},
    };
    session.inputs = inputs;
    ASSERT_TRUE(session.save(dir.file("s.txt")));

    eng::InputSession loaded;
    std::string error;
    ASSERT_TRUE(eng::InputSession::load(dir.file("s.txt"), loaded, error)) << error;
    EXPECT_EQ(loaded.seed, session.seed);
    EXPECT_EQ(loaded.assets, session.assets);
    EXPECT_EQ(loaded.endFrame, 900u);
    // save writes a complete session, so loading it must not take it for one that was interrupted.
    EXPECT_FALSE(loaded.cutShort);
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
        // A damaged end line must not make a replay run for years.
        {"runner-input 1\nseed 1\nend 999999999999\n", ":3: the end frame 999999999999 is past the longest session"},
        {"runner-input 1\nseed 1\nend 5184001\n", "past the longest session"},
        {"runner-input 1\nseed 1\nassets 12 34\nend 9\n", ":3: bad assets line"},
        {"runner-input 1\nseed 1\nassets ABC!\nend 9\n", ":3: bad assets line"},
        {"runner-input 1\nseed 1\nreached 240\nreached 120\nend 300\n", ":4: bad reached line"},
        // Only the last line may be torn, and only in a recording cut short.
        {"runner-input 1\nseed 1\n5 touch-be\nreached 120\n", ":3: unknown input"},
        {"runner-input 1\nseed 1\n5 touch-be", ":3: unknown input"},
    };
    testsupport::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new session and message for each case keep an earlier error from satisfying a later
        // check.
        eng::InputSession loaded;
        std::string error;
        EXPECT_FALSE(eng::InputSession::load(writeFile(dir, c.text), loaded, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    eng::InputSession loaded;
    std::string error;
    // Nothing has written missing.txt, so this covers a file that cannot be opened, as opposed to
    // the empty one in the table.
    EXPECT_FALSE(eng::InputSession::load(dir.file("missing.txt"), loaded, error));
    EXPECT_NE(error.find("cannot be read"), std::string::npos);
}

// A recorder that died leaves no end line; what it flushed still plays, to the last step it
// said it reached, with a torn last line and the inputs past that step left out.
TEST(InputSession, ARecordingCutShortPlaysToTheLastStepItReached) {
    testsupport::TempDir dir;
    const std::string file = writeFile(dir,
                                       "runner-input 1\nseed 3\nassets 00ff\n5 touch-began 0 1 2\nreached 120\n"
                                       "130 touch-ended 0 1 2\nreached 240\n250 touch-began 1 3 4\n251 touch-mo");
    eng::InputSession loaded;
    std::string error;
    ASSERT_TRUE(eng::InputSession::load(file, loaded, error)) << error;
    EXPECT_TRUE(loaded.cutShort);
    EXPECT_EQ(loaded.seed, 3);
    EXPECT_EQ(loaded.assets, "00ff");
    EXPECT_EQ(loaded.endFrame, 240u);
    // The last mark is 240, so the inputs at 5 and 130 stay. The one at 250 is well formed but
    // lies past the mark, and the torn one at 251 is dropped without an error.
    ASSERT_EQ(loaded.inputs.size(), 2u);
    EXPECT_EQ(loaded.inputs[1].frame, 130u);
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
        // The callback keeps a pointer to this application, so the TouchLog must outlive the scene
        // that can still deliver touches to it.
        listener->onTouchBegan = [this](eng::Touch* t, eng::Event*) {
            began.push_back({eng::Director::getInstance().getTotalFrames(), t->getLocation().x});
            return true;
        };
        eng::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, scene);
        scene->schedule(
            [this](float) {
                // The total counts finished steps, so it reads 4 while step 5 runs, hence the + 1.
                // The tap queued here reaches the listener in step 6, when the total reads 5.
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
    // The frame numbers expected below are absolute, so counting has to begin from a fresh
    // director.
    eng::Director::reset();
    eng::InputSession recorded;
    std::vector<std::pair<uint64_t, float>> live;
    {
        eng::InputRecorder recorder(9);
        // Recording starts before the application launches and before the first step, so no touch
        // can arrive unrecorded.
        recorder.start();
        TouchLog app(true);
        ASSERT_TRUE(app.applicationDidFinishLaunching());
        eng::HeadlessDriver driver;
        driver.runFrames(2);
        driver.tap({10, 10}, 1);  // between steps
        // These are steps 3 to 8, and the scene's own tap falls inside them. The three touches
        // therefore begin at totals 2, 5 and 8, which makes the timer's touch live[1].
        driver.runFrames(6);
        driver.touchBegin(2, {20, 20});
        driver.runFrames(1);
        driver.touchEnd(2, {20, 20});
        driver.runFrames(3);
        live = app.began;
        recorded = recorder.getSession();
        // The results are copied out first, and the scene goes while app, which its listener
        // points to, is still alive.
        eng::Director::reset();
    }
    ASSERT_EQ(live.size(), 3u);
    EXPECT_EQ(live[1].first, TouchLog::kTimerTouchFrame);  // queued inside step 5, handled in step 6
    EXPECT_EQ(recorded.seed, 9);
    // The runs of 2, 6, 1 and 3 frames add up to 12; the tap between them only queues input and
    // takes no step.
    EXPECT_EQ(recorded.endFrame, 12u);

    // Had this one tapped by itself as well, the timer's touch would arrive twice and the lists
    // would differ.
    TouchLog again(false);  // the recording now carries the timer's tap too
    // The launch is left to runReplay: unlike the live run above, nothing here calls
    // applicationDidFinishLaunching.
    ASSERT_EQ(eng::runReplay(again, recorded), 0);
    // Compares both the frame count and the x of every touch, so one delivered a step late fails
    // even if its place is right.
    EXPECT_EQ(again.began, live);
}

// The recording is on disk as the session goes: at every mark the file already replays the
// steps so far, and once finished it holds the whole session.
TEST(InputRecorder, WritesAsTheSessionGoesSoACrashKeepsWhatWasPlayed) {
    eng::Director::reset();
    testsupport::TempDir dir;
    const std::string file = dir.file("session.txt");
    eng::InputRecorder recorder(9);
    recorder.start();
    TouchLog app(false);
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    eng::HeadlessDriver driver;
    driver.tap({10, 10}, 1);  // before the file is named: written with its header
    ASSERT_TRUE(recorder.writeAsItGoes(file, "abc123"));
    const uint64_t marks = 2;
    // Each turn either taps or steps, so every fiftieth turn adds no frame. The 30 extra turns
    // make up for those and carry the session past the second mark, leaving input that only the
    // finished file may hold.
    for (uint64_t frame = 1; frame <= marks * eng::InputRecorder::kFlushFrames + 30; ++frame) {
        if (frame % 50 == 0) driver.tap({float(frame), 10}, 1);
        else driver.runFrames(1);
    }
    // As a crash would leave it: no end line, everything up to the last mark.
    eng::InputSession sofar;
    std::string error;
    // The recorder is still open and unfinished here, so load sees just what has already been
    // flushed to the file.
    ASSERT_TRUE(eng::InputSession::load(file, sofar, error)) << error;
    EXPECT_TRUE(sofar.cutShort);
    EXPECT_EQ(sofar.assets, "abc123");
    // Steps were played after the second mark, but the file vouches only for those up to it.
    EXPECT_EQ(sofar.endFrame, marks * eng::InputRecorder::kFlushFrames);
    ASSERT_FALSE(sofar.inputs.empty());
    EXPECT_LE(sofar.inputs.back().frame, sofar.endFrame);

    // Finishing adds the end line, which is what turns cutShort from true to false for the same
    // file.
    ASSERT_TRUE(recorder.finish());
    eng::InputSession whole;
    ASSERT_TRUE(eng::InputSession::load(file, whole, error)) << error;
    EXPECT_FALSE(whole.cutShort);
    // From here the recorder's own session in memory is the reference, so a record lost or written
    // twice between flushes shows up as a difference.
    EXPECT_EQ(whole.endFrame, recorder.getSession().endFrame);
    ASSERT_EQ(whole.inputs.size(), recorder.getSession().inputs.size());
    for (size_t i = 0; i < whole.inputs.size(); ++i) {
        EXPECT_EQ(whole.inputs[i].frame, recorder.getSession().inputs[i].frame);
        EXPECT_EQ(whole.inputs[i].location.x, recorder.getSession().inputs[i].location.x);
    }
    // Proves that input made after the last mark was missing before and was added by finish.
    EXPECT_GT(whole.inputs.size(), sofar.inputs.size());
    eng::Director::reset();
}

}  // namespace
