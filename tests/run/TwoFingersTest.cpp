// Two fingers on the run's buttons: each finger's release is judged by where that finger began.
// The jump and fly keys hold their buttons as two separate touches, as two fingers do.
#include "actors/BaseHero.h"
#include "tests/run/RunFixture.h"

TEST_F(RunFixture, EachFingerIsJudgedByItsOwnStartPoint) {
    startRun("flat");
    driver.runFrames(60);  // landed and running
    BaseHero* hero = run->getHero();
    ASSERT_EQ(hero->getCurrentState(), BaseHero::RUN);

    // Fly held, jump tapped by a second finger: lifting the fly finger still ends the flight.
    run->getHud()->set_tl(100);
    driver.keyPress(eng::KeyCode::F);
    driver.runFrames(10);
    ASSERT_EQ(hero->getCurrentState(), BaseHero::JUMP3);
    driver.keyPress(eng::KeyCode::Space);
    driver.runFrames(1);
    driver.keyRelease(eng::KeyCode::Space);
    driver.runFrames(1);
    EXPECT_NE(hero->getCurrentState(), BaseHero::JIANGLUO) << "the jump finger's release ended the jump";
    driver.keyRelease(eng::KeyCode::F);
    driver.runFrames(1);
    EXPECT_EQ(hero->getCurrentState(), BaseHero::JIANGLUO) << "the fly finger's release did not end the flight";

    driver.runFrames(120);  // back on the ground
    ASSERT_EQ(hero->getCurrentState(), BaseHero::RUN);

    // Jump held, fly pressed by a second finger: lifting the jump finger leaves the hero flying.
    run->getHud()->set_tl(100);
    driver.keyPress(eng::KeyCode::Space);
    driver.runFrames(1);
    driver.keyPress(eng::KeyCode::F);
    driver.runFrames(10);
    ASSERT_EQ(hero->getCurrentState(), BaseHero::JUMP3);
    driver.keyRelease(eng::KeyCode::Space);
    driver.runFrames(1);
    EXPECT_EQ(hero->getCurrentState(), BaseHero::JUMP3) << "the jump finger's release ended the flight";
    driver.keyRelease(eng::KeyCode::F);
    driver.runFrames(1);
    EXPECT_EQ(hero->getCurrentState(), BaseHero::JIANGLUO);
}
