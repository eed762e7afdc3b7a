/*
 * Shows a two-button SDL message box, waits for the answer and reports whether the confirm button
 * was chosen.
 */
#include "platform/sdl/SdlDialogHost.h"

#include <SDL.h>

#include "engine/base/Log.h"

namespace eng {
namespace {
constexpr int kConfirm = 1;
constexpr int kCancel = 0;
}  // namespace

bool SdlDialogHost::confirm(const Question& question) {
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kCancel, question.cancel.c_str()},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, kConfirm, question.confirm.c_str()},
    };
    const SDL_MessageBoxData data{SDL_MESSAGEBOX_INFORMATION, window_, question.title.c_str(), question.message.c_str(),
                                  SDL_arraysize(buttons), buttons, nullptr};
    // Only kConfirm counts as a yes, so a box closed without pressing a button is a cancel too.
    int pressed = kCancel;
    if (SDL_ShowMessageBox(&data, &pressed) != 0) {
        log("HostDialog: cannot show \"%s\": %s; answered cancel", question.title.c_str(), SDL_GetError());
        return false;
    }
    return pressed == kConfirm;
}

}  // namespace eng
