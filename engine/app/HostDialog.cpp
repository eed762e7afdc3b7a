#include "engine/app/HostDialog.h"

#include "engine/platform/Platform.h"
#include "engine/scene/Director.h"

namespace eng {

bool showExitConfirmation(const std::string& title, const std::string& message) {
    if (!Platform::dialogHost().confirm(title, message)) return false;
    Director::getInstance().end();
    return true;
}

}  // namespace eng
