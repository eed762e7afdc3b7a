// Pausing and resuming a run: the pause button, the overlay's continue and the 3-2-1 countdown,
// and the pause the first tomato splash brings with the gift bag.
#include "engine/scene/Director.h"
#include "tests/run/RunFixture.h"
#include "ui/menu/BigGilfLayer.h"
#include "ui/run/PauseLayer.h"

TEST_F(RunFixture, ContinueResumesTheRunThreeSecondsLater) {
    startRun("flat");
    driver.tap(buttonPosition(InfiniteLayer::kPauseButtonTag));
    driver.runFrames(1);
    ASSERT_TRUE(global()->getPause());
    PauseLayer* overlay = run->getHud()->getPauseLayer();
    ASSERT_TRUE(overlay->isVisible());

    eng::Node* menu = overlay->getChildren().front()->getChildByTag(PauseLayer::kMenuTag);
    ASSERT_NE(menu, nullptr);
    eng::Node* resume = menu->getChildByTag(PauseLayer::kContinueTag);
    driver.tap(resume->convertToWorldSpace(resume->getAnchorPointInPoints()));
    driver.runFrames(1);
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_TRUE(global()->getPause());  // the countdown runs first
    driver.runSeconds(2.9f);
    EXPECT_TRUE(global()->getPause());
    driver.runSeconds(0.2f);
    EXPECT_FALSE(global()->getPause());
    EXPECT_TRUE(global()->isCounting);
}

TEST_F(RunFixture, OnlyTheFirstTomatoSplashPausesAndOffersTheGiftBag) {
    startRun("flat");
    run->showFanQie();
    EXPECT_EQ(global()->giftBagShowCount, 1);
    EXPECT_TRUE(global()->getPause());

    // The gift bag takes touches while it is shown; closing it resumes the run.
    BigGilfLayer* bag = nullptr;
    for (eng::Node* child : run->getChildren()) {
        if (child->getLocalZOrder() == 1000) bag = static_cast<BigGilfLayer*>(child);
    }
    ASSERT_NE(bag, nullptr);
    ASSERT_TRUE(bag->isVisible());
    EXPECT_TRUE(bag->isTouchEnabled());
    eng::Node* close = bag->getChildByTag(BigGilfLayer::kPanelTag)->getChildByTag(BigGilfLayer::kMenuTag)
                           ->getChildByTag(BigGilfLayer::kCloseTag);
    driver.runSeconds(0.4f);  // the panel has grown to full size
    driver.tap(close->convertToWorldSpace(close->getAnchorPointInPoints()));
    driver.runFrames(1);
    EXPECT_FALSE(bag->isVisible());
    EXPECT_FALSE(global()->getPause());
    EXPECT_EQ(global()->giftBagShowCount, 2);

    run->showFanQie();
    EXPECT_FALSE(global()->getPause());
    EXPECT_FALSE(bag->isVisible());
}
