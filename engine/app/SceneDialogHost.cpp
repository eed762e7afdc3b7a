/*
 * Shows a question as a layer on the running scene, and refuses a second one while the first is
 * open.
 */
#include "engine/app/SceneDialogHost.h"

#include "engine/scene/Director.h"
#include "engine/ui/QuestionLayer.h"

namespace eng {

QuestionLayer* SceneDialogHost::open() const {
    // A layer without a parent counts as closed, even though open_ holds it until the next
    // question.
    return open_ && open_->getParent() ? open_.get() : nullptr;
}

void SceneDialogHost::ask(const Question& question, Answer answer) {
    if (QuestionLayer* asked = open()) {
        asked->answer(false);
        answer(false);
        return;
    }
    Scene* scene = Director::getInstance().getRunningScene();
    QuestionLayer* layer = scene ? QuestionLayer::create(question, answer) : nullptr;
    if (!layer) {
        answer(false);
        return;
    }
    scene->addChild(layer, kQuestionZ);
    open_ = layer;
}

}  // namespace eng
