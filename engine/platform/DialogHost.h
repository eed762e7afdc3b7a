#pragma once
#include <functional>
#include <string>

namespace eng {

/// How a question drawn inside the game looks: pictures by sprite-frame or file name (an empty
/// name leaves that picture out). A host dialog of the system ignores it.
struct QuestionLook {
    std::string backdrop;       // stretched over the whole window, under the panel
    std::string panel;          // the box the words and buttons sit in
    std::string button;         // both buttons, normal
    std::string buttonPressed;  // both buttons, while pressed or focused
};

/// A yes/no question in the caller's words, buttons included, and in its art.
struct Question {
    std::string title;
    std::string message;
    std::string confirm;  // the button that says yes
    std::string cancel;   // the button that says no (also the back key)
    QuestionLook look;
};

/// Where questions are put to the player. Asking never blocks: the loop, the signals and the
/// music go on while the question is open.
class DialogHost {
public:
    /// Called once with the answer, on the main thread: true when confirmed.
    using Answer = std::function<void(bool confirmed)>;
    virtual ~DialogHost() = default;
    /// Puts the question; `answer` runs later (or at once, when the host cannot ask).
    virtual void ask(const Question& question, Answer answer) = 0;
};

}  // namespace eng
