/*
 * Checks timed actions by stepping a headless driver a known number of frames and reading the node
 * back. One group looks at end values, which must match exactly, and at values on the way, which
 * need only be near. The other looks at sequences, repeats and callbacks, including callbacks that
 * stop the actions of their own node or take it out of the scene. The frame counts rest on 60
 * steps a second, so 0.5 s is 30 frames and 0.1 s is 6.
 */
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "tests/engine/EngineTestSupport.h"

using namespace eng;
using enginetest::StageTest;

namespace {

// Holds all the properties that the cases below animate, so each case also shows that its action
// left the others alone.
struct NodeState {
    Vec2 position;
    float scaleX, scaleY;
    uint8_t opacity;
};

NodeState stateOf(const Node* n) { return {n->getPosition(), n->getScaleX(), n->getScaleY(), n->getOpacity()}; }

}  // namespace

using ActionEnd = StageTest;

TEST_F(ActionEnd, LastStepLandsExactlyOnTheEndValue) {
    // Fractions like these are rounded in binary, so an action that summed small steps would
    // probably miss the exact comparisons below.
    const Vec2 start(13.7f, -4.1f);
    // The end point comes first, then the two control points. BezierTo takes the end as a
    // position, while BezierBy adds it to the start.
    const BezierConfig curve{Vec2(301.3f, 77.7f), Vec2(50.1f, 200.9f), Vec2(250.3f, -80.2f)};
    struct Case {
        const char* name;
        // Builds the action only when its case runs. Earlier cases step the driver, and each step
        // drains the release pool, so an action made up front and held by nobody might not last.
        std::function<ActionInterval*()> make;
        NodeState end;
    };
    const Case cases[] = {
        {"move to", [] { return MoveTo::create(0.5f, Vec2(123.456f, 78.9f)); }, {{123.456f, 78.9f}, 1, 1, 255}},
        {"move by", [] { return MoveBy::create(0.5f, Vec2(33.3f, -7.7f)); }, {start + Vec2(33.3f, -7.7f), 1, 1, 255}},
        {"scale to", [] { return ScaleTo::create(0.5f, 0.7f, 1.3f); }, {start, 0.7f, 1.3f, 255}},
        {"fade to", [] { return FadeTo::create(0.5f, 77); }, {start, 1, 1, 77}},
        {"fade out", [] { return FadeOut::create(0.5f); }, {start, 1, 1, 0}},
        {"bezier to", [&] { return BezierTo::create(0.5f, curve); }, {curve.endPosition, 1, 1, 255}},
        {"bezier by", [&] { return BezierBy::create(0.5f, curve); }, {start + curve.endPosition, 1, 1, 255}},
        {"sequence", [] { return Sequence::create({MoveTo::create(0.2f, Vec2(1.1f, 2.2f)), MoveTo::create(0.3f, Vec2(9.9f, 8.8f))}); },
         {{9.9f, 8.8f}, 1, 1, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = addNode();
        node->setPosition(start);
        node->runAction(c.make());
        driver.runFrames(29);  // 0.5 s is 30 frames
        // Still running after 29 frames and gone after 30, so an action that ends a frame early or
        // late fails even if its end value is right.
        EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
        driver.runFrames(1);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
        const NodeState s = stateOf(node);
        EXPECT_EQ(s.position, c.end.position);
        EXPECT_EQ(s.scaleX, c.end.scaleX);
        EXPECT_EQ(s.scaleY, c.end.scaleY);
        EXPECT_EQ(s.opacity, c.end.opacity);
        node->removeFromParent();
    }
}

TEST_F(ActionEnd, FadeInAndIntermediateValuesFollowProgress) {
    Node* node = addNode();
    node->setOpacity(0);
    node->runAction(FadeIn::create(1.0f));
    driver.runFrames(30);
    // Half of 255 is 127.5, so the margin accepts rounding either way.
    EXPECT_NEAR(node->getOpacity(), 128, 1);
    driver.runFrames(30);
    EXPECT_EQ(node->getOpacity(), 255);

    node->runAction(BezierBy::create(1.0f, {Vec2(100, 100), Vec2(100, 0), Vec2(0, 100)}));  // end, c1, c2
    driver.runFrames(30);  // at t = 0.5 the curve is at 3/8·c1 + 3/8·c2 + 1/8·end
    // On each axis one control point gives 3/8 of 100 and the end gives 1/8 of 100, so 37.5 + 12.5
    // = 50.
    EXPECT_NEAR(node->getPositionX(), 50, 0.5f);
    EXPECT_NEAR(node->getPositionY(), 50, 0.5f);
}

using ActionSequence = StageTest;

TEST_F(ActionSequence, CallbacksRunInTheFrameTheirPredecessorEnds) {
    Node* node = addNode();
    std::vector<uint64_t> frames;
    // A callback runs inside a step that is not yet counted, so one is added to get that step's
    // number.
    auto record = [&] { frames.push_back(Director::getInstance().getTotalFrames() + 1); };
    Node* seenTarget = nullptr;
    node->runAction(Sequence::create({MoveBy::create(0.5f, Vec2(100, 0)), CallFunc::create(record),
                                      DelayTime::create(0.25f), CallFuncN::create([&](Node* n) {
                                          seenTarget = n;
                                          record();
                                      })}));
    driver.runFrames(60);
    // The move ends in frame 30 and its callback takes no time, so the delay starts from there and
    // its 15 frames end in frame 45.
    EXPECT_EQ(frames, (std::vector<uint64_t>{30, 45}));
    EXPECT_EQ(seenTarget, node);
    EXPECT_EQ(node->getPositionX(), 100);
}

TEST_F(ActionSequence, CallbackMayStopItsOwnSequenceAndStartAnother) {
    Node* node = addNode();
    bool tailRan = false;
    // The delay ends in frame 6, and both callbacks would normally run in that frame. The first
    // one stops the sequence while it is being stepped, so the second must not run.
    node->runAction(Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] {
                                          node->stopAllActions();
                                          node->runAction(MoveTo::create(0.1f, Vec2(50, 0)));
                                      }),
                                      CallFunc::create([&] { tailRan = true; })}));
    driver.runFrames(6);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(node->getPositionX(), 0);  // the new action steps from the next frame
    driver.runFrames(6);
    EXPECT_FALSE(tailRan);
    EXPECT_EQ(node->getPositionX(), 50);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionSequence, CallbackMayRemoveItsNodeFromTheScene) {
    // Keeps the node alive after its removal; without this reference the checks below could read a
    // destroyed node.
    RefPtr<Node> watch;
    {
        Node* node = addNode();
        watch = node;
        node->runAction(Sequence::create({DelayTime::create(0.1f), CallFuncN::create([](Node* n) { n->removeFromParent(); }),
                                          MoveBy::create(1, Vec2(10, 0))}));
    }
    driver.runFrames(10);
    EXPECT_EQ(watch->getParent(), nullptr);
    EXPECT_EQ(watch->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(watch->getReferenceCount(), 1u);  // only ours: nothing else holds the node
}

TEST_F(ActionSequence, RepeatSpawnAndRepeatForeverKeepExactCycles) {
    Node* counted = addNode();
    int calls = 0;
    counted->runAction(Repeat::create(
        Sequence::create({MoveBy::create(0.25f, Vec2(10, 0)), CallFunc::create([&] { ++calls; })}), 3));
    // Three rounds of 15 frames. Each MoveBy starts from where the round before stopped, so 3
    // times 10 gives exactly 30.
    driver.runFrames(45);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(counted->getPositionX(), 30);
    EXPECT_EQ(counted->getNumberOfRunningActions(), 0u);

    // A pulse: scale and opacity out and back together, for ever.
    Node* pulse = addNode();
    pulse->runAction(RepeatForever::create(
        Spawn::create({Sequence::create({ScaleTo::create(0.4f, 1.2f), ScaleTo::create(0.4f, 1.0f)}),
                       Sequence::create({FadeTo::create(0.4f, 220), FadeTo::create(0.4f, 255)})})));
    // One pulse is 24 frames out and 24 back, so this stops at the peak of the first.
    driver.runFrames(24);
    EXPECT_EQ(pulse->getScale(), 1.2f);
    EXPECT_EQ(pulse->getOpacity(), 220);
    // The first 24 frames finish the opening pulse and the rest are four whole ones. Exact
    // equality after five pulses shows that no error builds up from round to round.
    driver.runFrames(24 + 48 * 4);
    EXPECT_EQ(pulse->getScale(), 1.0f);
    EXPECT_EQ(pulse->getOpacity(), 255);
    EXPECT_EQ(pulse->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionSequence, StopByTagAndRerunAFinishedAction) {
    Node* node = addNode();
    // Held here because the action is cloned after the node has let go of it.
    RefPtr<Action> slide = MoveBy::create(1.0f, Vec2(60, 0));
    slide->setTag(7);
    node->runAction(slide);
    node->runAction(slide);  // already running: refused, not doubled
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(node->getActionByTag(7), slide.get());
    driver.runFrames(10);
    node->stopActionByTag(7);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    driver.runFrames(10);
    // The slide covers 60 units in 60 frames, so ten frames give 10; the ten frames after the stop
    // add nothing.
    EXPECT_NEAR(node->getPositionX(), 10, 1e-3f);

    node->runAction(slide->clone());
    driver.runFrames(60);
    // The clone runs its full length from the current position, 10 + 60 = 70.
    EXPECT_NEAR(node->getPositionX(), 70, 1e-3f);
}
