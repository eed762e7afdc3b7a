#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "actors/BaseProp.h"
#include "engine/platform/Platform.h"
#include "engine/storage/FileRead.h"
#include "engine/tilemap/TMXMapsAhead.h"
#include "run/GameScene.h"
#include "run/RunAhead.h"
#include "tests/menu/MenuFixture.h"
#include "ui/run/GameOver.h"
#include "ui/run/JieSuan.h"
#include "world/LevelFiles.h"
#include "world/ParserMapXML.h"

namespace {

/// Counts the pictures decoded through it; the decoding itself is the platform's.
class CountingDecoder final : public eng::ImageDecoder {
public:
    explicit CountingDecoder(std::shared_ptr<const eng::ImageDecoder> real) : real_(std::move(real)) {}
    bool decode(const std::vector<uint8_t>& bytes, eng::Image& out) const override {
        ++decoded;
        return real_->decode(bytes, out);
    }
    mutable int decoded = 0;

private:
    std::shared_ptr<const eng::ImageDecoder> real_;
};

/// What a run drew at its build: its level and, segment by segment, its props' kinds.
std::string drawnRun(const GameScene& run) {
    std::string drawn = run.getLevelFile();
    for (const MyTiledMap* segment : run.getSegments()) {
        drawn += '|';
        for (const BaseProp* prop : segment->getProps()) drawn += std::to_string(prop->getType()) + ',';
    }
    return drawn;
}

class RunAheadTest : public MenuFixture {
protected:
    void TearDown() override {
        eng::injectReadFault(".tmx", eng::ReadFault::None);
        if (real_) eng::Platform::setImageDecoder(real_);
        RunAhead::release();
        MenuFixture::TearDown();
    }

    /// Presses the menu's start button and steps until the run is on stage.
    GameScene* startRun() {
        tapNode(button(MainScene::kStartTag));
        driver.runFrames(1);
        eng::Scene* scene = eng::Director::getInstance().getRunningScene();
        return scene && !scene->getChildren().empty() ? dynamic_cast<GameScene*>(scene->getChildren().front()) : nullptr;
    }

    /// The layer of the running scene, when it is a `T`.
    template <class T>
    static T* screen() {
        eng::Scene* scene = eng::Director::getInstance().getRunningScene();
        return scene && !scene->getChildren().empty() ? dynamic_cast<T*>(scene->getChildren().front()) : nullptr;
    }

    /// Presses the button tagged `tag` of `layer` by its handler's own path, a tap at its centre.
    void press(eng::Node* layer, int tag) {
        eng::Node* button = findTag(layer, tag);
        ASSERT_NE(button, nullptr);
        tapNode(button);
    }

    /// From now on, counts the pictures decoded.
    CountingDecoder& countDecodes() {
        real_ = eng::Platform::imageDecoder();
        auto counting = std::make_shared<CountingDecoder>(real_);
        eng::Platform::setImageDecoder(counting);
        return *counting;
    }

    std::shared_ptr<const eng::ImageDecoder> real_;
};

TEST_F(RunAheadTest, ARunStartedFromTheMenuFindsItsMapsParsedAndItsPicturesDecoded) {
    // A random draw while the menu shows changes the level the run will pick: the pieces follow.
    for (const bool drawInMenu : {false, true}) {
        SCOPED_TRACE(drawInMenu);
        srand48(4);
        openMenu();
        driver.runFrames(30);
        if (drawInMenu) lrand48();
        driver.runSeconds(2);
        const int level = RunAhead::predictedLevel();
        // Every map file read from here on fails: the run's segments come from the parses made ahead.
        eng::injectReadFault(".tmx", eng::ReadFault::Error);
        const CountingDecoder& decodes = countDecodes();
        GameScene* run = startRun();
        ASSERT_NE(run, nullptr);
        EXPECT_EQ(run->getLevelFile(), LevelFiles::path(level));
        EXPECT_EQ(run->getSegments().size(), ParserMapXML::segmentFiles(LevelFiles::path(level)).size());
        EXPECT_EQ(decodes.decoded, 0) << "a picture the run decodes is missing from RunAhead's list";
        EXPECT_EQ(eng::TMXMapsAhead::getInstance().size(), 0u);  // let go once the run is built
        eng::injectReadFault(".tmx", eng::ReadFault::None);
        eng::Platform::setImageDecoder(real_);
        eng::Director::reset();
    }
}

TEST_F(RunAheadTest, TheResultsAndTheMenuAfterThemFindTheirPicturesDecoded) {
    openMenu();
    driver.runSeconds(2);
    GameScene* run = startRun();
    ASSERT_NE(run, nullptr);
    // The hero left alone soon dies; the game-over overlay shows a while before it is closed.
    for (int i = 0; i < 1200 && !run->getGameOver()->isVisible(); ++i) driver.runFrames(1);
    ASSERT_TRUE(run->getGameOver()->isVisible());
    driver.runSeconds(1);
    CountingDecoder& decodes = countDecodes();
    press(findTag(run->getGameOver(), GameOver::kMenuTag), GameOver::kCloseTag);  // the menu bears the tag too
    driver.runFrames(1);
    ASSERT_NE(screen<JieSuan>(), nullptr);
    EXPECT_EQ(decodes.decoded, 0) << "a picture the results read is missing from JieSuan::pictures";

    driver.runSeconds(3);  // the counters count up; the menu's pictures come in
    decodes.decoded = 0;
    press(screen<JieSuan>(), JieSuan::kCloseTag);
    driver.runFrames(1);
    ASSERT_NE(screen<MainScene>(), nullptr);
    EXPECT_EQ(decodes.decoded, 0) << "a picture the menu reads is missing from MainScene::pictures";
}

TEST_F(RunAheadTest, MakingTheRunAheadLeavesWhatItDrawsAsItWas) {
    // The same menu frames, the run built on the pieces made ahead and with them dropped.
    std::vector<std::string> drawn;
    for (const bool madeAhead : {true, false}) {
        srand48(11);
        openMenu();
        driver.runSeconds(10);
        if (!madeAhead) RunAhead::release();
        GameScene* run = startRun();
        ASSERT_NE(run, nullptr);
        drawn.push_back(drawnRun(*run));
        eng::Director::reset();
    }
    EXPECT_EQ(drawn[0], drawn[1]);
}

}  // namespace
