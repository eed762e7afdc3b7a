/*
 * Runs the SDL window loop on the dummy video driver with small applications that queue window,
 * key and quit events while they launch. The loop takes those events in order and answers with
 * background, foreground and fullscreen callbacks, which the applications record for the checks
 * after runSdlWindow returns. A frame limit ends a run even if its quit event is not acted on. The
 * director is a singleton, so the fixture resets it before and after each test.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/platform/Platform.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/storage/FileUtils.h"
#include "engine/scene/Scene.h"
#include "platform/sdl/SdlMainLoop.h"

using namespace eng;

namespace {

constexpr int kSafetyFrames = 600;  // the loop must end long before this on its own

/// Pushes the given window events at launch, as the host would, and records what it is told.
class ScriptedApp final : public Application {
public:
    explicit ScriptedApp(std::vector<SDL_Event> events) : events_(std::move(events)) {}
    bool applicationDidFinishLaunching() override {
        Scene* scene = Scene::create();
        // An interval of 0 calls this on each step, which makes `steps` the number of frames the
        // scene has lived through.
        scene->schedule([this](float) { ++steps; }, 0, "count");
        Director::getInstance().runWithScene(scene);
        // SDL copies the event into its queue, so the vector is not needed by the queue
        // afterwards. The events come out in the order given.
        for (SDL_Event& e : events_) SDL_PushEvent(&e);
        return true;
    }
    void applicationDidEnterBackground() override {
        // The director should have stopped animating by the time the application is told. If it
        // has not, the longer text is recorded and the comparison with the expected calls fails.
        calls.push_back(Director::getInstance().isAnimating() ? "background (still animating)" : "background");
    }
    void applicationWillEnterForeground() override { calls.push_back("foreground"); }

    std::vector<std::string> calls;
    int steps = 0;

private:
    std::vector<SDL_Event> events_;
};

// A window event carries its kind in a second field, next to the general type. The rest stays
// zero, the window's id included.
SDL_Event windowEvent(Uint8 which) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = which;
    return e;
}

SDL_Event quitEvent() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    return e;
}

class WindowLoop : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL reads this hint when its video starts, so it has to be set before the loop opens a
        // window.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        Director::reset();
    }
    void TearDown() override { Director::reset(); }
};

TEST_F(WindowLoop, MinimisingStopsTheLoopAndRestoringResumesIt) {
    // Minimised leads to "background", hidden adds nothing, restored leads to "foreground", and
    // the quit event ends the run before the frame limit.
    ScriptedApp app({windowEvent(SDL_WINDOWEVENT_MINIMIZED), windowEvent(SDL_WINDOWEVENT_HIDDEN),
                     windowEvent(SDL_WINDOWEVENT_RESTORED), quitEvent()});
    LoopOptions options;
    options.frames = kSafetyFrames;
    EXPECT_EQ(runSdlWindow(app, options), 0);
    // A second "hide" while already in the background is not told again.
    const std::vector<std::string> expected = {"background", "foreground"};
    EXPECT_EQ(app.calls, expected);
}

// In the background the window holds no picture it can read again; coming back draws them anew.
TEST_F(WindowLoop, GoingToTheBackgroundUnloadsThePicturesAndComingBackDrawsThemAgain) {
    // Hidden and shown are queued at launch. Going away, the application notes that its picture is
    // still loaded; coming back, that it no longer is. From then on the scheduled "look" waits for
    // the picture to be loaded again and asks the loop to quit.
    struct PictureApp final : public Application {
        bool applicationDidFinishLaunching() override {
            Scene* scene = Scene::create();
            sprite = Sprite::create("render/atlas.png");
            // The callbacks below use the sprite unchecked, so a launch without its picture has to
            // end here.
            if (!sprite) return false;
            scene->addChild(sprite);
            scene->schedule(
                [this](float) {
                    // Before the return the picture is resident as well, so `back` is what tells
                    // the second loading from the first. The first condition keeps the quit event
                    // from being sent twice.
                    if (drawnAfterComingBack || !back || !sprite->getTexture()->isResident()) return;
                    drawnAfterComingBack = true;
                    SDL_Event quit = quitEvent();
                    SDL_PushEvent(&quit);
                },
                0, "look");
            Director::getInstance().runWithScene(scene);
            for (Uint8 which : {SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN}) {
                SDL_Event e = windowEvent(which);
                SDL_PushEvent(&e);
            }
            return true;
        }
        void applicationDidEnterBackground() override { residentBeforeLeaving = sprite->getTexture()->isResident(); }
        void applicationWillEnterForeground() override {
            residentWhileAway = sprite->getTexture()->isResident();
            back = true;
        }
        // Not retained here: the running scene the sprite was added to keeps it alive.
        Sprite* sprite = nullptr;
        // Each flag that is checked starts at the opposite of what is expected, so a callback that
        // did not run fails the test.
        bool residentBeforeLeaving = false, residentWhileAway = true, back = false, drawnAfterComingBack = false;
    } app;
    const std::string savedRoot = FileUtils::getInstance().getAssetRoot();
    FileUtils::getInstance().setAssetRoot(RUNNER_TEST_DATA);
    LoopOptions options;
    options.frames = kSafetyFrames;
    EXPECT_EQ(runSdlWindow(app, options), 0);
    // The asset root and the texture cache are shared by the process, so both are put back before
    // any check.
    FileUtils::getInstance().setAssetRoot(savedRoot);
    TextureCache::getInstance().removeAllTextures();
    EXPECT_TRUE(app.residentBeforeLeaving);
    EXPECT_FALSE(app.residentWhileAway);
    EXPECT_TRUE(app.drawnAfterComingBack);
}

TEST_F(WindowLoop, ClosingTheWindowQuits) {
    ScriptedApp app({quitEvent()});
    LoopOptions options;
    options.frames = kSafetyFrames;
    EXPECT_EQ(runSdlWindow(app, options), 0);
    // A run that ended by the frame limit would have counted all 600 steps, so fewer means that
    // the quit event ended it.
    EXPECT_LT(app.steps, kSafetyFrames);
}

// No events are queued, so the frame limit alone ends this run, and the loop still has to return
// 0.
TEST_F(WindowLoop, ARunOfNFramesStepsExactlyN) {
    ScriptedApp app({});
    LoopOptions options;
    options.frames = 10;
    options.windowWidth = 400;
    options.windowHeight = 240;
    EXPECT_EQ(runSdlWindow(app, options), 0);
    EXPECT_EQ(app.steps, 10);
}

}  // namespace

TEST_F(WindowLoop, F11TellsTheGameWhichWayThePlayerSwitchedTheWholeScreen) {
    struct KeepingApp final : public Application {
        bool applicationDidFinishLaunching() override {
            Director::getInstance().runWithScene(Scene::create());
            // The callback holds `this`, and `app` outlives the call to runSdlWindow. It is
            // registered before the keys are queued so that neither switch is missed.
            Platform::windowControls().setOnPlayerSwitchedFullscreen([this](bool on) { told.push_back(on); });
            for (int i = 0; i < 2; ++i) {
                SDL_Event f11{};
                f11.type = SDL_KEYDOWN;
                f11.key.keysym.sym = SDLK_F11;
                SDL_PushEvent(&f11);
            }
            return true;
        }
        std::vector<bool> told;
    } app;
    LoopOptions options;
    options.frames = 10;  // the keys' news arrives in the input phase of the next step
    EXPECT_EQ(runSdlWindow(app, options), 0);
    // The window starts out windowed, so the first F11 turns fullscreen on and the second turns it
    // off again.
    EXPECT_EQ(app.told, (std::vector<bool>{true, false}));
}
