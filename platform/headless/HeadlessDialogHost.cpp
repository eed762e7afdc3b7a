/*
 * Answers each question with false before ask() returns, so a caller's callback runs inside its
 * own call.
 */
#include "platform/headless/HeadlessDialogHost.h"

#include "engine/base/Log.h"

namespace eng {

void HeadlessDialogHost::ask(const Question& question, Answer answer) {
    logInfo("HostDialog: \"%s\" / \"%s\" asked headless, answered stay", question.title.c_str(),
            question.message.c_str());
    answer(false);
}

}  // namespace eng
