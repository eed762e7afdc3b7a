// The options screen over a real main menu, driven headless: every control changes what it
// names and is kept after a restart; the sliders move the mixer's levels; keys are rebound;
// the profile goes out to a file and comes back. With RUNNER_SCREENSHOT_DIR set, the screen is
// also written there as PNG in each language, at the window's size and a phone's.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "app/Language.h"
#include "app/PlayerOptions.h"
#include "app/ProfileTransfer.h"
#include "engine/audio/AudioEngine.h"
#include "engine/events/KeyBindings.h"
#include "engine/platform/Platform.h"
#include "engine/storage/TextTable.h"
#include "engine/ui/CaptionButton.h"
#include "engine/ui/ControlSlider.h"
#include "platform/headless/HeadlessAudio.h"
#include "platform/posix/FileProfileTransfer.h"
#include "platform/sdl/OffscreenCanvas.h"
#include "tests/menu/MenuFixture.h"
#include "tests/support/RecordingVibrator.h"
#include "ui/menu/OptionsLayer.h"

namespace {

/// A window that can go fullscreen, as the desktop's does, without a window.
class FakeWindow final : public eng::WindowControls {
public:
    bool canGoFullscreen() const override { return true; }
    bool isFullscreen() const override { return fullscreen; }
    void setFullscreen(bool on) override { fullscreen = on; }
    // Public, so that a test can change the window behind the game's back, without a call to
    // setFullscreen().
    bool fullscreen = false;
};

// Each test starts with the options screen already open over the main menu, on a profile of 500
// coins. The audio engine, window, vibrator, profile transfer and key bindings are reached through
// globals, so what SetUp() puts in, TearDown() has to take out again for the tests that follow.
class OptionsScreenTest : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        // The headless mixer is one shared object, so levels left by an earlier test are dropped
        // before it is put to use.
        eng::HeadlessAudio::getDefault().reset();
        eng::AudioEngine::setInstance(&eng::HeadlessAudio::getDefault());
        eng::Platform::setWindowControls(window);
        eng::Platform::setVibrator(std::make_shared<RecordingVibrator>());
        // Exports and imports go through the test's own data folder, which is where the profile
        // tests look for the file.
        eng::Platform::setProfileTransfer(std::make_shared<eng::FileProfileTransfer>(dataDir.path.string()));
        eng::KeyBindings::getInstance().setRemappable(true);
        // The import tests compare with this 500, both in memory and on disk.
        saveKeys({{"goldenNumber", 500}});
        // Comes last: the screen is built when the services, the remappable keys and the coins are
        // already in place.
        openMenuWithOptions();
    }
    void TearDown() override {
        eng::KeyBindings::getInstance().reset();
        eng::KeyBindings::getInstance().setRemappable(false);
        eng::Platform::setProfileTransfer(nullptr);
        eng::Platform::setVibrator(nullptr);
        eng::Platform::setWindowControls(nullptr);
        eng::AudioEngine::setInstance(nullptr);
        // The language test and the screenshots leave another language applied.
        Language::apply(Language::kDefault);
        MenuFixture::TearDown();
    }

    // A failed ASSERT leaves only this helper, not the test that called it. On success options
    // points into the newly opened menu.
    void openMenuWithOptions() {
        openMenu();
        tapNode(button(MainScene::kOptionsTag));
        options = menu->getOptions();
        ASSERT_NE(options, nullptr);
        ASSERT_TRUE(options->isOpen());
    }
    /// As a new start reads it: the store from its file, the options applied, a new menu.
    void restart() {
        // The old scene goes first. Sliders and buttons fetched before a restart belong to the old
        // screen, so tests ask options for them again afterwards.
        eng::Director::reset();
        eng::SettingsStore::getInstance().open(dataDir.file("settings.xml"));
        // Bindings held in memory are dropped, so those seen after the restart can only come from
        // the saved options.
        eng::KeyBindings::getInstance().reset();
        PlayerOptions::install();
        // The fake window outlives the restart, so the saved option is put on it by hand, as a
        // start would do for a new window.
        window->fullscreen = PlayerOptions::fullscreen(eng::SettingsStore::getInstance());
        openMenuWithOptions();
    }
    std::string caption(int tag) const {
        // A missing button gives a text that matches no caption, so the test fails on a comparison
        // instead of following a null pointer.
        eng::CaptionButton* b = options->button(tag);
        return b ? b->getCaption() : "<missing>";
    }
    void press(int tag) { tapNode(options->button(tag)); }
    // Fractions run along the slider's width, 0 at the left end and 1 at the right, at half its
    // height. On a slider 200 wide, 1.0 to 0.25 goes from x 200 to x 50, before conversion to
    // world coordinates. The fixture's own drag() takes a start and a distance, hence the
    // subtraction, and it is hidden by this one, hence the qualified call.
    void drag(eng::ControlSlider* slider, float fromFraction, float toFraction) {
        const float w = slider->getContentSize().width;
        const eng::Vec2 from = slider->convertToWorldSpace(eng::Vec2(w * fromFraction, slider->getContentSize().height / 2));
        const eng::Vec2 to = slider->convertToWorldSpace(eng::Vec2(w * toFraction, slider->getContentSize().height / 2));
        MenuFixture::drag(from, to - from);
    }
    void shoot(const std::string& name, int width, int height) {
        // A canvas of its own for each call lets the same running scene be drawn at several sizes.
        // A picture is named by language and name, such as en_options_phone.png, so two sizes need
        // two names.
        eng::OffscreenCanvas canvas(width, height);
        ASSERT_TRUE(canvas.isValid());
        canvas.renderRunningScene();
        if (const char* dir = std::getenv("RUNNER_SCREENSHOT_DIR")) {
            EXPECT_TRUE(canvas.savePng(std::string(dir) + "/" + Language::current() + "_" + name + ".png"));
        }
    }
    static eng::SettingsStore& store() { return eng::SettingsStore::getInstance(); }

    // Shared with the platform, so a test sees what the game does to the window and can change it
    // itself.
    std::shared_ptr<FakeWindow> window = std::make_shared<FakeWindow>();
    OptionsLayer* options = nullptr;
};

TEST_F(OptionsScreenTest, EverySwitchChangesWhatItNamesAndIsKeptAfterARestart) {
    // Each check must be false on a fresh profile and true after one press. Vibration is on to
    // begin with, so its check is negated: true means the player has turned it off.
    const struct {
        int tag;
        std::function<bool()> on;  // what the switch names, as the game holds it
    } switches[] = {
        {OptionsLayer::kFitTag, [] { return eng::Platform::windowControls().fit() == eng::FitMode::Letterbox; }},
        {OptionsLayer::kFullscreenTag, [] { return eng::Platform::windowControls().isFullscreen(); }},
        {OptionsLayer::kVibrationTag, [] { return !PlayerOptions::vibration(eng::SettingsStore::getInstance()); }},
        {OptionsLayer::kReducedMotionTag, [] { return PlayerOptions::reducedMotionNow(); }},
    };
    for (const auto& s : switches) {
        SCOPED_TRACE(s.tag);
        const std::string before = caption(s.tag);
        ASSERT_FALSE(s.on());
        press(s.tag);
        EXPECT_TRUE(s.on());
        EXPECT_NE(caption(s.tag), before);
        // The caption after the press is what the rebuilt screen has to show again after the
        // restart.
        const std::string after = caption(s.tag);
        if (s.tag == OptionsLayer::kFitTag) eng::Platform::windowControls().setFit(eng::FitMode::Exact);  // a new window
        restart();
        // restart() does not put the saved fit on the window, so this switch takes a path of its
        // own: the stored name is checked first, then the fit is set by hand.
        if (s.tag == OptionsLayer::kFitTag) {
            // The window's fit is read from the profile at start (the command line does it).
            EXPECT_EQ(PlayerOptions::fitNamed(store().getStringForKey(PlayerOptions::kFit)), eng::FitMode::Letterbox);
            eng::Platform::windowControls().setFit(eng::FitMode::Letterbox);
            // restart() opened the screen while the fit was still Exact; it is opened again so
            // that the caption can follow the fit just set.
            options->open();
        }
        EXPECT_TRUE(s.on());
        EXPECT_EQ(caption(s.tag), after);
        press(s.tag);  // and back
        // All the switches share one profile, and this press puts the option back before the next
        // one is tried.
        EXPECT_FALSE(s.on());
    }
}

TEST_F(OptionsScreenTest, TheWholeScreenSwitchedByTheWindowsKeysIsKeptAsTheRowKeepsIt) {
    // SetUp() opens the menu without installing the options, so they are installed here before the
    // window reports its first switch.
    PlayerOptions::install();
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "into the whole screen" : "back to the window");
        window->fullscreen = on;  // what F11 or Alt+Enter did to the window
        window->playerSwitchedFullscreen(on);
        // The window is put in the opposite state, so the right one can only come from the saved
        // option. With on true, the window stands at false until restart() reads true from the
        // store.
        window->fullscreen = !on;
        restart();
        EXPECT_EQ(window->fullscreen, on);
    }
}

TEST_F(OptionsScreenTest, TheSlidersMoveTheMixerAsTheyGoAndTheLevelsAreKept) {
    eng::HeadlessAudio& audio = eng::HeadlessAudio::getDefault();
    ASSERT_NE(options->musicSlider(), nullptr);
    // Drags are checked within 0.02, as the level depends on where the touch lands; the step
    // button below is held to 0.001.
    drag(options->musicSlider(), 1.0f, 0.25f);
    EXPECT_NEAR(audio.getMusicVolume(), 0.25f, 0.02f);
    drag(options->effectsSlider(), 1.0f, 0.5f);
    EXPECT_NEAR(audio.getEffectsVolume(), 0.5f, 0.02f);
    press(OptionsLayer::kMusicUpTag);  // 25 → 30: onto the step's grid
    EXPECT_NEAR(audio.getMusicVolume(), 0.3f, 0.001f);
    // At five a press, as the music went, about ten presses bring 50 down to 0. The rest check
    // that the level stops there and does not go below.
    for (int i = 0; i < 12; ++i) press(OptionsLayer::kEffectsDownTag);
    EXPECT_EQ(audio.getEffectsVolume(), 0.0f);
    // The drag starts at the left end because the presses have just taken the level to 0.
    drag(options->effectsSlider(), 0.0f, 0.6f);
    press(OptionsLayer::kBackTag);  // a drag is kept when the screen closes
    EXPECT_FALSE(options->isOpen());
    EXPECT_TRUE(menu->isTouchOpen());

    // Clears the mixer, so the levels found after the restart must have been set again from the
    // profile.
    audio.reset();
    restart();
    EXPECT_NEAR(audio.getMusicVolume(), 0.3f, 0.001f);
    EXPECT_NEAR(audio.getEffectsVolume(), 0.6f, 0.02f);
    // The slider counts in hundredths of the mixer's level: 0.3 there is 30 here.
    EXPECT_NEAR(options->musicSlider()->getValue(), 30.0f, 0.5f);
}

// Both devices go through the same steps: capture, rebind, restart, a capture given up, reset, and
// a restart again.
TEST_F(OptionsScreenTest, AKeyOrAControllerButtonIsReboundByTheNextOneAndResetKeepsTheDefaults) {
    using Device = eng::KeyBindings::Device;
    eng::KeyBindings& bindings = eng::KeyBindings::getInstance();
    // given is the name the device delivers and after is the caption made from it, so the
    // controller's y shows as Y. key is the game key that the new input must stand for once it is
    // bound.
    const struct {
        Device device;
        int jump;  // the first row's tag: the jump
        const char *before, *prompt, *given, *after;
        eng::KeyCode key;
    } cases[] = {
        {Device::Keyboard, OptionsLayer::kFirstKeyTag, "Space", "options.press_key", "W", "W", eng::KeyCode::Space},
        {Device::Controller, OptionsLayer::kFirstPadTag, "A", "options.press_button", "y", "Y", eng::KeyCode::PadSouth},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        EXPECT_EQ(caption(c.jump), c.before);
        press(c.jump);
        EXPECT_TRUE(bindings.isCapturing());
        EXPECT_EQ(bindings.captureDevice(), c.device);
        EXPECT_EQ(options->statusLine(), eng::text(c.prompt));
        const std::string given = c.given;
        // Queued rather than called, so the captured name arrives inside the frame run next, as
        // real input would. The lambda holds its own copy of the name.
        eng::Director::getInstance().queueInput([given] { eng::KeyBindings::getInstance().deliverCaptured(given); });
        driver.runFrames(1);
        EXPECT_EQ(caption(c.jump), c.after);
        // The caption alone could change without effect; this asks the bindings what the new input
        // now does on that device.
        EXPECT_EQ(bindings.keyFor(c.given, c.device), c.key);

        restart();
        EXPECT_EQ(caption(c.jump), c.after);
        // A second capture is opened and then given up: the row must still show the binding made
        // before.
        press(c.jump);
        // Escape, or a controller's Back
        eng::Director::getInstance().queueInput([] { eng::KeyBindings::getInstance().deliverCaptured(""); });
        driver.runFrames(1);
        EXPECT_EQ(caption(c.jump), c.after);
        press(OptionsLayer::kResetKeysTag);
        EXPECT_EQ(caption(c.jump), c.before);
        // The reset has to reach the saved options too, or this restart would bring the W or Y
        // back.
        restart();
        EXPECT_EQ(caption(c.jump), c.before);
    }
    // Start stays the pause: its button shows it and takes no press.
    const int pause = OptionsLayer::kFirstPadTag + 6;
    // The controller rows' tags count up from the first one, so an offset of 6 is the seventh row.
    EXPECT_EQ(caption(pause), "Start");
    press(pause);
    EXPECT_FALSE(bindings.isCapturing());
}

// Over the bare menu the same key leads to the quit question. With the options open it may close
// only them: the menu gets its touches back and no end is requested.
TEST_F(OptionsScreenTest, TheBackKeyClosesTheScreenBeforeAnythingElse) {
    driver.keyPress(eng::KeyCode::Back);
    driver.keyRelease(eng::KeyCode::Back);
    driver.runFrames(1);
    EXPECT_FALSE(options->isOpen());
    EXPECT_TRUE(menu->isTouchOpen());
    EXPECT_FALSE(eng::Director::getInstance().isEndRequested());
}

TEST_F(OptionsScreenTest, TheLanguageSwitchBuildsTheScreensAgainInTheOtherLanguageAndIsKept) {
    ASSERT_EQ(caption(OptionsLayer::kLanguageTag), "中文");
    press(OptionsLayer::kLanguageTag);
    // Gives the change of scene time to happen. From here on menu and options belong to the
    // screens that were replaced, so menu is only compared as a pointer below and never followed.
    driver.runFrames(2);
    EXPECT_EQ(Language::current(), "en");
    EXPECT_EQ(store().getStringForKey(Language::kSettingKey), "en");
    EXPECT_EQ(eng::Platform::windowControls().title(), "Runner");
    // The loading screen comes next, as at a start, and reads the English pictures.
    EXPECT_NE(eng::Director::getInstance().getRunningScene()->getChildren().front(), menu);
    EXPECT_EQ(eng::FileUtils::getInstance().fullPathForFilename("gamelayer/pause/pause.png"),
              std::string(RUNNER_SOURCE_DIR) + "/assets/en/gamelayer/pause/pause.png");
    // A second store opened on the same file shows that the choice is on disk and not only in the
    // running game's memory.
    eng::SettingsStore reopened;
    reopened.open(dataDir.file("settings.xml"));
    EXPECT_EQ(Language::choose(std::nullopt, reopened, "zh"), "en");  // beats the system's afterwards
}

TEST_F(OptionsScreenTest, TheProfileGoesOutToAFileAndComesBackWholeKeepingTheOneItReplaces) {
    press(OptionsLayer::kExportTag);
    const std::string exported = dataDir.file(eng::FileProfileTransfer::kFileName);
    ASSERT_TRUE(std::filesystem::is_regular_file(exported));
    EXPECT_NE(options->statusLine().find(exported), std::string::npos);  // the line says where

    // Memory and file both move away from the exported 500, so finding 500 again in each proves
    // that the import replaced both.
    user().goldenNumber = 7;
    GameGlobal::getInstance()->saveProfile();
    press(OptionsLayer::kImportTag);
    driver.runFrames(2);
    EXPECT_EQ(user().goldenNumber, 500);  // read again at once
    EXPECT_EQ(savedInt(ProfileStore::kGoldenNumber), 500);
    int kept = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dataDir.path)) {
        // rfind() with position 0 can match only at the start of the name, so this skips files
        // without the prefix. The rest of the name is left open.
        if (entry.path().filename().string().rfind("settings.xml.before-import-", 0) != 0) continue;
        eng::SettingsStore before;
        before.open(entry.path().string());
        // The file set aside holds the 7 coins from just before the import, not the 500 that came
        // in.
        EXPECT_EQ(before.getIntegerForKey(ProfileStore::kGoldenNumber), 7);
        ++kept;
    }
    EXPECT_EQ(kept, 1);
}

TEST_F(OptionsScreenTest, AProfileThatIsNotSoundIsRefusedAndNothingChanges) {
    const std::string incoming = dataDir.file(eng::FileProfileTransfer::kFileName);
    const auto offer = [&](const std::string& text) {
        // Truncates, so nothing of a longer earlier case stays behind. The temporary stream closes
        // at the end of the statement, and the file is complete before the import button is
        // pressed.
        std::ofstream(incoming, std::ios::binary | std::ios::trunc) << text;
    };
    // A sound beginning, so that the cases built on it are refused for their entry and not for the
    // document around it.
    const std::string head = "<?xml version=\"1.0\"?><settings>";
    const std::string cases[] = {
        "",                                                                     // nothing
        "not xml",
        "<other/>",                                                             // not a settings file
        head + "<entry key=\"goldenNumber\">lots</entry></settings>",    // a count that is no number
        head + "<entry key=\"goldenNumber\">-5</entry></settings>",
        head + "<entry key=\"selectedPet_id\">14</entry></settings>",   // no such pet
        head + "<entry key=\"runner.language\">../en</entry></settings>",
        head + "<entry key=\"runner.musicVolume\">101</entry></settings>",
        head + "<entry key=\"isGet_lb\">maybe</entry></settings>",
        head + "<entry key=\"somebodyElses\">1</entry></settings>",      // not a key of ours
        std::string(eng::ProfileTransfer::kMaxDocumentBytes + 1, ' '),
    };
    for (const std::string& text : cases) {
        // Cut to 80 characters to keep the oversized document out of the test's output.
        SCOPED_TRACE(text.substr(0, 80));
        offer(text);
        press(OptionsLayer::kImportTag);
        EXPECT_EQ(options->statusLine(), eng::text("options.import_failed"));
        EXPECT_EQ(user().goldenNumber, 500);
        EXPECT_EQ(savedInt(ProfileStore::kGoldenNumber), 500);
    }
    std::filesystem::remove(incoming);
    press(OptionsLayer::kImportTag);  // no file at all
    EXPECT_EQ(options->statusLine(), eng::text("options.import_failed"));
    for (const auto& entry : std::filesystem::directory_iterator(dataDir.path)) {
        // A refused import must not set the current profile aside either. rfind() gives 0 only for
        // a name that starts with the prefix.
        EXPECT_NE(entry.path().filename().string().rfind("settings.xml.before-import-", 0), 0u) << entry.path();
    }
    // The same way in, a sound one is taken.
    offer(head + "<entry key=\"isGet_lb\">true</entry><entry key=\"goldenNumber\">42</entry>" +
          "<entry key=\"runner.later\">x</entry></settings>");
    // The unknown key under "runner." does not stop the import, whereas somebodyElses above did.
    // The 42 coins show that the document was taken.
    press(OptionsLayer::kImportTag);
    EXPECT_EQ(user().goldenNumber, 42);
}

class OptionsScreenshotTest : public OptionsScreenTest, public ::testing::WithParamInterface<const char*> {
protected:
    // The language comes first and the cached frames are dropped before the menu is built. Frames
    // are cached by name, so the other language's pictures would otherwise be drawn.
    void SetUp() override {
        Language::apply(GetParam());
        eng::SpriteFrameCache::getInstance().removeSpriteFrames();
        OptionsScreenTest::SetUp();
    }
    void TearDown() override {
        OptionsScreenTest::TearDown();
        // The base has gone back to the default language by now; frames of this test's language
        // must not stay for the next test.
        eng::SpriteFrameCache::getInstance().removeSpriteFrames();
    }
};

TEST_P(OptionsScreenshotTest, TheScreenIsDrawnOverTheMenuAtTheWindowsSizeAndAPhones) {
    driver.runFrames(2);
    // Both pictures come from one scene with no frames run in between, so they differ only in
    // size.
    shoot("options", 800, 480);
    shoot("options_phone", 640, 360);
    // The words are the language's own.
    EXPECT_EQ(caption(OptionsLayer::kBackTag), eng::text("options.back"));
}

INSTANTIATE_TEST_SUITE_P(Languages, OptionsScreenshotTest, ::testing::Values("zh", "en"));

}  // namespace
