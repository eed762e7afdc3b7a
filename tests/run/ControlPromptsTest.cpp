// The control prompts of a player's first runs, on a ring of three flat segments whose hint
// stretches ask for the jump, the double jump and flight in turn.
#include <set>

#include "app/EventNames.h"
#include "engine/events/NotificationCenter.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/storage/SettingsStore.h"
#include "profile/ProfileStore.h"
#include "profile/User.h"
#include "tests/engine/StorageTestSupport.h"
#include "tests/run/RunFixture.h"
#include "ui/run/ControlPrompts.h"

namespace {

constexpr int kRingFrames = 2400 * 60 / 486 + 30;  // once around the fixture ring at the start speed

class ControlPromptsTest : public RunFixture {
protected:
    /// A run on a profile that has learned `learned`, saved in a store of its own.
    void startWithLearned(int learned) {
        eng::SettingsStore::getInstance().open(profile.file(eng::SettingsStore::kFileName));
        global()->user->learnedControls = learned;
        startRun("prompts");
    }

    ControlPrompts* prompts() const { return run->getPrompts(); }

    /// Steps until `control`'s prompt is on screen; false after `limit` frames.
    bool runUntilShown(int control, int limit = kRingFrames) {
        for (int i = 0; i < limit && prompts()->getShown() != control; ++i) driver.runFrames(1);
        return prompts()->getShown() == control;
    }

    /// The controls whose prompts showed over `frames` frames without input; every frame the
    /// bubble is drawn it must keep clear of the hero.
    std::set<int> promptsOver(int frames) {
        std::set<int> seen;
        for (int i = 0; i < frames; ++i) {
            driver.runFrames(1);
            if (!prompts()->getShown()) continue;
            seen.insert(prompts()->getShown());
            eng::Sprite* bubble = prompts()->getBubble();
            EXPECT_FALSE(bubble->isVisible() &&
                         bubble->getBoundingBox().intersectsRect(run->getHero()->getRect(85, 85)))
                << "frame " << i;
        }
        return seen;
    }

    int savedLearned() const {
        eng::SettingsStore store;
        store.open(profile.file(eng::SettingsStore::kFileName));
        return store.getIntegerForKey(ProfileStore::kLearnedControls);
    }

    testsupport::TempDir profile;
};

TEST_F(ControlPromptsTest, EachPromptShowsUntilItsControlIsLearned) {
    constexpr int kAll = User::kLearnedJump | User::kLearnedDoubleJump | User::kLearnedFly;
    struct Case {
        int learned;
        std::set<int> shown;
    };
    const Case cases[] = {
        {0, {User::kLearnedJump, User::kLearnedDoubleJump, User::kLearnedFly}},
        {User::kLearnedJump, {User::kLearnedDoubleJump, User::kLearnedFly}},
        {User::kLearnedJump | User::kLearnedFly, {User::kLearnedDoubleJump}},
        {kAll, {}},
    };
    for (const Case& c : cases) {
        startWithLearned(c.learned);
        EXPECT_EQ(promptsOver(kRingFrames), c.shown) << "learned " << c.learned;
        EXPECT_FALSE(global()->getPause()) << "a prompt never pauses the run";
    }
}

// A dash (an item's, or the one a revive starts) ignores the buttons: no prompt asks for them
// until it ends, and then the prompts come back.
TEST_F(ControlPromptsTest, NoPromptWhileTheHeroDashes) {
    startWithLearned(0);
    ASSERT_TRUE(runUntilShown(User::kLearnedJump));
    eng::NotificationCenter::getInstance().postNotification(EventName::kJiasudu);
    ASSERT_TRUE(run->getHero()->getAddSpeed());
    int dashFrames = 0;
    for (; dashFrames < kRingFrames && run->getHero()->getAddSpeed(); ++dashFrames) {
        driver.runFrames(1);
        EXPECT_EQ(prompts()->getShown(), 0) << "dash frame " << dashFrames;
    }
    EXPECT_GT(dashFrames, 60);
    EXPECT_FALSE(run->getHero()->getAddSpeed());
    EXPECT_TRUE(runUntilShown(User::kLearnedJump));
}

// The tail's tip (the bubble's bottom corner on the tail's side) stands just over the centre of
// the button the prompt names, and the bubble covers no other control.
TEST_F(ControlPromptsTest, EachBubblePointsAtTheButtonItNames) {
    startWithLearned(0);
    InfiniteLayer* hud = run->getHud();
    eng::Node* menu = hud->getChildByTag(InfiniteLayer::kMenuTag);
    const auto box = [](const eng::Node* n) {
        return eng::Rect(n->convertToWorldSpace(eng::Vec2(0, 0)), n->getContentSize());
    };
    const eng::Rect jump = box(menu->getChildByTag(InfiniteLayer::kJumpButtonTag));
    const eng::Rect fly = box(hud->getChildByTag(InfiniteLayer::kFlyButtonTag));
    const eng::Rect others[] = {box(hud->getChildByTag(InfiniteLayer::kSkillDialTag)),
                                box(menu->getChildByTag(InfiniteLayer::kPauseButtonTag)), jump, fly};
    const struct {
        int control;
        eng::Rect button;
        bool tailRight;
    } cases[] = {{User::kLearnedJump, jump, true}, {User::kLearnedDoubleJump, jump, true}, {User::kLearnedFly, fly, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        ASSERT_TRUE(runUntilShown(c.control));
        const eng::Rect bubble = prompts()->getBubble()->getBoundingBox();
        const eng::Vec2 tip(c.tailRight ? bubble.getMaxX() : bubble.getMinX(), bubble.getMinY());
        EXPECT_NEAR(tip.x, c.button.getMidX(), 1);
        EXPECT_GE(tip.y, c.button.getMaxY());
        EXPECT_LE(tip.y, c.button.getMaxY() + 8);
        for (const eng::Rect& other : others) EXPECT_FALSE(bubble.intersectsRect(other));
        EXPECT_GE(bubble.getMinX(), 0);
        EXPECT_LE(bubble.getMaxX(), 800);
        // Learn it, so the next prompt comes.
        global()->user->learnedControls |= c.control;
    }
}

TEST_F(ControlPromptsTest, TheBubbleAddsNoDrawCall) {
    startWithLearned(0);
    ASSERT_TRUE(runUntilShown(User::kLearnedJump));
    driver.runFrames(20);
    ASSERT_TRUE(prompts()->getBubble()->isVisible());
    const int withBubble = drawCalls();
    prompts()->getBubble()->setVisible(false);
    EXPECT_EQ(drawCalls(), withBubble);
}

TEST_F(ControlPromptsTest, UsingAControlHidesItsPromptAndIsSavedAtOnce) {
    startWithLearned(0);
    const eng::Vec2 jump = buttonPosition(InfiniteLayer::kJumpButtonTag);
    auto& frames = eng::SpriteFrameCache::getInstance();

    ASSERT_TRUE(runUntilShown(User::kLearnedJump));
    EXPECT_EQ(prompts()->getBubble()->getSpriteFrame(), frames.getSpriteFrameByName("tishi_tiao.png"));
    driver.runFrames(20);  // the bubble fades in
    EXPECT_TRUE(prompts()->getBubble()->isVisible());
    EXPECT_EQ(prompts()->getBubble()->getOpacity(), 255);
    driver.tap(jump);
    driver.runFrames(2);
    EXPECT_EQ(prompts()->getShown(), 0);
    EXPECT_EQ(savedLearned(), User::kLearnedJump);

    // A single jump does not teach the double jump; its second press does.
    ASSERT_TRUE(runUntilShown(User::kLearnedDoubleJump));
    EXPECT_EQ(prompts()->getBubble()->getSpriteFrame(), frames.getSpriteFrameByName("tishi_tiao2.png"));
    driver.tap(jump);
    driver.runFrames(8);
    EXPECT_EQ(prompts()->getShown(), User::kLearnedDoubleJump);
    driver.tap(jump);
    driver.runFrames(2);
    EXPECT_EQ(prompts()->getShown(), 0);
    EXPECT_EQ(savedLearned(), User::kLearnedJump | User::kLearnedDoubleJump);

    ASSERT_TRUE(runUntilShown(User::kLearnedFly));
    EXPECT_EQ(prompts()->getBubble()->getSpriteFrame(), frames.getSpriteFrameByName("tishi_fei.png"));
    const eng::Node* fly = run->getHud()->getChildByTag(InfiniteLayer::kFlyButtonTag);
    const eng::Vec2 flyAt = fly->convertToWorldSpace(fly->getAnchorPointInPoints());
    driver.touchBegin(1, flyAt);
    driver.runFrames(10);
    driver.touchEnd(1, flyAt);
    driver.runFrames(2);
    EXPECT_EQ(prompts()->getShown(), 0);
    const int all = User::kLearnedJump | User::kLearnedDoubleJump | User::kLearnedFly;
    EXPECT_EQ(savedLearned(), all);

    // The next launch reads it back: no prompt in the next run.
    global()->user->learnedControls = 0;
    global()->loadProfile();
    EXPECT_EQ(global()->user->learnedControls, all);
    startRun("prompts");
    EXPECT_TRUE(promptsOver(kRingFrames).empty());
}

}  // namespace
