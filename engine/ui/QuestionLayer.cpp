/*
 * Builds a modal yes/no panel and delivers a single answer for it. `init` stretches the backdrop
 * over the window, adds the panel made by `buildPanel`, and registers one listener that swallows
 * touches and one that hears the back key. The two buttons and the back key all lead to `answer`,
 * which empties `answer_` before doing anything else, so the first of them wins. Both listeners
 * are retained by the layer and leave the dispatcher in its destructor.
 */
#include "engine/ui/QuestionLayer.h"


#include "engine/render/Label.h"
#include "engine/scene/Director.h"
#include "engine/ui/CaptionButton.h"
#include "engine/ui/Menu.h"
#include "engine/ui/UiSprites.h"

namespace eng {
namespace {
constexpr Size kPanelSize{420, 240};     // units; the panel picture is stretched to it
constexpr Size kButtonSize{150, 54};
constexpr float kTitleSize = 26;         // label font sizes in units
constexpr float kMessageSize = 22;
constexpr float kCaptionSize = 22;
constexpr float kTextMargin = 30;        // units kept free at the panel's sides
constexpr Color3B kTitleColor{150, 70, 20};
constexpr Color3B kMessageColor{60, 40, 30};

// Fits the picture by scale and leaves its content size alone: a 210x120 picture on the 420x240
// panel gets scale 2 on both axes. nullptr means there is no picture, which both callers accept by
// going on without it.
Node* stretched(const std::string& name, Size size) {
    if (name.empty()) return nullptr;
    Sprite* sprite = createSpriteFromFrameOrFile(name);
    if (!sprite) return nullptr;
    const Size own = sprite->getContentSize();
    // A picture with a zero side keeps its scale, since the division would give an infinite one.
    if (own.width > 0 && own.height > 0) {
        sprite->setScaleX(size.width / own.width);
        sprite->setScaleY(size.height / own.height);
    }
    return sprite;
}

// `room` is the widest the text may be, in units. nullptr makes `buildPanel` leave that text out.
Label* label(const std::string& text, float size, Color3B color, float room) {
    Label* l = Label::createWithSystemFont(text, "", size);
    if (!l) return nullptr;
    l->setColor(color);
    shrinkToWidth(*l, room);
    return l;
}
}  // namespace

QuestionLayer* QuestionLayer::create(const Question& question, DialogHost::Answer answer) {
    return createAutoreleased<QuestionLayer>(question, std::move(answer));
}

QuestionLayer::~QuestionLayer() {
    EventDispatcher& events = Director::getInstance().getEventDispatcher();
    // Either pointer is still null when `init` stopped early. The key listener's callback holds a
    // plain `this`, so it must leave the dispatcher before the layer is gone.
    for (Ref* listener : {static_cast<Ref*>(guard_), static_cast<Ref*>(keys_)}) {
        if (!listener) continue;
        events.removeEventListener(listener);
        listener->release();
    }
}

bool QuestionLayer::init(const Question& question, DialogHost::Answer answer) {
    if (!Layer::init()) return false;
    answer_ = std::move(answer);
    const Size win = Director::getInstance().getWinSize();
    if (Node* backdrop = stretched(question.look.backdrop, win)) {
        backdrop->setPosition(win.width / 2, win.height / 2);
        addChild(backdrop, -2);
    }
    Node* panel = buildPanel(question);
    panel->setPosition(win.width / 2, win.height / 2);
    addChild(panel, 1);  // drawn after the layer, so its buttons are asked before the guard

    // Every touch stops here: the question is the only thing that can be pressed.
    guard_ = EventListenerTouchOneByOne::create();
    guard_->retain();
    guard_->setSwallowTouches(true);
    guard_->onTouchBegan = [](Touch*, Event*) { return true; };
    Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(guard_, this);
    // On release, so the press that opened nothing else does not close it again at once.
    keys_ = EventListenerKeyboard::create();
    keys_->retain();
    // Other keys pass through untouched. The event is stopped before `answer` runs, because the
    // answer may change the scene and the layer may be gone once it returns.
    keys_->onKeyReleased = [this](KeyCode key, Event* event) {
        if (key != KeyCode::Back) return;
        event->stopPropagation();
        this->answer(false);
    };
    Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(keys_, this);
    return true;
}

Node* QuestionLayer::buildPanel(const Question& question) {
    Node* panel = stretched(question.look.panel, kPanelSize);
    // The picture is a child of an unscaled holder instead of being the parent itself; otherwise
    // its stretch would also distort the labels and buttons.
    Node* holder = Node::create();
    holder->setContentSize(kPanelSize);
    holder->setAnchorPoint(Vec2(0.5f, 0.5f));
    if (panel) {
        panel->setPosition(kPanelSize.width / 2, kPanelSize.height / 2);
        holder->addChild(panel, -1);
    }
    // 420 - 2 * 30 = 360 units for each line of text.
    const float room = kPanelSize.width - 2 * kTextMargin;
    if (Label* title = label(question.title, kTitleSize, kTitleColor, room)) {
        title->setPosition(kPanelSize.width / 2, kPanelSize.height * 0.80f);
        holder->addChild(title);
    }
    if (Label* message = label(question.message, kMessageSize, kMessageColor, room)) {
        message->setPosition(kPanelSize.width / 2, kPanelSize.height * 0.55f);
        holder->addChild(message);
    }
    Menu* menu = Menu::create();
    menu->setPosition(0, 0);
    holder->addChild(menu, 1);
    menu_ = menu;
    // Stay on the left, where a thumb rests; quitting is the farther reach.
    if (MenuItem* stay = buildButton(question.cancel, question.look, kCancelTag)) {
        // The button positions mirror each other about the panel's middle at 210: x is 117.6 here
        // and 302.4 for the other, each 92.4 away.
        stay->setPosition(kPanelSize.width * 0.28f, kPanelSize.height * 0.2f);
        menu->addChild(stay, 0, kCancelTag);
    }
    if (MenuItem* quit = buildButton(question.confirm, question.look, kConfirmTag)) {
        quit->setPosition(kPanelSize.width * 0.72f, kPanelSize.height * 0.2f);
        menu->addChild(quit, 0, kConfirmTag);
    }
    return holder;
}

// Both buttons share this code; the captured tag alone decides whether the answer is true or
// false. The callback holds a plain `this`, which relies on the button living below the layer in
// the tree.
MenuItem* QuestionLayer::buildButton(const std::string& caption, const QuestionLook& look, int tag) {
    return CaptionButton::create(caption, look.button, look.buttonPressed, kButtonSize, kCaptionSize,
                                 [this, tag](Ref*) { answer(tag == kConfirmTag); });
}

// nullptr before the panel is built or for an unknown tag. The cast holds because `buildPanel`
// puts nothing but menu items under these tags.
MenuItem* QuestionLayer::button(int tag) const {
    return menu_ ? static_cast<MenuItem*>(menu_->getChildByTag(tag)) : nullptr;
}

void QuestionLayer::answer(bool confirmed) {
    if (!answer_) return;
    // Taken out and nulled before anything else runs, so a second press or a nested call from
    // inside the answer stops at the check above. The explicit null matters because moving from a
    // callable need not leave it empty.
    DialogHost::Answer answer = std::move(answer_);
    answer_ = nullptr;
    RefPtr<QuestionLayer> keep(this);  // the answer may run after the parent let go
    removeFromParent();
    answer(confirmed);
}

}  // namespace eng
