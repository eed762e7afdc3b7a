#pragma once
#include <string>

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
    /// The window's title (the game's name in the language shown).
    virtual const std::string& title() const { return title_; }
    virtual void setTitle(const std::string& title) { title_ = title; }

private:
    FitMode fit_ = FitMode::Exact;
    std::string title_;
};

}  // namespace eng
