/*
 * Feeds touches and key presses through the headless driver and checks which listeners hear them
 * and in what order. Listeners are bound to nodes, so the node's place in the scene decides both
 * priority and whether the listener is active. The callbacks append to a shared log or list, and
 * after at least one driver frame the test compares it with the exact expected sequence. An exact
 * match also proves that nothing else was called.
 */
#include <string>
#include <vector>

#include "engine/events/EventDispatcher.h"
#include "tests/engine/EngineTestSupport.h"

using namespace eng;
using enginetest::StageTest;

namespace {

// A node whose touch listener writes every call into a shared log.
class TouchProbe {
public:
    // The log is captured by reference and must outlive the listener; the name and the claim
    // answer are copied into the callbacks. The answer is fixed and no position is tested, so it
    // doesn't matter where a tap lands.
    TouchProbe(std::vector<std::string>& log, std::string name, Node* node, bool claims, bool swallows)
        : listener_(EventListenerTouchOneByOne::create()) {
        listener_->setSwallowTouches(swallows);
        listener_->onTouchBegan = [&log, name, claims](Touch*, Event*) {
            log.push_back(name + " began");
            return claims;
        };
        listener_->onTouchMoved = [&log, name](Touch*, Event*) { log.push_back(name + " moved"); };
        listener_->onTouchEnded = [&log, name](Touch*, Event*) { log.push_back(name + " ended"); };
        listener_->onTouchCancelled = [&log, name](Touch*, Event*) { log.push_back(name + " cancelled"); };
        // The listener is given only a node, no number: its rank follows from where that node is
        // drawn.
        Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener_, node);
    }
    EventListenerTouchOneByOne* listener() const { return listener_; }

private:
    // This own reference keeps the listener readable after its node is gone, which the test that
    // destroys a node relies on.
    RefPtr<EventListenerTouchOneByOne> listener_;
};

}  // namespace

// Fixture for the touch tests: three nodes whose drawing order is back, backChild, front.
class TouchDispatch : public StageTest {
protected:
    // back (z 1) with a child drawn above it (z 5), then front (z 2) above both.
    void SetUp() override {
        // The base set-up makes the scene, so it has to run before addNode.
        StageTest::SetUp();
        back = addNode(1);
        front = addNode(2);
        backChild = Node::create();
        // The z of 5 counts only among the children of back. It doesn't lift the child over front,
        // whose z of 2 is compared with the 1 of back.
        back->addChild(backChild, 5);
    }
    // Plain pointers: the scene tree owns the nodes, so a test that takes one out must hold it or
    // stop using it.
    Node* back = nullptr;
    Node* front = nullptr;
    Node* backChild = nullptr;
    std::vector<std::string> log;
};

TEST_F(TouchDispatch, TopmostDrawnListenerIsAskedFirst) {
    // Added bottom-up on purpose: priority comes from the scene graph, not from adding order.
    TouchProbe b(log, "back", back, true, false);
    TouchProbe c(log, "backChild", backChild, true, false);
    TouchProbe f(log, "front", front, true, false);
    driver.tap(Vec2(1, 1));
    driver.runFrames(1);
    // Asked in reverse drawing order. All three claim without swallowing, so all three also hear
    // the end, in the same order.
    EXPECT_EQ(log, (std::vector<std::string>{"front began", "backChild began", "back began", "front ended",
                                             "backChild ended", "back ended"}));
}

TEST_F(TouchDispatch, SwallowingClaimHidesTheTouchFromListenersBelow) {
    TouchProbe b(log, "back", back, true, false);
    TouchProbe c(log, "backChild", backChild, true, true);
    // front is asked first and declines, so its swallow flag has no effect and it hears no move or
    // end. backChild then claims and swallows, and back isn't even asked.
    TouchProbe f(log, "front", front, false, true);  // swallows only what it claims
    driver.touchBegin(0, Vec2(1, 1));
    driver.touchMove(0, Vec2(2, 2));
    driver.touchEnd(0, Vec2(3, 3));
    driver.runFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"front began", "backChild began", "backChild moved", "backChild ended"}));
}

TEST_F(TouchDispatch, OffStageInvisibleAndDisabledListenersAreSkipped) {
    TouchProbe b(log, "back", back, true, false);
    TouchProbe c(log, "backChild", backChild, true, false);
    TouchProbe f(log, "front", front, true, false);
    // Without this reference the removal would destroy front and take its listener along, and it
    // couldn't be added again below.
    RefPtr<Node> keep = front;
    front->removeFromParent();
    back->setVisible(false);  // hides its child too
    driver.tap(Vec2(1, 1));
    driver.runFrames(1);
    EXPECT_TRUE(log.empty());

    back->setVisible(true);
    // Switches off one listener, not the node: backChild, below the same visible parent, still
    // answers.
    b.listener()->setEnabled(false);
    scene->addChild(front);  // back on the stage: active again
    driver.tap(Vec2(1, 1));
    driver.runFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"front began", "backChild began", "front ended", "backChild ended"}));
}

TEST_F(TouchDispatch, TouchLocationsAreDesignUnits) {
    auto listener = RefPtr<EventListenerTouchOneByOne>(EventListenerTouchOneByOne::create());
    std::vector<Vec2> seen;
    // Each callback records a different reading of the same touch: where it began, how far it
    // moved, and where it had started. The move from (700, 400) to (710, 390) gives a delta of
    // (10, -10), and the end still reports (700, 400) as the start.
    listener->onTouchBegan = [&](Touch* t, Event*) {
        seen.push_back(t->getLocation());
        return true;
    };
    listener->onTouchMoved = [&](Touch* t, Event*) { seen.push_back(t->getDelta()); };
    listener->onTouchEnded = [&](Touch* t, Event*) { seen.push_back(t->getStartLocation()); };
    Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, front);
    driver.touchBegin(3, Vec2(700, 400));
    driver.touchMove(3, Vec2(710, 390));
    driver.touchEnd(3, Vec2(710, 390));
    driver.runFrames(1);
    EXPECT_EQ(seen, (std::vector<Vec2>{Vec2(700, 400), Vec2(10, -10), Vec2(700, 400)}));
}

TEST_F(TouchDispatch, HandlerMayDestroyTheNodeOfAListenerBelow) {
    TouchProbe b(log, "back", back, true, false);
    auto top = RefPtr<EventListenerTouchOneByOne>(EventListenerTouchOneByOne::create());
    // front is asked first, so back goes while the same touch is still being handed down. The
    // probe keeps the listener of back alive, yet it must not be called: a "back began" in the log
    // would mean it was.
    top->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("front began");
        back->removeFromParent();  // back is destroyed at once: nothing else holds it
        // The node is gone, so the fixture's pointer is cleared rather than left dangling.
        back = nullptr;
        return false;
    };
    Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(top, front);
    driver.tap(Vec2(1, 1));
    driver.runFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"front began"}));
    EXPECT_EQ(b.listener()->getNode(), nullptr);  // the destroyed node took its listener along
}

TEST_F(TouchDispatch, ClaimerRemovedBeforeTheEndGetsNoEnd) {
    TouchProbe f(log, "front", front, true, false);
    driver.touchBegin(0, Vec2(1, 1));
    // This frame delivers the begin, so front has claimed the touch before its listener is
    // removed.
    driver.runFrames(1);
    Director::getInstance().getEventDispatcher().removeEventListener(f.listener());
    driver.touchEnd(0, Vec2(1, 1));
    driver.runFrames(1);
    // Neither an end nor a cancel is logged: removal drops the claim silently.
    EXPECT_EQ(log, (std::vector<std::string>{"front began"}));
}

using KeyDispatch = StageTest;

TEST_F(KeyDispatch, BackKeyReachesKeyboardListenersOnTheStage) {
    Node* layer = addNode();
    // Held here because no parent owns it; its listener must stay registered for the test to show
    // that being off the stage is what silences it.
    RefPtr<Node> offStage = Node::create();
    std::vector<std::string> log;
    auto listen = [&](Node* node, const std::string& name) {
        auto* l = EventListenerKeyboard::create();
        // The name is copied because the parameter is a reference that ends with this call, while
        // the listener fires later. Only the release is logged, so a press and release of the key
        // gives one entry.
        l->onKeyReleased = [&log, name](KeyCode key, Event*) {
            if (key == KeyCode::Back) log.push_back(name);
        };
        Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(l, node);
    };
    listen(layer, "layer");
    listen(offStage, "offStage");
    driver.keyPress(KeyCode::Back);
    driver.keyRelease(KeyCode::Back);
    driver.runFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"layer"}));
}
