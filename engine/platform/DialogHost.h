#pragma once
#include <string>

namespace eng {

/// The host's modal dialogs.
class DialogHost {
public:
    virtual ~DialogHost() = default;
    /// Shows `message` under `title` with the buttons 确定 (confirm) and 取消 (cancel); blocks
    /// until answered. True when confirmed.
    virtual bool confirm(const std::string& title, const std::string& message) = 0;
};

}  // namespace eng
