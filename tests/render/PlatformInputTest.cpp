/*
 * Feeds SDL mouse, finger, key and controller events to SdlInput and checks which touches and key
 * codes reach listeners in a running scene. SdlInput::handle only queues its news; the listeners
 * hear of it when the driver runs the next frame, so each test handles events, steps and then
 * compares. Key bindings are a singleton that changes how keys and buttons translate, and tests
 * that alter them reset them. The exit confirmation tests check that the director is asked to end
 * only after a dialog host answers yes.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/HostDialog.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Director.h"
#include "engine/events/KeyBindings.h"
#include "platform/headless/HeadlessDialogHost.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/sdl/SdlControllerRumble.h"
#include "platform/sdl/SdlInput.h"

using namespace eng;

namespace {

/// A hidden 1600 × 960 window (twice the design size) on SDL's dummy video driver.
class SdlInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        // A failure here skips the test body, but TearDown still runs, which is why it checks the
        // window before destroying it.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window = SDL_CreateWindow("input", 0, 0, 1600, 960, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr);
        Director::reset();
        Scene* scene = Scene::create();
        Director::getInstance().runWithScene(scene);
        Node* target = Node::create();
        // The listeners are tied to this node, so it has to be part of the running scene for them
        // to be reached.
        scene->addChild(target);
        auto* touches = EventListenerTouchOneByOne::create();
        touches->onTouchBegan = [this](Touch* t, Event*) { seen.push_back("began " + where(t)); return true; };
        touches->onTouchMoved = [this](Touch* t, Event*) { seen.push_back("moved " + where(t)); };
        touches->onTouchEnded = [this](Touch* t, Event*) { seen.push_back("ended " + where(t)); };
        auto* keys = EventListenerKeyboard::create();
        keys->onKeyPressed = [this](KeyCode k, Event*) { pressed.push_back(k); };
        keys->onKeyReleased = [this](KeyCode k, Event*) { released.push_back(k); };
        EventDispatcher& events = Director::getInstance().getEventDispatcher();
        events.addEventListenerWithSceneGraphPriority(touches, target);
        events.addEventListenerWithSceneGraphPriority(keys, target);
        // One step with no input, so the scene is up before a test feeds its first event.
        driver.runFrames(1);
    }
    void TearDown() override {
        // Reset before the window goes: the listeners refer to this fixture and must not hear
        // anything during the rest of the teardown.
        Director::reset();
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // Writes a touch as id@x,y with the fractions cut off, so that whole sequences can be compared
    // as plain texts.
    static std::string where(Touch* t) {
        return std::to_string(t->getId()) + "@" + std::to_string(int(t->getLocation().x)) + "," +
               std::to_string(int(t->getLocation().y));
    }
    static SDL_Event mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        // SDL keeps motion and button data in different members of one union, so the type decides
        // which of them is filled.
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        return e;
    }
    // SDL gives finger positions as fractions of the window from 0 to 1, not in pixels as for the
    // mouse.
    static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    // Makes a press; a release is the same event with its type changed.
    static SDL_Event key(SDL_Keycode sym) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        return e;
    }

    SDL_Window* window = nullptr;
    HeadlessDriver driver;
    std::vector<std::string> seen;
    std::vector<KeyCode> pressed;
    std::vector<KeyCode> released;
};

// The window is twice the design size and SDL counts y downwards, so a click at (800, 240) becomes
// x 800 / 2 = 400 and y (960 − 240) / 2 = 360. A finger at (0.25, 0.75) becomes x 0.25 × 800 = 200
// and y (1 − 0.75) × 480 = 120. The mouse has touch id 0, and SDL's finger id 77 is renumbered to
// 1.
TEST_F(SdlInputTest, MouseAndFingersBecomeTouchesInDesignUnitsOnTheNextStep) {
    SdlInput input(window, Size(800, 480));
    input.handle(mouse(SDL_MOUSEBUTTONDOWN, 800, 240));
    input.handle(mouse(SDL_MOUSEMOTION, 1200, 720));
    input.handle(mouse(SDL_MOUSEBUTTONUP, 1200, 720));
    input.handle(mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID));  // SDL's copy of a finger
    // Handling alone tells the listeners nothing; that waits for the step.
    EXPECT_TRUE(seen.empty());
    driver.runFrames(1);
    input.handle(finger(SDL_FINGERDOWN, 77, 0.25f, 0.75f));
    input.handle(finger(SDL_FINGERUP, 77, 0.5f, 0.5f));
    driver.runFrames(1);
    const std::vector<std::string> expected = {"began 0@400,360", "moved 0@600,120", "ended 0@600,120",
                                               "began 1@200,120", "ended 1@400,240"};
    EXPECT_EQ(seen, expected);
}

TEST_F(SdlInputTest, EscapeAndTheAndroidBackKeyAreTheBackKey) {
    SdlInput input(window, Size(800, 480));
    for (SDL_Keycode k : {SDLK_ESCAPE, SDLK_AC_BACK, SDLK_SPACE, SDLK_a}) input.handle(key(k));
    driver.runFrames(1);
    // A key the game has no use for, such as A, still arrives, as KeyCode::Other.
    const std::vector<KeyCode> expected = {KeyCode::Back, KeyCode::Back, KeyCode::Space, KeyCode::Other};
    EXPECT_EQ(pressed, expected);
}

TEST_F(SdlInputTest, ThePlayersBindingsComeFirstButTheMenuKeysStayAndACaptureTakesOneKey) {
    KeyBindings& bindings = KeyBindings::getInstance();
    SdlInput input(window, Size(800, 480));
    const auto release = [](SDL_Keycode sym) {
        SDL_Event e = key(sym);
        e.type = SDL_KEYUP;
        return e;
    };
    // The jump on W: Space gives nothing now; nobody can take Escape away.
    ASSERT_TRUE(bindings.bind(KeyCode::Space, "W"));
    // The result is left unchecked on purpose of the rows below: what counts is that Escape still
    // arrives as Back.
    bindings.bind(KeyCode::F, "Escape");
    for (SDL_Keycode k : {SDLK_w, SDLK_SPACE, SDLK_ESCAPE, SDLK_UP}) input.handle(key(k));
    driver.runFrames(1);
    EXPECT_EQ(pressed, (std::vector<KeyCode>{KeyCode::Space, KeyCode::Other, KeyCode::Back, KeyCode::Up}));

    // A capture takes the next key's name, press and release, and nothing is pressed in the game.
    pressed.clear();
    released.clear();
    std::vector<std::string> names;
    bindings.capture([&](const std::string& name) { names.push_back(name); });
    input.handle(key(SDLK_q));
    // The release belongs to the captured key as well; if it came through, `released` would not be
    // empty at the end.
    input.handle(release(SDLK_q));
    driver.runFrames(1);
    // A capture ends with the key it took, so a second one has to be asked for. Giving up is
    // reported as an empty name.
    bindings.capture([&](const std::string& name) { names.push_back(name); });
    input.handle(key(SDLK_ESCAPE));  // a reserved key gives up the capture
    driver.runFrames(1);
    EXPECT_EQ(names, (std::vector<std::string>{"Q", ""}));
    EXPECT_TRUE(pressed.empty());
    EXPECT_TRUE(released.empty());
    // The bindings outlive the test, so W must not stay bound for the next one.
    bindings.reset();
}

/// A controller plugged in through SDL's virtual joystick, with every button SDL maps.
class VirtualController {
public:
    VirtualController() {
        // With labels off, SDL names the buttons by position, so A is the lower one on any layout.
        // Both hints are set before the subsystem starts.
        SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
        // SDL drops controller input while none of its windows has the focus; the test's is hidden.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        // On failure the joystick stays null, which ok() reports and unplug() tolerates.
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.userdata = this;
        // SDL takes a plain function pointer, so the lambda captures nothing and gets the object
        // back through `userdata`. SDL keeps that address, so the object must stay in place while
        // attached. Returning 0 means success.
        desc.Rumble = [](void* self, Uint16 low, Uint16 high) {
            static_cast<VirtualController*>(self)->rumbles.emplace_back(low, high);
            return 0;
        };
        index_ = SDL_JoystickAttachVirtualEx(&desc);
        if (index_ >= 0) joystick_ = SDL_JoystickOpen(index_);
    }
    ~VirtualController() {
        // Closed and detached while the subsystem is still running.
        unplug();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    bool ok() const { return joystick_ != nullptr; }
    void set(SDL_GameControllerButton button, bool down) {
        SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
        // The new state turns into an event only on an update. Without one after each change, a
        // press followed at once by a release would leave no trace.
        SDL_JoystickUpdate();
    }
    void unplug() {
        // Makes a second call harmless: a test may pull the controller out itself, and the
        // destructor calls this again.
        if (!joystick_) return;
        SDL_JoystickClose(joystick_);
        SDL_JoystickDetachVirtual(index_);
        joystick_ = nullptr;
    }
    /// Hands SDL's pending events to `input`.
    static void deliver(SdlInput& input) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) input.handle(e);
    }

    std::vector<std::pair<Uint16, Uint16>> rumbles;  // each the motors were told, low and high

private:
    int index_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};

TEST_F(SdlInputTest, AControllerPluggedInPressesTheGamesButtonsAndIsReleasedWhenPulledOut) {
    SdlInput input(window, Size(800, 480));
    VirtualController pad;
    ASSERT_TRUE(pad.ok()) << SDL_GetError();
    // Plugging in is itself an event, so SdlInput knows of the controller only once the queue has
    // been handed over.
    VirtualController::deliver(input);
    EXPECT_EQ(input.controllerCount(), 1u);

    // The controller's Back gives the same code as Escape on the keyboard, not one of the Pad
    // codes.
    const std::pair<SDL_GameControllerButton, KeyCode> buttons[] = {
        {SDL_CONTROLLER_BUTTON_A, KeyCode::PadSouth},          {SDL_CONTROLLER_BUTTON_B, KeyCode::PadEast},
        {SDL_CONTROLLER_BUTTON_X, KeyCode::PadWest},           {SDL_CONTROLLER_BUTTON_Y, KeyCode::PadNorth},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, KeyCode::PadUp},       {SDL_CONTROLLER_BUTTON_DPAD_DOWN, KeyCode::PadDown},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, KeyCode::PadLeft},   {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, KeyCode::PadRight},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, KeyCode::PadLeftShoulder},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, KeyCode::PadRightShoulder},
        {SDL_CONTROLLER_BUTTON_START, KeyCode::PadStart},      {SDL_CONTROLLER_BUTTON_BACK, KeyCode::Back},
    };
    std::vector<KeyCode> expected;
    for (const auto& [button, key] : buttons) {
        // Press and release are queued for all the buttons and arrive in a single step, so this
        // also checks that none is merged or reordered.
        pad.set(button, true);
        pad.set(button, false);
        expected.push_back(key);
    }
    VirtualController::deliver(input);
    driver.runFrames(1);
    EXPECT_EQ(pressed, expected);
    EXPECT_EQ(released, expected);

    // Pulled out with the fly button held: the hero must not fly on for ever.
    pressed.clear();
    released.clear();
    pad.set(SDL_CONTROLLER_BUTTON_B, true);
    VirtualController::deliver(input);
    // No button-up is sent by the test. The held button still has to be released, and exactly
    // once.
    pad.unplug();
    VirtualController::deliver(input);
    driver.runFrames(1);
    EXPECT_EQ(input.controllerCount(), 0u);
    EXPECT_EQ(pressed, std::vector<KeyCode>{KeyCode::PadEast});
    EXPECT_EQ(released, std::vector<KeyCode>{KeyCode::PadEast});
}

TEST(ExitConfirmation, HeadlessIsLoggedAndAnsweredStay) {
    Director::reset();
    std::vector<std::string> lines;
    setLogSink([&](const std::string& l) { lines.push_back(l); });
    showExitConfirmation({"提示", "确定要退出游戏吗?", "确定", "取消", {}});
    // The sink refers to `lines`, so it is removed before that vector goes away.
    setLogSink({});
    EXPECT_FALSE(Director::getInstance().isEndRequested());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("确定要退出游戏吗?"), std::string::npos);
}

TEST(ExitConfirmation, ConfirmingEndsTheDirectorWhenTheAnswerComes) {
    struct Later final : DialogHost {
        // Stores the answer function and returns at once, as a dialog that is still open would.
        // The test then plays the player by calling it.
        void ask(const Question&, Answer a) override { answer = std::move(a); }
        Answer answer;
    };
    Director::reset();
    auto host = std::make_shared<Later>();
    Platform::setDialogHost(host);
    showExitConfirmation({"t", "m", "y", "n", {}});
    EXPECT_FALSE(Director::getInstance().isEndRequested());  // asking returned before any answer
    ASSERT_TRUE(host->answer);
    host->answer(true);
    EXPECT_TRUE(Director::getInstance().isEndRequested());
    // The dialog host is global, so a headless one goes back in. The reset after it clears the
    // request to end that the next test would otherwise start with.
    Platform::setDialogHost(std::make_shared<HeadlessDialogHost>());
    Director::reset();
}

}  // namespace

TEST_F(SdlInputTest, AControllersBindingsComeFirstButBackStartAndTheDpadsDownStayAndACaptureTakesOneButton) {
    KeyBindings& bindings = KeyBindings::getInstance();
    SdlInput input(window, Size(800, 480));
    VirtualController pad;
    ASSERT_TRUE(pad.ok()) << SDL_GetError();
    VirtualController::deliver(input);
    // A full press and release, each with its own update, so both reach the queue.
    const auto tap = [&](SDL_GameControllerButton button) {
        pad.set(button, true);
        pad.set(button, false);
    };
    // The jump on Y: A gives nothing now; nobody can take Start, Back or the D-pad's down away.
    ASSERT_TRUE(bindings.bind(KeyCode::PadSouth, "y"));
    bindings.bind(KeyCode::PadWest, "start");
    bindings.bind(KeyCode::PadEast, "dpdown");
    for (SDL_GameControllerButton b : {SDL_CONTROLLER_BUTTON_Y, SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_START,
                                       SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_BACK}) {
        tap(b);
    }
    VirtualController::deliver(input);
    driver.runFrames(1);
    // Five taps but four presses: Y arrives as PadSouth, while A, having lost its action, gives
    // nothing at all. That differs from a displaced key of the keyboard, which arrives as
    // KeyCode::Other.
    EXPECT_EQ(pressed, (std::vector<KeyCode>{KeyCode::PadSouth, KeyCode::PadStart, KeyCode::PadDown, KeyCode::Back}));
    bindings.reset();

    // A capture for a button takes the next button's name, press and release, and nothing is
    // pressed in the game; Back gives it up, and so does a key of the keyboard.
    pressed.clear();
    released.clear();
    std::vector<std::string> names;
    // Captures one controller button. It is called anew before each attempt, as a capture ends
    // with its first answer.
    const auto wait = [&] { bindings.capture([&](const std::string& name) { names.push_back(name); }, KeyBindings::Device::Controller); };
    wait();
    tap(SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    VirtualController::deliver(input);
    driver.runFrames(1);
    wait();
    tap(SDL_CONTROLLER_BUTTON_BACK);
    VirtualController::deliver(input);
    driver.runFrames(1);
    wait();
    // The key only gives up the capture; it must not reach the game as a press either, which the
    // empty `pressed` below shows.
    input.handle(key(SDLK_q));
    driver.runFrames(1);
    EXPECT_EQ(names, (std::vector<std::string>{"leftshoulder", "", ""}));
    EXPECT_TRUE(pressed.empty());
    EXPECT_TRUE(released.empty());
}

TEST_F(SdlInputTest, TheControllerInUseRumblesForTheGame) {
    SdlInput input(window, Size(800, 480));
    // Made before any controller exists, so available() has to follow what `input` knows at the
    // time of the call.
    SdlControllerRumble rumble(input);
    EXPECT_FALSE(rumble.available());  // no controller yet
    VirtualController pad;
    ASSERT_TRUE(pad.ok()) << SDL_GetError();
    VirtualController::deliver(input);
    ASSERT_TRUE(rumble.available());
    rumble.vibrate(0.04f);
    // The request has come back through the virtual controller's callback. The check must stop the
    // test on an empty list, as front() needs an element.
    ASSERT_FALSE(pad.rumbles.empty());
    // Both motors have to run: `first` is the low-frequency one and `second` the high-frequency
    // one.
    EXPECT_GT(pad.rumbles.front().first, 0);
    EXPECT_GT(pad.rumbles.front().second, 0);
}
