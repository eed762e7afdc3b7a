// What a player sees of a pickup, a death and a new best, and that it costs no draw call.
#include <cmath>

#include "engine/render/LabelAtlas.h"
#include "engine/render/Sprite.h"
#include "profile/User.h"
#include "tests/run/RunFixture.h"
#include "ui/run/GameOver.h"
#include "ui/run/JieSuan.h"

namespace {

TEST_F(RunFixture, ATakenCoinGlintsWhereItWasForAMoment) {
    startRun("flat");  // one coin or star at running height in each segment
    const BaseProp* coin = nullptr;
    const MyTiledMap* segment = nullptr;
    for (int i = 0; i < 300 && !coin; ++i) {
        driver.runFrames(1);
        for (const MyTiledMap* s : run->getSegments())
            for (const BaseProp* p : s->getProps())
                if (p->getCollider()) coin = p, segment = s;
    }
    ASSERT_NE(coin, nullptr);
    eng::Node* glint = segment->getChildByTag(GameScene::kGlintTag);
    ASSERT_NE(glint, nullptr);
    EXPECT_TRUE(glint->isVisible());
    EXPECT_EQ(glint->getPosition(), coin->getPosition());
    driver.runFrames(30);
    EXPECT_FALSE(glint->isVisible());
    EXPECT_EQ(glint->getParent(), segment) << "kept for the next coin";
}

TEST_F(RunFixture, AGlintAddsNoDrawCall) {
    startRun("none");  // a real level: its calm start is a row of coins and stars at running height
    const MyTiledMap* start = run->getSegments().at(0);
    for (int i = 0; i < 300 && !start->getChildByTag(GameScene::kGlintTag); ++i) driver.runFrames(1);
    eng::Node* glint = run->getSegments().at(0)->getChildByTag(GameScene::kGlintTag);
    ASSERT_NE(glint, nullptr);
    ASSERT_TRUE(glint->isVisible());
    // Drawn right after the segment's other coins, from their atlas.
    const int withGlint = drawCalls();
    glint->setVisible(false);
    EXPECT_EQ(drawCalls(), withGlint);
}

TEST_F(RunFixture, DeathShakesTheScreenAndPutsItBack) {
    startRun("pit");
    for (int i = 0; i < 600 && !run->getGameOver()->isVisible(); ++i) driver.runFrames(1);
    ASSERT_TRUE(run->getGameOver()->isVisible());
    float furthest = 0;
    for (int i = 0; i < 30; ++i) {
        driver.runFrames(1);
        furthest = std::max(furthest, run->getPosition().length());
    }
    EXPECT_GT(furthest, 3.0f);
    EXPECT_LT(furthest, 10.0f);
    EXPECT_EQ(run->getPosition(), eng::Vec2(0, 0));
    EXPECT_TRUE(run->getHero()->getSiWang());
}

TEST_F(RunFixture, NewBestMarkShowsOnlyWhenTheRunBeatTheSavedBest) {
    struct Case {
        int best;
        bool mark;
    };
    // A run score of 1000 at role level 80 totals 1410.
    const Case cases[] = {{0, true}, {800, true}, {1409, true}, {1410, false}, {5000, false}};
    for (const Case& c : cases) {
        startRun("flat");
        JieSuan* results = showResults(1000, c.best, 80);
        ASSERT_NE(results, nullptr);
        driver.runFrames(2);
        EXPECT_FALSE(results->getNewBestMark() && results->getNewBestMark()->isVisible()) << "before the total counts up";
        EXPECT_EQ(results->getBestLabel()->getString(), std::to_string(c.best)) << "the old best while counting";
        driver.runFrames(120);
        ASSERT_EQ(results->getTotalLabel()->getString(), "1410");
        EXPECT_EQ(results->getNewBestMark() && results->getNewBestMark()->isVisible(), c.mark) << c.best;
        // Beside the mark the best is the new one, never a beaten one (a first run's 0).
        EXPECT_EQ(results->getBestLabel()->getString(), c.mark ? "1410" : std::to_string(c.best)) << c.best;
        if (!c.mark) continue;
        const int withMark = drawCalls();
        results->getNewBestMark()->setVisible(false);
        EXPECT_EQ(drawCalls(), withMark);
    }
}

}  // namespace
