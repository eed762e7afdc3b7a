/*
 * Checks when timers fire, in what order a frame does its work, and what happens to timers and
 * actions when their node leaves the stage. The headless driver advances time in frames of 1/60
 * second, so intervals translate into frame counts: 0.1 seconds is 6 frames. A frame runs actions,
 * then updates, then timers grouped by target. Callbacks count or log their calls, and several of
 * them unschedule timers or remove nodes while the scheduler is running.
 */
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "tests/engine/EngineTestSupport.h"

using namespace eng;
using enginetest::StageTest;

namespace {

// Counts firings of one timer and keeps the dt of each.
struct Firings {
    std::vector<float> dts;
    // The callback points back at this object, which must therefore stay in place for as long as
    // the timer can fire.
    TimerCallback callback() {
        return [this](float dt) { dts.push_back(dt); };
    }
};

}  // namespace

using SchedulerTiming = StageTest;

TEST_F(SchedulerTiming, RepeatingTimerFiresWhenAccumulatedTimeReachesItsInterval) {
    struct Case {
        float interval;
        int frames;
        size_t fires;
        float dt;  // seconds passed to each firing
    };
    // An interval of 0.3 is 18 frames, so 60 frames give 3 firings with 6 frames left over. The
    // interval of 0.005 fits into a frame three times but still fires once, with the whole frame's
    // time: missed firings aren't made up.
    const Case cases[] = {
        {0.005f, 10, 10, 1 / 60.0f},         // shorter than a frame: once per frame
        {1 / 60.0f, 60, 60, 1 / 60.0f},      // exactly a frame
        {0.05f, 60, 20, 0.05f},              // every third frame
        {0.3f, 60, 3, 0.3f},
        {1.0f, 59, 0, 0},                    // not a frame early
        {1.0f, 60, 1, 1.0f},
        {20.0f, 1200, 1, 20.0f},             // long intervals do not drift a frame late
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "interval " << c.interval << ", frames " << c.frames);
        Node* node = addNode();
        Firings f;
        node->schedule(f.callback(), c.interval, "t");
        driver.runFrames(c.frames);
        ASSERT_EQ(f.dts.size(), c.fires);
        for (float dt : f.dts) EXPECT_NEAR(dt, c.dt, 1e-5f);
        // Stops the timer before f goes out of scope; otherwise the next case's frames would call
        // into a dead object.
        node->removeFromParent();
    }
}

TEST_F(SchedulerTiming, OneShotTimerFiresOnceAfterItsDelayAndIsRemoved) {
    Node* node = addNode();
    Firings f;
    node->scheduleOnce(f.callback(), 0.5f, "once");
    // Half a second is 30 frames, so the timer is due in the next one.
    driver.runFrames(29);
    EXPECT_TRUE(f.dts.empty());
    driver.runFrames(1);
    ASSERT_EQ(f.dts.size(), 1u);
    EXPECT_NEAR(f.dts[0], 0.5f, 1e-5f);
    EXPECT_FALSE(node->isScheduled("once"));
    driver.runFrames(60);
    EXPECT_EQ(f.dts.size(), 1u);
}

TEST_F(SchedulerTiming, OneShotCanRescheduleItsOwnKeyFromItsCallback) {
    Node* node = addNode();
    int fires = 0;
    std::function<void(float)> again = [&](float) {
        // The key is set again while its own timer is still firing. The new timer must survive the
        // removal of the finished one, or the count would stop at 1.
        if (++fires < 3) node->scheduleOnce(again, 0.1f, "retry");
    };
    node->scheduleOnce(again, 0.1f, "retry");
    // The firings are due about every 6 frames; the rest of the 60 would show a fourth.
    driver.runFrames(60);
    EXPECT_EQ(fires, 3);
}

TEST_F(SchedulerTiming, TimerScheduledDuringAFrameStartsAccumulatingInTheNextFrame) {
    Node* node = addNode();
    Firings late;
    // With an interval of 0 a timer fires in each frame it takes part in, so an empty list after
    // the first frame means that "late" sat that frame out.
    node->scheduleOnce([&](float) { node->schedule(late.callback(), 0, "late"); }, 0, "starter");
    driver.runFrames(1);  // starter fires and schedules "late"
    EXPECT_TRUE(late.dts.empty());
    driver.runFrames(1);
    EXPECT_EQ(late.dts.size(), 1u);

    // A timer scheduled between frames (as in init) takes part in the very next frame.
    Firings setup;
    node->schedule(setup.callback(), 1 / 60.0f, "setup");
    driver.runFrames(1);
    EXPECT_EQ(setup.dts.size(), 1u);
}

TEST_F(SchedulerTiming, RescheduleKeepsOneTimerAndTakesTheNewInterval) {
    Node* node = addNode();
    Firings f;
    node->schedule(f.callback(), 1.0f, "k");
    // The same key on the same node replaces the timer. With the new interval, 12 frames give 2
    // firings; with the old one there would be none.
    node->schedule(f.callback(), 0.1f, "k");
    EXPECT_EQ(Director::getInstance().getScheduler().timerCount(), 1u);
    driver.runFrames(12);
    EXPECT_EQ(f.dts.size(), 2u);
}

using SchedulerOrder = StageTest;

TEST_F(SchedulerOrder, FrameRunsActionsThenUpdatesThenTimersByTargetRegistration) {
    struct Probe final : Node {
        std::vector<std::string>* log = nullptr;
        void update(float) override { log->push_back("update"); }
    };
    std::vector<std::string> log;
    auto* actor = createAutoreleased<Probe>();
    actor->log = &log;
    scene->addChild(actor);
    Node* layer = addNode();

    // This first timer registers actor as a target ahead of layer, which fixes the order of their
    // groups.
    actor->schedule([&](float) { log.push_back("actor 1"); }, 0, "a1");
    layer->schedule([&](float) { log.push_back("layer 1"); }, 0, "l1");
    layer->schedule([&](float) { log.push_back("layer 2"); }, 0, "l2");
    // Scheduled last, but its target registered first: it runs with the actor's timers.
    actor->schedule([&](float) { log.push_back("actor 2"); }, 0, "a2");
    actor->scheduleUpdate();
    // The repeated sequence holds a single instant call, and the log shows it running once per
    // frame.
    actor->runAction(RepeatForever::create(Sequence::create({CallFunc::create([&] { log.push_back("action"); })})));

    driver.runFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"action", "update", "actor 1", "actor 2", "layer 1", "layer 2"}));

    // When its last timer goes, a target leaves the order and rejoins at the end.
    actor->unschedule("a1");
    actor->unschedule("a2");
    actor->schedule([&](float) { log.push_back("actor 3"); }, 0, "a3");
    log.clear();
    driver.runFrames(1);
    // actor 3 now comes after both layer timers. The action and the update still lead, as they
    // don't depend on the order of timer targets.
    EXPECT_EQ(log, (std::vector<std::string>{"action", "update", "layer 1", "layer 2", "actor 3"}));
}

TEST_F(SchedulerOrder, UnschedulingFromInsideACallbackIsSafe) {
    Node* a = addNode();
    Node* b = addNode();
    std::vector<std::string> log;
    a->schedule([&](float) {
        log.push_back("a self");
        a->unschedule("self");
    }, 0, "self");
    a->schedule([&](float) {
        log.push_back("a all");
        // Also removes the timer that is running, whose captures are still needed on the next
        // line, and "after", which is due next.
        a->unscheduleAllCallbacks();
        b->unschedule("b1");  // later in this frame's order: must not run
    }, 0, "all");
    a->schedule([&](float) { log.push_back("a after"); }, 0, "after");
    b->schedule([&](float) { log.push_back("b1"); }, 0, "b1");
    b->schedule([&](float) { log.push_back("b2"); }, 0, "b2");

    driver.runFrames(2);
    // The first frame logs "a self", "a all" and "b2"; the second only "b2", the one timer left.
    EXPECT_EQ(log, (std::vector<std::string>{"a self", "a all", "b2", "b2"}));
    EXPECT_EQ(Director::getInstance().getScheduler().timerCount(), 1u);
}

TEST_F(SchedulerOrder, NodeDestroyedByItsOwnTimerStopsItsOtherTimers) {
    Node* node = addNode();
    int later = 0;
    // Removal is the last thing the callback does, since the node may be gone afterwards. It also
    // stops "later", which is next in the same frame, so the count stays 0 from the first frame
    // on.
    node->schedule([&](float) { node->removeFromParent(); }, 0, "die");
    node->schedule([&](float) { ++later; }, 0, "later");
    driver.runFrames(3);
    EXPECT_EQ(later, 0);
    EXPECT_EQ(Director::getInstance().getScheduler().timerCount(), 0u);
}

using SchedulerStage = StageTest;

TEST_F(SchedulerStage, TimersAndActionsWaitOffStageAndResumeOnEnter) {
    // Held here because the node spends part of the test without a parent and would otherwise be
    // destroyed.
    RefPtr<Node> node = Node::create();
    Firings f;
    node->schedule(f.callback(), 0.1f, "t");  // as in init, before the node is on the stage
    node->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    driver.runFrames(30);
    EXPECT_TRUE(f.dts.empty());
    EXPECT_EQ(node->getPositionX(), 0);

    scene->addChild(node);
    driver.runFrames(6);
    ASSERT_EQ(f.dts.size(), 1u);
    EXPECT_NEAR(f.dts[0], 0.1f, 1e-5f);  // time off the stage did not count
    // The move covers 60 units in a second, so 6 frames on the stage make 6 units; the 30 frames
    // before don't count.
    EXPECT_NEAR(node->getPositionX(), 6, 1e-3f);

    node->removeFromParentAndCleanup(false);  // paused, not stopped
    driver.runFrames(30);
    EXPECT_EQ(f.dts.size(), 1u);
    EXPECT_NEAR(node->getPositionX(), 6, 1e-3f);
    EXPECT_TRUE(node->isScheduled("t"));

    scene->addChild(node);
    driver.runFrames(6);
    EXPECT_EQ(f.dts.size(), 2u);
    // 12 frames on the stage in all: the action went on from 6 instead of starting over, and the
    // timer fired a second time.
    EXPECT_NEAR(node->getPositionX(), 12, 1e-3f);
}

TEST_F(SchedulerStage, RemovingWithCleanupStopsTimersAndActionsForGood) {
    // The reference lets the node, and with it the child, outlive the removal, so that both can be
    // put back.
    RefPtr<Node> node = addNode();
    Node* child = Node::create();
    node->addChild(child);
    Firings f;
    child->schedule(f.callback(), 0, "t");
    child->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    // Removal without an argument cleans up, and this reaches the children too. Unlike a pause, it
    // isn't undone by adding the node again.
    node->removeFromParent();
    EXPECT_FALSE(child->isScheduled("t"));
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
    scene->addChild(node);
    driver.runFrames(10);
    EXPECT_TRUE(f.dts.empty());
    EXPECT_EQ(child->getPositionX(), 0);
}
