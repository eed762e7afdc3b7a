#include "ui/run/ControlPrompts.h"

#include <algorithm>

#include "actors/BaseHero.h"
#include "app/GameGlobal.h"
#include "engine/actions/Action.h"
#include "engine/render/Sprite.h"
#include "profile/User.h"
#include "rules/RunRules.h"
#include "ui/run/InfiniteLayer.h"
#include "world/MyTiledMap.h"
#include "world/XSCell.h"

namespace {
constexpr float kHeroClearance = 12;  // units around the body: the role's art reaches past it
constexpr float kButtonGap = 6;       // units between the tail's tip and what it points at
constexpr float kFadeIn = 0.2f;       // seconds

struct Prompt {
    int control;
    XSCell::XSCellType hint;
    const char* frame;
};
constexpr Prompt kPrompts[] = {
    {User::kLearnedJump, XSCell::XS_JUMP, "tishi_tiao.png"},
    {User::kLearnedDoubleJump, XSCell::XS_JUMP2, "tishi_tiao2.png"},
    {User::kLearnedFly, XSCell::XS_FEI, "tishi_fei.png"},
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
    // The bubbles sit on the ground strip along the bottom, clear of what comes at the hero, and
    // point sideways: the jump prompts at the buttons in the bottom-right corner (the skill dial
    // beside the jump button included), the fly prompt at the fly button.
    const eng::Rect jumpBox = boxIn(jump, hud);
    float right = jumpBox.getMinX();
    if (const eng::Node* dial = hud->getChildByTag(InfiniteLayer::kSkillDialTag))
        right = std::min(right, boxIn(dial, hud).getMinX());
    jumpAnchor_ = eng::Vec2(right - kButtonGap, jumpBox.getMidY());
    const eng::Rect flyBox = boxIn(fly, hud);
    flyAnchor_ = eng::Vec2(flyBox.getMaxX() + kButtonGap, flyBox.getMidY());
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
    for (const MyTiledMap* segment : nearby) {
        if (!segment) continue;
        for (const XSCell* hint : segment->getMarkers()) {
            // The point is the stretch's left end, as the level tool writes it.
            const float left = segment->getPositionX() + hint->getXSCellPoint().x;
            if (x < left || x > left + hint->getSize().width) continue;
            for (const Prompt& p : kPrompts)
                if (p.hint == hint->getType()) return p.control;
        }
    }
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
        const bool right = control != User::kLearnedFly;  // the tail is at the frame's right end
        bubble_->setAnchorPoint(eng::Vec2(right ? 1.0f : 0.0f, 0.5f));
        bubble_->setPosition(right ? jumpAnchor_ : flyAnchor_);
        bubble_->setOpacity(0);
        bubble_->runAction(eng::FadeIn::create(kFadeIn));
    }
}
