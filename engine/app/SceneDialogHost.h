#pragma once
#include "engine/base/Ref.h"
#include "engine/platform/DialogHost.h"
#include "engine/ui/QuestionLayer.h"

namespace eng {

/// Questions drawn in the game: each is a QuestionLayer over the running scene, so it needs no
/// system font or window manager and never stops the loop. One is open at a time: a question
/// asked while another is open (the back key again) answers both "stay" and closes the open one.
/// With no running scene the answer is "stay" at once.
class SceneDialogHost final : public DialogHost {
public:
    /// Above every layer a screen builds.
    static constexpr int kQuestionZ = 100000;

    void ask(const Question& question, Answer answer) override;
    /// The open question, or nullptr.
    QuestionLayer* open() const;

private:
    RefPtr<QuestionLayer> open_;  // kept to tell whether it is still on the stage
};

}  // namespace eng
