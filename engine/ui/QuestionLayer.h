#pragma once
#include "engine/platform/DialogHost.h"
#include "engine/scene/Scene.h"

namespace eng {

class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class MenuItem;

/// A yes/no question drawn in the game with its labels and menu: title, message and two
/// buttons on a panel over a backdrop. It takes every touch while shown, so nothing below can
/// be pressed; the back key answers "stay" as the cancel button does. Answering removes the
/// layer and then calls the answer once.
class QuestionLayer final : public Layer {
public:
    // Tags of the two buttons, for tests and the focus.
    static constexpr int kConfirmTag = 1;
    static constexpr int kCancelTag = 2;

    /// nullptr on failure; autoreleased.
    static QuestionLayer* create(const Question& question, DialogHost::Answer answer);
    bool init(const Question& question, DialogHost::Answer answer);
    ~QuestionLayer() override;

    /// Removes the layer and answers, once; later calls do nothing.
    void answer(bool confirmed);
    MenuItem* button(int tag) const;

private:
    Node* buildPanel(const Question& question);
    MenuItem* buildButton(const std::string& caption, const QuestionLook& look, int tag);

    DialogHost::Answer answer_;
    EventListenerTouchOneByOne* guard_ = nullptr;  // retained
    EventListenerKeyboard* keys_ = nullptr;        // retained
    Node* menu_ = nullptr;                         // child
};

}  // namespace eng
