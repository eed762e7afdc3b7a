/*
 * Passes the question to the platform's dialog host and ends the director on confirm.
 */
#include "engine/app/HostDialog.h"

#include "engine/platform/Platform.h"
#include "engine/scene/Director.h"

namespace eng {

bool showExitConfirmation(const Question& question) {
    if (!Platform::dialogHost().confirm(question)) return false;
    Director::getInstance().end();
    return true;
}

}  // namespace eng
