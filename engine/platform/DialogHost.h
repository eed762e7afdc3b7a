#pragma once
#include <string>

namespace eng {

/// A yes/no question in the caller's words, buttons included.
struct Question {
    std::string title;
    std::string message;
    std::string confirm;  // the button that says yes
    std::string cancel;   // the button that says no (also the Escape key)
};

/// The host's modal dialogs.
class DialogHost {
public:
    virtual ~DialogHost() = default;
    /// Shows the question with its two buttons; blocks until answered. True when confirmed.
    virtual bool confirm(const Question& question) = 0;
};

}  // namespace eng
