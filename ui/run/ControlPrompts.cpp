#include "ui/run/ControlPrompts.h"

#include "actors/BaseHero.h"
#include "app/GameGlobal.h"
#include "engine/actions/Action.h"
#include "engine/render/Sprite.h"
#include "profile/User.h"
#include "rules/RunRules.h"
#include "ui/run/InfiniteLayer.h"
#include "world/ControlHints.h"
#include "world/MyTiledMap.h"

namespace {
constexpr float kHeroClearance = 12;  // units around the body: the role's art reaches past it
constexpr float kButtonGap = 2;       // units between the tail's tip and the button it points at
constexpr float kFadeIn = 0.2f;       // seconds

struct Prompt {
    int control;
    const char* frame;
};
constexpr Prompt kPrompts[] = {
    {User::kLearnedJump, "tishi_tiao.png"},
    {User::kLearnedDoubleJump, "tishi_tiao2.png"},
    {User::kLearnedFly, "tishi_fei.png"},
};

/// `node`'s box in the coordinates of the HUD's parent, which the prompts share.
eng::Rect boxIn(const eng::Node* node, const eng::Node* hud) {
    const eng::Rect local(eng::Vec2(0, 0), node->getContentSize());
    const eng::Vec2 a = node->convertToWorldSpace(local.origin);
    const eng::Vec2 b = node->convertToWorldSpace(eng::Vec2(local.getMaxX(), local.getMaxY()));
    const eng::Node* space = hud->getParent();
    const eng::Vec2 p = space ? space->convertToNodeSpace(a) : a;
    const eng::Vec2 q = space ? space->convertToNodeSpace(b) : b;
    return {p.x, p.y, q.x - p.x, q.y - p.y};
}
}  // namespace

ControlPrompts* ControlPrompts::create(BaseHero* hero, InfiniteLayer* hud) {
    return eng::createAutoreleased<ControlPrompts>(hero, hud);
}

bool ControlPrompts::init(BaseHero* hero, InfiniteLayer* hud) {
    if (!Node::init() || !hero || !hud) return false;
    hero_ = hero;
    eng::Node* menu = hud->getChildByTag(InfiniteLayer::kMenuTag);
    eng::Node* jump = menu ? menu->getChildByTag(InfiniteLayer::kJumpButtonTag) : nullptr;
    eng::Node* fly = hud->getChildByTag(InfiniteLayer::kFlyButtonTag);
    if (!jump || !fly) return false;
    // Each bubble stands just above its button, its tail's tip over the button's centre: the
    // jump prompts over the jump button in the bottom-right corner, the fly prompt over the fly
    // button in the bottom-left one.
    const eng::Rect jumpBox = boxIn(jump, hud);
    jumpAnchor_ = eng::Vec2(jumpBox.getMidX(), jumpBox.getMaxY() + kButtonGap);
    const eng::Rect flyBox = boxIn(fly, hud);
    flyAnchor_ = eng::Vec2(flyBox.getMidX(), flyBox.getMaxY() + kButtonGap);
    if (!(bubble_ = eng::Sprite::createWithSpriteFrameName(kPrompts[0].frame))) return false;
    bubble_->setVisible(false);
    addChild(bubble_);
    return true;
}

void ControlPrompts::onEnter() {
    Node::onEnter();
    // Scheduled on entering, after the run scheduled its step in its init: the step then sees
    // the hero's state, place and segment of this frame.
    schedule([this](float) { step(); }, 0, "step");
}

int ControlPrompts::controlsInUse() const {
    // Only the player's buttons put the hero into the two jumps; flight also comes from a dash
    // and from a revive (which dashes), so it counts only without one.
    switch (hero_->getCurrentState()) {
        case BaseHero::JUMP1: return User::kLearnedJump;
        case BaseHero::JUMP2: return User::kLearnedJump | User::kLearnedDoubleJump;
        case BaseHero::JUMP3: return hero_->getAddSpeed() || hero_->getIsResume() ? 0 : User::kLearnedFly;
        default: return 0;
    }
}

int ControlPrompts::controlNeededHere() const {
    const MyTiledMap* here = hero_->currentMap;
    if (!here) return 0;
    const float x = hero_->getPositionX();
    // A stretch lies inside its segment; at a seam the hero's centre may be in a neighbour.
    const MyTiledMap* nearby[] = {here, here->getPreMap(), here->getNextMap()};
    for (const MyTiledMap* segment : nearby)
        if (segment)
            if (const int control = ControlHints::controlAt(*segment, x - segment->getPositionX())) return control;
    return 0;
}

void ControlPrompts::step() {
    GameGlobal* global = GameGlobal::getInstance();
    User* user = global->user;
    if (const int used = controlsInUse() & ~user->learnedControls) {
        user->learnedControls |= used;
        global->saveLearnedControls();
    }
    int wanted = 0;
    // A dashing hero takes no orders: no prompt asks for what a press could not do.
    if (!global->getPause() && !hero_->getSiWang() && !hero_->getAddSpeed()) {
        wanted = controlNeededHere() & ~user->learnedControls;
    }
    if (wanted != shown_) show(wanted);
    if (!shown_) return;
    eng::Rect body = hero_->getRect(RunRules::kHeroSize, RunRules::kHeroSize);
    body = eng::Rect(body.getMinX() - kHeroClearance, body.getMinY() - kHeroClearance,
                     body.size.width + 2 * kHeroClearance, body.size.height + 2 * kHeroClearance);
    bubble_->setVisible(!bubble_->getBoundingBox().intersectsRect(body));
}

void ControlPrompts::show(int control) {
    shown_ = control;
    bubble_->stopAllActions();
    bubble_->setVisible(false);
    for (const Prompt& p : kPrompts) {
        if (p.control != control) continue;
        bubble_->setSpriteFrame(std::string(p.frame));
        const bool right = control != User::kLearnedFly;  // the tail ends in the frame's bottom-right corner
        bubble_->setAnchorPoint(eng::Vec2(right ? 1.0f : 0.0f, 0.0f));
        bubble_->setPosition(right ? jumpAnchor_ : flyAnchor_);
        bubble_->setOpacity(0);
        bubble_->runAction(eng::FadeIn::create(kFadeIn));
    }
}
