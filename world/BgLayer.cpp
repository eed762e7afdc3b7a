#include "world/BgLayer.h"

#include "app/GameGlobal.h"
#include "engine/render/Sprite.h"

namespace {
constexpr int kPlaneZOrder = -2;
constexpr int kCopyTags[] = {0, 1};
constexpr float kPlaneScaleX = 2.0f;
constexpr float kParallax = 0.05f;  // share of the background speed the plane moves at
}

BgLayer* BgLayer::create() {
    return eng::createAutoreleased<BgLayer>();
}

void BgLayer::initGK(BgType kind) {
    setType(kind);
    if (kind == BG_GK1) initGk1();
}

void BgLayer::initGk1() {
    float x = 0;
    for (int tag : kCopyTags) {
        eng::Sprite* plane = eng::Sprite::create(kPlaneImage);
        if (!plane) return;  // the texture cache has logged the missing image
        plane->setAnchorPoint(eng::Vec2(0, 0));
        setScaleWidth(plane, kPlaneScaleX);
        plane->setPosition(x, 0);
        addChild(plane, kPlaneZOrder, tag);
        x += getSize(plane).width;  // the next copy touches this one
    }
}

void BgLayer::moveBg(float dt) {
    GameGlobal* global = GameGlobal::getInstance();
    if (global->getPause()) return;
    eng::Node* first = getChildByTag(kCopyTags[0]);
    eng::Node* second = getChildByTag(kCopyTags[1]);
    if (!first || !second) return;

    // Only the leading copy takes the step and the other is laid after it: stepped each on its
    // own, each rounded at its own x, the copies drifted apart by hundredths of a unit, enough
    // for a pixel column of the clear colour to show through the sky now and then.
    const float step = global->getBackgroundSpeed() * dt * kParallax;
    eng::Node* lead = first->getPositionX() <= second->getPositionX() ? first : second;
    eng::Node* trail = lead == first ? second : first;
    lead->setPositionX(lead->getPositionX() - step);
    trail->setPositionX(lead->getPositionX() + getSize(lead).width);
    // Strictly below 0: a copy whose right edge sits exactly on the window's left edge stays.
    if (lead->getPositionX() + getSize(lead).width < 0) {
        lead->setPositionX(trail->getPositionX() + getSize(trail).width);
    }
}

eng::Size BgLayer::getSize(const eng::Node* node) {
    // The content size ignores scale, so the stretch is multiplied in here; spacing and wrapping
    // both rely on it.
    const eng::Size& content = node->getContentSize();
    return eng::Size(node->getScaleX() * content.width, content.height * node->getScaleY());
}

void BgLayer::setScaleWidth(eng::Node* node, float scale) {
    node->setScaleX(scale);
}

void BgLayer::onExit() {
    eng::Layer::onExit();
    removeAllChildrenWithCleanup(true);
}
