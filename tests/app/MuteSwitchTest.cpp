/*
 * Drives the mute key through a headless engine and checks that a toggle takes effect and is
 * stored at once, that a notice announces it, and that a session mute silences the program without
 * being stored. The fixture points the shared settings store at a file in its own temporary
 * directory, and launch() imitates a program start by resetting the engine and opening that file
 * again. Key presses enter through the driver; results are read from the audio engine, the scene
 * and the file. The director, audio engine, store and session mute outlive a test, so TearDown has
 * to put them back.
 */
#include <gtest/gtest.h>

#include "app/MuteSwitch.h"
#include "engine/audio/AudioEngine.h"
#include "engine/render/Label.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/TextTable.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/SettingsStore.h"
#include "platform/headless/HeadlessAudio.h"
#include "platform/headless/HeadlessDriver.h"
#include "profile/ProfileStore.h"
#include "tests/engine/StorageTestSupport.h"
#include "tests/support/GameAssets.h"

namespace {

class MuteSwitchTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Director::reset();
        eng::HeadlessAudio::getDefault().reset();
        eng::AudioEngine::setInstance(&eng::HeadlessAudio::getDefault());
        eng::SettingsStore::getInstance().open(storeFile);
    }
    void TearDown() override {
        MuteSwitch::setSessionMuted(false);
        eng::Director::reset();
        eng::HeadlessAudio::getDefault().reset();
        eng::AudioEngine::setInstance(nullptr);
        // The shared store would otherwise stay open on a file in this test's temporary directory.
        eng::SettingsStore::getInstance().open(eng::FileUtils::getInstance().getWritablePath() + "/" +
                                               eng::SettingsStore::kFileName);
    }
    /// A new launch: fresh engine state, the store read again from its file.
    void launch(bool sessionMuted) {
        eng::Director::reset();
        eng::HeadlessAudio::getDefault().reset();
        eng::SettingsStore::getInstance().open(storeFile);
        // Set before install(), so the session mute is already in place when the switch starts up.
        MuteSwitch::setSessionMuted(sessionMuted);
        MuteSwitch::install();
    }
    /// The mute as the file on disk holds it.
    bool savedMute() const {
        // A second store opened on the same file sees only what has been written out, not values
        // still held in the shared store's memory.
        eng::SettingsStore onDisk;
        onDisk.open(storeFile);
        return ProfileStore::loadMuted(onDisk);
    }
    bool muted() const { return eng::AudioEngine::getInstance().isMuted(); }
    // The release makes the next call count as a fresh press, and the frame lets the engine act on
    // the key before the caller looks at the result.
    void pressM() {
        driver.keyPress(eng::KeyCode::M);
        driver.keyRelease(eng::KeyCode::M);
        driver.runFrames(1);
    }

    testsupport::TempDir dir;
    std::string storeFile = dir.file("settings.xml");
    eng::HeadlessDriver driver;
};

TEST_F(MuteSwitchTest, MTogglesOnAnyScreenAndTheChoiceIsOnDiskAtOnce) {
    launch(false);
    EXPECT_FALSE(muted());  // a new profile plays sound
    pressM();               // no scene is running: the key is the program's, not a screen's
    EXPECT_TRUE(muted());
    EXPECT_TRUE(savedMute());
    // Only our own key is written: the game's saved keys are left as they were.
    eng::SettingsStore onDisk;
    onDisk.open(storeFile);
    EXPECT_FALSE(onDisk.hasKey(ProfileStore::kLsScore));
    EXPECT_FALSE(onDisk.hasKey(ProfileStore::kGoldenNumber));

    launch(false);
    EXPECT_TRUE(muted());  // remembered
    pressM();
    EXPECT_FALSE(muted());
    EXPECT_FALSE(savedMute());
}

TEST_F(MuteSwitchTest, EachToggleIsSaidOnScreenForAMoment) {
    ASSERT_TRUE(testsupport::useGameAssets(std::string(RUNNER_SOURCE_DIR) + "/assets", ""));
    launch(false);
    eng::Scene* scene = eng::Scene::create();
    eng::Director::getInstance().runWithScene(scene);
    driver.runFrames(1);
    const auto noticeText = [&]() -> std::string {
        eng::Node* notice = scene->getChildByTag(MuteSwitch::kNoticeTag);
        if (!notice || notice->getChildren().empty()) return "";
        return static_cast<eng::Label*>(notice->getChildren().front())->getString();
    };
    pressM();
    EXPECT_EQ(noticeText(), eng::text("mute.on"));
    pressM();  // the second notice replaces the first
    EXPECT_EQ(noticeText(), eng::text("mute.off"));
    int notices = 0;
    // Each comparison adds 0 or 1, so this counts the children carrying the notice's tag;
    // getChildByTag alone could not reveal a second one.
    for (eng::Node* child : scene->getChildren()) notices += child->getTag() == MuteSwitch::kNoticeTag;
    EXPECT_EQ(notices, 1);
    driver.runSeconds(3);
    EXPECT_EQ(scene->getChildByTag(MuteSwitch::kNoticeTag), nullptr);
}

TEST_F(MuteSwitchTest, ASessionMuteLeavesTheSavedChoiceAlone) {
    // Expected is saved OR session: a session mute can silence a program saved as audible, but a
    // session without one does not unmute a saved mute.
    const struct { bool saved; bool session; bool expected; } cases[] = {
        {false, false, false}, {false, true, true}, {true, false, true}, {true, true, true}};
    for (const auto& c : cases) {
        // launch() reopens the file after this, so the saved choice reaches the new session by way
        // of the disk.
        ProfileStore::saveMuted(eng::SettingsStore::getInstance(), c.saved);
        launch(c.session);
        EXPECT_EQ(muted(), c.expected) << "saved " << c.saved << " session " << c.session;
        EXPECT_EQ(savedMute(), c.saved);
    }
}

}  // namespace
