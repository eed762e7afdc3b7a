/*
 * Checks the node tree from structure to picture: child order, look-up and removal, stage hooks,
 * transforms and drawing. StageTest supplies a running scene, and most nodes are added to it or to
 * one of its nodes. Results are read straight from the nodes or, for drawing, from a renderer that
 * records the first vertex of each quad. The y axis points up, so moving down the screen lowers y.
 */
#include <vector>

#include "tests/engine/EngineTestSupport.h"

using namespace eng;
using enginetest::RecordingRenderer;
using enginetest::StageTest;

namespace {

// Allows for rounding in rotated coordinates, where an exact comparison could fail.
void expectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

}  // namespace

using NodeTree = StageTest;

TEST_F(NodeTree, ChildrenKeepZOrderThenArrival) {
    Node* parent = addNode();
    std::vector<Node*> made;
    for (int z : {1, 0, 1, -1, 0}) {
        made.push_back(Node::create());
        parent->addChild(made.back(), z);
    }
    // The z values are 1, 0, 1, -1, 0 by index, so the order is 3 (z -1), then 1 and 4 (z 0), then
    // 0 and 2 (z 1).
    EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{made[3], made[1], made[4], made[0], made[2]}));

    parent->reorderChild(made[0], 1);  // a reorder counts as a new arrival among equals
    EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{made[3], made[1], made[4], made[2], made[0]}));
    // A new z takes effect at once: the first child becomes the last without a frame being run.
    made[3]->setLocalZOrder(5);
    EXPECT_EQ(parent->getChildren().back(), made[3]);
}

TEST_F(NodeTree, TagsNamesAndRemoval) {
    Node* parent = addNode();
    Node* a = Node::create();
    parent->addChild(a, 0, 21);
    a->setName("a");
    EXPECT_EQ(parent->getChildByTag(21), a);
    EXPECT_EQ(parent->getChildByName("a"), a);
    EXPECT_EQ(parent->getChildByTag(22), nullptr);
    EXPECT_EQ(a->getScene(), scene);

    scene->addChild(a);  // already has a parent: refused
    EXPECT_EQ(a->getParent(), parent);

    parent->removeChildByTag(21);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    // No frame has run since the node was made, so the release pool still holds it and it can be
    // read after its removal.
    EXPECT_EQ(a->getParent(), nullptr);
}

TEST_F(NodeTree, StageHooksRunDownTheTree) {
    struct Probe final : Node {
        std::vector<std::string>* log = nullptr;
        void onEnter() override {
            // The base call takes the children onto the stage before it returns, and the log line
            // comes after it. That is why inner is logged before outer, on leaving as well.
            Node::onEnter();
            log->push_back(getName() + " enter");
        }
        void onExit() override {
            Node::onExit();
            log->push_back(getName() + " exit");
        }
    };
    std::vector<std::string> log;
    auto* outer = createAutoreleased<Probe>();
    auto* inner = createAutoreleased<Probe>();
    // Must be set before the nodes enter the stage, because the hooks use the pointer unchecked.
    outer->log = inner->log = &log;
    outer->setName("outer");
    inner->setName("inner");
    outer->addChild(inner);
    EXPECT_FALSE(inner->isRunning());
    scene->addChild(outer);
    EXPECT_TRUE(inner->isRunning());
    outer->removeFromParent();
    EXPECT_EQ(log, (std::vector<std::string>{"inner enter", "outer enter", "inner exit", "outer exit"}));
}

using NodeTransform = StageTest;

TEST_F(NodeTransform, PositionAnchorScaleAndClockwiseRotation) {
    Node* node = addNode();
    node->setContentSize(Size(20, 10));
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    node->setPosition(100, 50);
    expectNear(node->convertToWorldSpace(Vec2(10, 5)), Vec2(100, 50));  // the anchor sits on the position
    // Half of 20 by 10 is (10, 5), so the box starts at (100 - 10, 50 - 5). Scaled by 2 and 3 it
    // measures 40 by 30 and starts at (100 - 20, 50 - 15).
    EXPECT_EQ(node->getBoundingBox(), Rect(90, 45, 20, 10));

    node->setScaleX(2);
    node->setScaleY(3);
    EXPECT_EQ(node->getBoundingBox(), Rect(80, 35, 40, 30));

    node->setScale(1);
    node->setRotation(90);  // clockwise: local +x points down the screen
    // The point lies 10 to the right of the anchor; a quarter turn clockwise puts it 10 below, at
    // (100, 40). The next line takes the way back.
    expectNear(node->convertToWorldSpace(Vec2(20, 5)), Vec2(100, 40));
    expectNear(node->convertToNodeSpace(Vec2(100, 40)), Vec2(20, 5));

    Node* child = Node::create();
    node->addChild(child);
    child->setPosition(20, 5);
    expectNear(child->convertToWorldSpace(Vec2(0, 0)), Vec2(100, 40));
}

TEST_F(NodeTransform, LayersCoverTheWindowFromTheirBottomLeftCorner) {
    Layer* layer = Layer::create();
    scene->addChild(layer);
    EXPECT_EQ(layer->getContentSize(), Size(800, 480));
    layer->setPosition(10, 20);
    EXPECT_EQ(layer->getBoundingBox(), Rect(10, 20, 800, 480));
    layer->setScale(0.5f);  // scales about its centre
    // The position fixes the unscaled corner, but scaling keeps the centre at (10 + 400, 20 + 240)
    // = (410, 260). Half the size, 400 by 240, then starts at (210, 140).
    EXPECT_EQ(layer->getBoundingBox(), Rect(210, 140, 400, 240));
}

using NodeVisit = StageTest;

TEST_F(NodeVisit, DrawsInOrderSkipsInvisibleAndCascadesOpacity) {
    RecordingRenderer renderer;
    LayerColor* back = LayerColor::create(Color4B{10, 0, 0, 255}, 50, 50);
    LayerColor* front = LayerColor::create(Color4B{20, 0, 0, 128}, 50, 50);
    LayerColor* under = LayerColor::create(Color4B{30, 0, 0, 128}, 50, 50);
    LayerColor* hidden = LayerColor::create(Color4B{40, 0, 0, 255}, 50, 50);
    // Added before back on purpose, so that z and not arrival has to put it on top.
    scene->addChild(front, 2);
    scene->addChild(back, 1);
    front->addChild(under, -1);  // drawn before its parent
    front->addChild(hidden);
    hidden->setVisible(false);
    under->setPosition(5, 7);

    Director::getInstance().drawScene(renderer);
    // Stops here on a wrong count, since the lines below index into the list. The red values 10,
    // 30, 20 identify back, under and front.
    ASSERT_EQ(renderer.colors.size(), 3u);
    EXPECT_EQ(renderer.colors[0].r, 10);
    EXPECT_EQ(renderer.colors[1].r, 30);
    EXPECT_EQ(renderer.colors[2].r, 20);
    EXPECT_EQ(renderer.colors[1].a, 128);  // no cascading by default
    EXPECT_EQ(renderer.origins[1], Vec2(5, 7));
    EXPECT_LT(back->getDrawOrder(), under->getDrawOrder());
    EXPECT_LT(under->getDrawOrder(), front->getDrawOrder());

    front->setCascadeOpacityEnabled(true);
    // 128 * 128 / 255 is about 64.25, shown as 64. The value is right before anything is drawn
    // again.
    EXPECT_EQ(under->getDisplayedOpacity(), 64);
    // Only the colours start afresh; the recorded origins keep those of the first pass.
    renderer.colors.clear();
    Director::getInstance().drawScene(renderer);
    EXPECT_EQ(renderer.colors[1].a, 64);
}
