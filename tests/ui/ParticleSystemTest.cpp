/*
 * Loads particle systems from property lists and checks their settings, life cycle, repeatability
 * and failure handling. Each test adds a system to the stage, advances time through the driver,
 * and then reads the particle count, the active flag or the drawn pixels. Counts and times are
 * compared as ranges where the particles' random lifetimes make exact numbers unsuitable.
 */
#include "engine/render/ParticleSystem.h"

#include "tests/ui/UiTestSupport.h"

namespace {

using eng::ParticleSystemQuad;
using eng::Vec2;

class ParticleSystemTest : public uitest::UiStageTest {
protected:
    // Gives back null, with nothing added to the scene, when the list can't be loaded; callers
    // assert on the result before using it.
    ParticleSystemQuad* addSystem(const char* file, Vec2 at) {
        ParticleSystemQuad* system = ParticleSystemQuad::create(file);
        if (system) {
            system->setPosition(at);
            scene->addChild(system);
        }
        return system;
    }
};

TEST_F(ParticleSystemTest, ParticlesAreEmittedAndDrawnAroundTheEmitter) {
    ParticleSystemQuad* system = addSystem("sparks.plist", Vec2(400, 200));
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getTotalParticles(), 50);
    EXPECT_FLOAT_EQ(system->getEmissionRate(), 50.0f);
    EXPECT_EQ(system->getBlendMode(), eng::BlendMode::Additive);
    ASSERT_NE(system->getTexture(), nullptr);

    driver.runFrames(30);
    // At 60 frames a second, 30 frames at 50 particles a second give about 25, well inside both
    // bounds. The upper one is the system's particle limit.
    EXPECT_GE(system->getParticleCount(), 10u);
    EXPECT_LE(system->getParticleCount(), 50u);

    eng::OffscreenCanvas canvas;
    canvas.render(scene);
    int lit = 0;
    // Samples every second pixel in a 100-wide column reaching from just below the emitter to 100
    // above it. The added 0.5 aims at pixel centres.
    for (int y = 190; y < 300; y += 2) {
        for (int x = 350; x < 450; x += 2) {
            const eng::Color4B c = canvas.pixelAt(Vec2(x + 0.5f, y + 0.5f));
            if (c.r > 40) ++lit;
        }
    }
    EXPECT_GT(lit, 20) << "particles rise from the emitter";
    EXPECT_FALSE(uitest::sameColour(canvas.pixelAt(Vec2(400, 100)), eng::Color4B{255, 0, 0, 255}));
}

TEST_F(ParticleSystemTest, StoppingLetsTheLiveParticlesDieAndResetStartsAgain) {
    ParticleSystemQuad* system = addSystem("sparks.plist", Vec2(400, 200));
    ASSERT_NE(system, nullptr);
    driver.runSeconds(1.0f);
    system->stopSystem();
    EXPECT_FALSE(system->isActive());
    // Stopping ends emission only, so the particles alive now are the starting point for the
    // comparison below.
    const size_t before = system->getParticleCount();
    driver.runSeconds(0.4f);  // the first ones have lived 0.8 to 1.2 s
    EXPECT_LT(system->getParticleCount(), before);
    // That makes 1.7 seconds since the stop, longer than the longest life of 1.2, so even the last
    // particle emitted has died.
    driver.runSeconds(1.3f);
    EXPECT_EQ(system->getParticleCount(), 0u);

    system->resetSystem();
    EXPECT_TRUE(system->isActive());
    driver.runFrames(10);
    EXPECT_GT(system->getParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameParticles) {
    ParticleSystemQuad* a = addSystem("sparks.plist", Vec2(200, 200));
    ParticleSystemQuad* b = addSystem("sparks.plist", Vec2(200, 200));
    ASSERT_TRUE(a && b);
    // Both seeds are set before the first frame, so the two systems draw the same random sequence
    // from their first particle on.
    a->setRandomSeed(7);
    b->setRandomSeed(7);
    driver.runFrames(20);
    // The loop indexes both particle arrays with one counter, so unequal counts must end the test
    // here.
    ASSERT_EQ(a->getParticleCount(), b->getParticleCount());
    for (size_t i = 0; i < a->getParticleCount(); ++i) {
        EXPECT_EQ(a->getParticles()[i].pos, b->getParticles()[i].pos);
        EXPECT_EQ(a->getParticles()[i].size, b->getParticles()[i].size);
    }
}

TEST_F(ParticleSystemTest, EmbeddedTextureAndAFiniteDuration) {
    ParticleSystemQuad* system = addSystem("sparks_embedded.plist", Vec2(100, 100));
    ASSERT_NE(system, nullptr);
    ASSERT_NE(system->getTexture(), nullptr);
    EXPECT_EQ(system->getTexture()->getPixelsWide(), 8);
    EXPECT_EQ(system->getBlendMode(), eng::BlendMode::Alpha);
    driver.runSeconds(0.4f);
    // Active at 0.4 seconds and inactive at 0.6 brackets the list's duration without depending on
    // the exact frame in which emission ends.
    EXPECT_TRUE(system->isActive());
    driver.runSeconds(0.2f);
    EXPECT_FALSE(system->isActive());
    EXPECT_TRUE(logLines.empty());
}

TEST_F(ParticleSystemTest, UnreadableListsGiveNoSystemAndOneLogLine) {
    // Three ways to fail: a damaged list, a file that isn't there, and a file that exists but
    // holds a picture.
    for (const char* file : {"broken.plist", "nowhere.plist", "dot.png"}) {
        SCOPED_TRACE(file);
        logLines.clear();
        EXPECT_EQ(ParticleSystemQuad::create(file), nullptr);
        EXPECT_EQ(logLines.size(), 1u);
        if (!logLines.empty()) {
            EXPECT_NE(logLines[0].find(file), std::string::npos);
        }
    }
}

}  // namespace
