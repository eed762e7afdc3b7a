/*
 * Passes the question to the platform's dialog host and ends the director only on a yes.
 */
#include "engine/app/HostDialog.h"

#include "engine/platform/Platform.h"
#include "engine/scene/Director.h"

namespace eng {

void showExitConfirmation(const Question& question) {
    Platform::dialogHost().ask(question, [](bool confirmed) {
        if (confirmed) Director::getInstance().end();
    });
}

}  // namespace eng
