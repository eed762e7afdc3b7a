/*
 * Checks how SDL window handling, drawing and mouse input agree on the window's size. The fixture
 * gives each test its own window and keeps the display bounds as the expected fullscreen size. Key
 * events go straight to the window mode, whose answer, state and resulting window size are
 * compared after each step. The letterbox test then puts the renderer's viewport and a click
 * through the same fullscreen window, so that picture and touch must use one mapping. The icon
 * test borrows the process-wide asset root and puts it back.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlWindowIcon.h"
#include "platform/sdl/SdlWindowMode.h"
#include "engine/storage/FileUtils.h"

using namespace eng;

namespace {

/// A hidden 800 × 480 window on SDL's dummy video driver, whose display is 1024 × 768.
class WindowModeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The hint must come before the video subsystem starts, because SDL picks its driver at
        // that moment.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window = SDL_CreateWindow("mode", 0, 0, 800, 480, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(SDL_GetDisplayBounds(0, &screen), 0);
    }
    // Runs even when an assertion in SetUp has failed, so the window may still be null here.
    void TearDown() override {
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // Fills in only the type, key and modifiers; a caller that wants a held-key repeat sets that
    // field itself.
    static SDL_Event key(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        return e;
    }
    std::pair<int, int> size() const {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        return {w, h};
    }

    SDL_Window* window = nullptr;
    SDL_Rect screen{};
};

TEST_F(WindowModeTest, F11AndAltEnterSwitchBetweenTheWindowAndTheWholeScreen) {
    SdlWindowMode mode(window);
    const std::pair<int, int> windowed{800, 480}, full{screen.w, screen.h};
    // The rows share one window and one mode object, so each starts where the row before left off:
    // reordering them changes what is expected. Enter without Alt must be left unhandled, so that
    // the game can still use it.
    const struct {
        const char* name;
        SDL_Event event;
        bool handled, fullscreen;
        std::pair<int, int> size;
    } steps[] = {
        {"Enter alone is the game's", key(SDLK_RETURN), false, false, windowed},
        {"F11 fills the screen", key(SDLK_F11), true, true, full},
        {"Alt+Enter comes back to the window's size", key(SDLK_RETURN, KMOD_LALT), true, false, windowed},
        {"Alt+keypad Enter", key(SDLK_KP_ENTER, KMOD_RALT), true, true, full},
        {"F11 again", key(SDLK_F11), true, false, windowed},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(mode.handle(s.event), s.handled);
        EXPECT_EQ(mode.isFullscreen(), s.fullscreen);
        EXPECT_EQ(size(), s.size);
    }
    SDL_Event repeat = key(SDLK_F11);
    repeat.key.repeat = 1;  // a held key toggles once
    EXPECT_FALSE(mode.handle(repeat));
}

TEST_F(WindowModeTest, LetterboxDrawsInTheCentreAndTouchesLandWhereThePictureIs) {
    SdlWindowMode mode(window);
    mode.setFullscreen(true);  // 1024 × 768: not the design's shape
    SDL_Renderer* sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    ASSERT_NE(sdl, nullptr) << SDL_GetError();
    {
        // The inner scope ends the wrapper's life before the SDL renderer it was given is
        // destroyed.
        SdlRenderer renderer(sdl, Size(800, 480));
        // The design scales by the smaller of 1024/800 = 1.28 and 768/480 = 1.6, so the picture
        // fills the width and is 480 × 1.28 = 614.4 high, with the remaining height split above
        // and below.
        renderer.setFit(FitMode::Letterbox);
        renderer.beginFrame(Color4B{0, 0, 0, 255});
        SDL_Rect viewport;
        SDL_RenderGetViewport(sdl, &viewport);
        EXPECT_EQ(viewport.x, 0);
        EXPECT_EQ(viewport.y, 77);  // (768 - 614.4) / 2, rounded
        EXPECT_EQ(viewport.w, 1024);
        EXPECT_EQ(viewport.h, 614);
        renderer.setFit(FitMode::Exact);  // the game's own rule: the whole screen
        renderer.beginFrame(Color4B{0, 0, 0, 255});
        SDL_RenderGetViewport(sdl, &viewport);
        EXPECT_EQ(viewport.h, 768);
    }
    SDL_DestroyRenderer(sdl);

    Director::reset();
    Scene* scene = Scene::create();
    Director::getInstance().runWithScene(scene);
    Node* target = Node::create();
    scene->addChild(target);
    std::vector<Vec2> began;
    auto* touches = EventListenerTouchOneByOne::create();
    // Captures `began` by reference, so the scene holding this listener's node is dropped by the
    // final reset while the vector still exists.
    touches->onTouchBegan = [&](Touch* t, Event*) { began.push_back(t->getLocation()); return false; };
    Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(touches, target);
    HeadlessDriver driver;
    driver.runFrames(1);
    SdlInput input(window, Size(800, 480));
    input.setFit(FitMode::Letterbox);
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    // The centre of the screen: 512 / 1.28 = 400 across, and (384 - 76.8) / 1.28 = 240 down.
    // Without taking off the top bar, y would come out as 300.
    click.button.x = 512;
    click.button.y = 384;
    input.handle(click);
    driver.runFrames(1);
    ASSERT_EQ(began.size(), 1u);
    EXPECT_FLOAT_EQ(began[0].x, 400);
    EXPECT_FLOAT_EQ(began[0].y, 240);
    Director::reset();
}

TEST_F(WindowModeTest, TheWindowGetsTheGamesIconAndAMissingOneIsNoFailure) {
    FileUtils& files = FileUtils::getInstance();
    const std::string root = files.getAssetRoot();
    files.setAssetRoot(std::string(RUNNER_SOURCE_DIR) + "/assets");
    // These are EXPECTs, not ASSERTs, so a failure still reaches the line that restores the asset
    // root.
    EXPECT_TRUE(setWindowIcon(window, "icon/runner-64.png"));
    EXPECT_FALSE(setWindowIcon(window, "icon/none.png"));
    files.setAssetRoot(root);
}

}  // namespace
