#pragma once
#include "engine/platform/DialogHost.h"

namespace eng {

/// No host to ask: every request is logged and answered "cancel".
class HeadlessDialogHost final : public DialogHost {
public:
    bool confirm(const Question& question) override;
};

}  // namespace eng
