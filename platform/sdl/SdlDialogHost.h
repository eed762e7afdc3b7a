#pragma once
#include "engine/platform/DialogHost.h"

struct SDL_Window;

namespace eng {

/// Dialogs as SDL message boxes over the game window.
class SdlDialogHost final : public DialogHost {
public:
    explicit SdlDialogHost(SDL_Window* window) : window_(window) {}
    bool confirm(const Question& question) override;

private:
    SDL_Window* window_;  // not owned; may be nullptr
};

}  // namespace eng
