/*
 * Logs the title and message of a question, then returns false, which stands for cancel.
 */
#include "platform/headless/HeadlessDialogHost.h"

#include "engine/base/Log.h"

namespace eng {

bool HeadlessDialogHost::confirm(const Question& question) {
    logInfo("HostDialog: \"%s\" / \"%s\" asked headless, answered cancel", question.title.c_str(),
        question.message.c_str());
    return false;
}

}  // namespace eng
