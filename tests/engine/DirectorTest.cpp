/*
 * Checks what happens within a director step and in what order: the scene change, the timers, the
 * draining of the release pool and the advance of the clock. A probe scene writes its enter, exit
 * and release into a log reached through a file-level pointer, which the fixture sets for the
 * length of one test.
 */
#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "tests/engine/EngineTestSupport.h"

using namespace eng;

namespace {

std::vector<std::string>* gLog = nullptr;

class ProbeScene final : public Scene {
public:
    static ProbeScene* create(const std::string& name) {
        auto* s = createAutoreleased<ProbeScene>();
        s->setName(name);
        return s;
    }
    // Writes through gLog without a check, so a probe scene must not outlive the test that made
    // it.
    ~ProbeScene() override { gLog->push_back(getName() + " released"); }
    void onEnter() override {
        Scene::onEnter();
        gLog->push_back(getName() + " enter");
    }
    void onExit() override {
        Scene::onExit();
        gLog->push_back(getName() + " exit");
    }
};

class DirectorFrames : public ::testing::Test {
protected:
    void SetUp() override {
        Director::reset();
        gLog = &log;
    }
    void TearDown() override {
        // Comes before the pointer is cleared, because a scene released by the reset still writes
        // to the log.
        Director::reset();
        gLog = nullptr;
    }
    std::vector<std::string> log;
    HeadlessDriver driver;
};

}  // namespace

TEST_F(DirectorFrames, ReplaceSceneTakesEffectAtTheStartOfTheNextStep) {
    Director& director = Director::getInstance();
    director.runWithScene(ProbeScene::create("menu"));
    driver.runFrames(1);
    log.clear();

    Scene* run = ProbeScene::create("run");
    int timerFrames = 0;
    run->schedule([&](float) { ++timerFrames; }, 0, "t");
    director.replaceScene(run);
    EXPECT_EQ(director.getRunningScene()->getName(), "menu");
    driver.runFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"menu exit", "menu released", "run enter"}));
    EXPECT_EQ(director.getRunningScene(), run);
    EXPECT_EQ(timerFrames, 1);  // entered before the timers of that same step
}

TEST_F(DirectorFrames, ReleasePoolDrainsAtTheEndOfEveryStep) {
    Director& director = Director::getInstance();
    director.runWithScene(Scene::create());
    // The reference lets this node outlast the pool, while the loose one must not be touched after
    // the step.
    RefPtr<Node> kept = Node::create();
    Node* loose = Node::create();
    loose->setName("loose");
    EXPECT_TRUE(AutoreleasePool::current().contains(loose));
    const uint64_t frames = director.getTotalFrames();
    driver.runFrames(1);
    EXPECT_EQ(AutoreleasePool::current().size(), 0u);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    EXPECT_EQ(director.getTotalFrames(), frames + 1);
}

TEST_F(DirectorFrames, EveryStepAdvancesTheGameClock) {
    Director::getInstance().runWithScene(Scene::create());
    Clock::useVirtual(1000);
    driver.runFrames(60);
    // Sixty steps of 1/60 s add up to one second on top of 1000.
    EXPECT_EQ(Clock::now(), 1001);
    // The clock mode is set through static calls and would otherwise carry over into later tests.
    Clock::useWallClock();
}
