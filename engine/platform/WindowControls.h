#pragma once
#include <functional>
#include <string>
#include <utility>

#include "engine/app/ScreenFit.h"

namespace eng {

/// What the game may change of the window it is shown in while it runs. The stand-in (no
/// window: headless, offscreen) keeps the fit and title it is told and has no fullscreen.
class WindowControls {
public:
    virtual ~WindowControls() = default;
    virtual FitMode fit() const { return fit_; }
    /// The picture's fit from the next frame on; touches follow it.
    virtual void setFit(FitMode mode) { fit_ = mode; }
    /// Whether this platform can switch to the whole screen and back.
    virtual bool canGoFullscreen() const { return false; }
    virtual bool isFullscreen() const { return false; }
    virtual void setFullscreen(bool on) { (void)on; }
    /// `handler` hears, in the input phase, each switch the player makes with the window's own
    /// keys (F11, Alt+Enter), with the state it left; the game keeps the choice from there.
    void setOnPlayerSwitchedFullscreen(std::function<void(bool on)> handler) { onSwitched_ = std::move(handler); }
    /// Called by the platform after such a switch.
    void playerSwitchedFullscreen(bool on) const {
        if (onSwitched_) onSwitched_(on);
    }
    /// The window's title (the game's name in the language shown).
    virtual const std::string& title() const { return title_; }
    virtual void setTitle(const std::string& title) { title_ = title; }

private:
    std::function<void(bool)> onSwitched_;
    FitMode fit_ = FitMode::Exact;
    std::string title_;
};

}  // namespace eng
