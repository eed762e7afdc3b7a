#pragma once

union SDL_Event;
struct SDL_Window;

namespace eng {

/// The window's fullscreen switch. F11 and Alt+Enter toggle between the window and the whole
/// desktop (the picture keeps its fit). The window is sized to its display before it goes
/// fullscreen, so it fills the screen also where no window manager would resize it, and it
/// gets its windowed size and place back when it leaves.
class SdlWindowMode final {
public:
    /// Switches `window` (not owned); its size now is the windowed size to come back to.
    explicit SdlWindowMode(SDL_Window* window);

    /// Toggles on F11 or Alt+Enter pressed; true when the event was one of them.
    bool handle(const SDL_Event& event);
    void setFullscreen(bool on);
    bool isFullscreen() const;
    SDL_Window* window() const { return window_; }

private:
    SDL_Window* window_;
    int windowedX_ = 0, windowedY_ = 0, windowedW_ = 0, windowedH_ = 0;
};

}  // namespace eng
