#pragma once
#include "engine/platform/WindowControls.h"

namespace eng {

class SdlInput;
class SdlRenderer;
class SdlWindowMode;

/// The window's switches for the game: the fit goes to the renderer and the input together, the
/// whole screen to the window's mode. Not owned; the session removes this before they go.
class SdlWindowControls final : public WindowControls {
public:
    SdlWindowControls(SdlRenderer& renderer, SdlInput& input, SdlWindowMode& mode, FitMode fit);
    FitMode fit() const override { return fit_; }
    void setFit(FitMode mode) override;
    bool canGoFullscreen() const override;
    bool isFullscreen() const override;
    void setFullscreen(bool on) override;
    void setTitle(const std::string& title) override;

private:
    SdlRenderer& renderer_;
    SdlInput& input_;
    SdlWindowMode& mode_;
    FitMode fit_;
};

}  // namespace eng
