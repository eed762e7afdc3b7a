#pragma once
#include "engine/platform/DialogHost.h"

namespace eng {

/// No host to ask: every request is logged and answered "stay".
class HeadlessDialogHost final : public DialogHost {
public:
    void ask(const Question& question, Answer answer) override;
};

}  // namespace eng
