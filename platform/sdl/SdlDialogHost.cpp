#include "platform/sdl/SdlDialogHost.h"

#include <SDL.h>

#include "engine/base/Log.h"

namespace eng {
namespace {
constexpr int kConfirm = 1;
constexpr int kCancel = 0;
}  // namespace

bool SdlDialogHost::confirm(const std::string& title, const std::string& message) {
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kCancel, "取消"},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, kConfirm, "确定"},
    };
    const SDL_MessageBoxData data{SDL_MESSAGEBOX_INFORMATION, window_, title.c_str(), message.c_str(),
                                  SDL_arraysize(buttons), buttons, nullptr};
    int pressed = kCancel;
    if (SDL_ShowMessageBox(&data, &pressed) != 0) {
        log("HostDialog: cannot show \"%s\": %s; answered cancel", title.c_str(), SDL_GetError());
        return false;
    }
    return pressed == kConfirm;
}

}  // namespace eng
