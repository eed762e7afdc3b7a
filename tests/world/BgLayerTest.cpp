#include "world/BgLayer.h"

#include "tests/world/WorldFixture.h"

namespace {

// The fixture picture is 85 wide: each copy is 170 wide at the plane's horizontal scale of 2.
constexpr float kPlaneWidth = 170.0f;

class BgLayerTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        bg = BgLayer::create();
        bg->initGK(BgLayer::BG_GK1);
        scene->addChild(bg);
        first = bg->getChildByTag(0);
        second = bg->getChildByTag(1);
    }

    BgLayer* bg = nullptr;
    eng::Node* first = nullptr;
    eng::Node* second = nullptr;
};

TEST_F(BgLayerTest, TwoTouchingCopiesScrollAtAShareOfTheBackgroundSpeed) {
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(bg->getType(), BgLayer::BG_GK1);
    EXPECT_EQ(first->getLocalZOrder(), -2);
    EXPECT_EQ(BgLayer::getSize(first).width, kPlaneWidth);
    EXPECT_EQ(first->getPositionX(), 0.0f);
    EXPECT_EQ(second->getPositionX(), kPlaneWidth);

    bg->moveBg(1.0f);  // 466 × 0.05 units a second
    EXPECT_FLOAT_EQ(first->getPositionX(), -23.3f);
    EXPECT_FLOAT_EQ(second->getPositionX(), kPlaneWidth - 23.3f);

    bg->moveBg(0.0f);
    EXPECT_FLOAT_EQ(first->getPositionX(), -23.3f);
}

TEST_F(BgLayerTest, PauseStopsThePlane) {
    GameGlobal::getInstance()->setPause(true);
    bg->moveBg(1.0f);
    EXPECT_EQ(first->getPositionX(), 0.0f);
    GameGlobal::getInstance()->setPause(false);
    bg->moveBg(1.0f);
    EXPECT_FLOAT_EQ(first->getPositionX(), -23.3f);
}

TEST_F(BgLayerTest, WrapIsStrict) {
    // dt = 1 moves by exactly 23.3 (single precision), so start one step right of the edge.
    const float step = GameGlobal::getInstance()->getBackgroundSpeed() * 1.0f * 0.05f;
    first->setPositionX(-kPlaneWidth + step);
    second->setPositionX(step);
    bg->moveBg(1.0f);
    EXPECT_EQ(first->getPositionX(), -kPlaneWidth);  // right edge exactly at 0: stays

    bg->moveBg(1.0f);  // now past the edge: leapfrogs behind copy 1
    EXPECT_FLOAT_EQ(first->getPositionX(), second->getPositionX() + kPlaneWidth);
}

TEST_F(BgLayerTest, TheCopiesStayExactlyEndToEndAcrossWraps) {
    // An uneven step over several wraps: any gap between the copies would let the clear show.
    float leftmost = 0;
    int wraps = 0;
    for (int frame = 0; frame < 2000; ++frame) {
        bg->moveBg(1.0f / 61.0f + static_cast<float>(frame % 7) * 1e-3f);
        eng::Node* left = first->getPositionX() < second->getPositionX() ? first : second;
        eng::Node* right = left == first ? second : first;
        ASSERT_EQ(right->getPositionX(), left->getPositionX() + kPlaneWidth) << "frame " << frame;
        if (left->getPositionX() > leftmost) ++wraps;
        leftmost = left->getPositionX();
    }
    EXPECT_GE(wraps, 3);
}

TEST_F(BgLayerTest, UnknownKindBuildsNothingAndDoesNotMove) {
    BgLayer* other = BgLayer::create();
    other->initGK(static_cast<BgLayer::BgType>(1001));
    EXPECT_EQ(other->getChildrenCount(), 0u);
    other->moveBg(1.0f);  // nothing to move, nothing breaks
}

}  // namespace
