#pragma once
#include <cstdint>
#include <memory>

#include "engine/app/Application.h"
#include "engine/app/FrameStepper.h"
#include "engine/app/LoopOptions.h"

union SDL_Event;
struct SDL_Renderer;
struct SDL_Window;

namespace eng {

class Scene;

class SdlInput;
class SdlRenderer;
class SdlWindowMode;

/// A windowed game without the loop around it: the window, its renderer and input, and one
/// displayed frame at a time. The desktop loop calls `frame` in a loop and paces it; the browser
/// calls it from its own animation frames. Either way the same fixed 1/60 s steps run.
class SdlWindowSession {
public:
    /// A picture not drawn for this many frames (ten seconds) belongs to a screen the player
    /// has left: the window's renderer unloads it, and reads its file again (a few
    /// milliseconds) if that screen comes back.
    static constexpr uint64_t kIdleTextureFrames = 600;

    /// Starts SDL video and opens the window, titled as `app` says, with the game's icon and an
    /// accelerated renderer (software if none), fullscreen when asked. `isOpen` tells whether that worked;
    /// the reason is logged.
    explicit SdlWindowSession(Application& app, const LoopOptions& options);
    ~SdlWindowSession();
    SdlWindowSession(const SdlWindowSession&) = delete;
    SdlWindowSession& operator=(const SdlWindowSession&) = delete;

    bool isOpen() const { return renderer_ != nullptr; }
    /// Launches the application; false when it refused to start.
    bool launch();
    /// One displayed frame at `nowSeconds`: all pending input, the logic steps the time since
    /// the last frame needs (at most four), drawing and present. Hiding the window goes to the
    /// background (no steps, no drawing) until it shows again. False once the loop should end:
    /// the window closed, the director ended or the requested number of steps ran.
    bool frame(double nowSeconds);

    SDL_Window* window() const { return window_; }
    SDL_Renderer* sdlRenderer() const { return sdl_; }
    static double secondsNow();

private:
    void toBackground();
    void toForeground();
    void focusLost();
    bool handleWindowEvent(const SDL_Event& e);
    /// Output pixels a design unit, the larger axis.
    float outputScale() const;
    /// A debug line with the textures' bytes, once a second when they changed.
    void noteTextureBytes();

    Application& app_;
    float drawnAt_ = 1;  // the output scale the application was last told
    size_t reportedTextureBytes_ = 0;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    std::unique_ptr<SdlInput> input_;
    std::unique_ptr<SdlWindowMode> mode_;
    FrameStepper stepper_;
    int stepsLeft_;
    double last_ = -1;
    bool background_ = false;
    const Scene* presentedScene_ = nullptr;  // only compared: the screen of the last presented frame
};

}  // namespace eng
