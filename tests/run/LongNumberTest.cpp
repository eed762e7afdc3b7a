// Scores grow past what their boxes were drawn for after a few minutes of running: the HUD's
// score and the results' total shrink to stay inside, and short ones keep their size.
#include "app/EventNames.h"
#include "engine/events/NotificationCenter.h"
#include "engine/render/Label.h"
#include "engine/render/LabelAtlas.h"
#include "tests/run/RunFixture.h"

namespace {

constexpr int kScores[] = {7, 1410, 12345, 749183, 9999999};

}  // namespace

TEST_F(RunFixture, HudScoreStaysInsideItsPanel) {
    startRun("flat");
    eng::Node* panel = run->getHud()->getChildByTag(InfiniteLayer::kScorePanelTag);
    ASSERT_NE(panel, nullptr);
    auto* label = static_cast<eng::Label*>(panel->getChildByTag(InfiniteLayer::kScoreLabelTag));
    ASSERT_NE(label, nullptr);
    const float middle = panel->getContentSize().height / 2;
    for (const int score : kScores) {
        global()->setScore(score);
        eng::NotificationCenter::getInstance().postNotification(EventName::kAddScore);
        ASSERT_EQ(label->getString(), std::to_string(score));
        const eng::Rect box = label->getBoundingBox();  // in the panel's units
        EXPECT_LE(box.getMaxX(), panel->getContentSize().width) << score;
        EXPECT_NEAR(box.getMidY(), middle, 0.5f) << score;
        if (score < 10000) {
            EXPECT_FLOAT_EQ(label->getScale(), 1.0f) << score;
        }
    }
}

TEST_F(RunFixture, ResultsTotalStaysClearOfItsCaption) {
    startRun("flat");
    // The total's box runs from x 20 to 250 of the 519-wide panel; its caption ends at x 66.
    constexpr float kCaptionEnd = 66, kBoxEnd = 250;
    for (const int score : kScores) {
        JieSuan* results = showResults(score, 0, 1);
        ASSERT_NE(results, nullptr);
        driver.runFrames(100);  // the score's and the total's counters have finished
        eng::LabelAtlas* total = results->getTotalLabel();
        ASSERT_EQ(total->getString(), std::to_string(score));
        const eng::Rect box = total->getBoundingBox();
        EXPECT_GE(box.getMinX(), kCaptionEnd) << score;
        EXPECT_LE(box.getMaxX(), kBoxEnd) << score;
        if (score < 10000) {
            EXPECT_FLOAT_EQ(total->getScale(), 1.0f) << score;
        }
    }
}
