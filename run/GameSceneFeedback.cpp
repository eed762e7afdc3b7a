// What the player sees of a pickup and of a death, with no effect on the run's rules: a glint
// where a coin or star is taken and a short shake of the screen when the hero dies (none for a
// player who asked for reduced motion).
#include "actors/BaseProp.h"
#include "app/PlayerOptions.h"
#include "engine/actions/Action.h"
#include "engine/render/Sprite.h"
#include "rules/RunRules.h"
#include "run/GameScene.h"

namespace {
constexpr const char* kGlintFrame = "shanguang.png";  // in the props' atlas
constexpr int kGlintSteps = RunRules::stepsIn(0.3f);  // 0.3 s
constexpr float kGlintFromScale = 0.5f;
constexpr float kGlintToScale = 1.2f;

constexpr float kShakeStep = 0.04f;  // seconds per offset
// Offsets of the run layer in units, dying away; the last puts it back exactly.
constexpr eng::Vec2 kShakeOffsets[] = {{7, -4}, {-6, 4}, {5, -3}, {-3, 2}, {2, -1}, {0, 0}};
}  // namespace

bool GameScene::isCoinOrStar(const BaseProp* prop) {
    return prop->getType() == BaseProp::XINGXING || prop->getType() == BaseProp::PUTONG;
}

void GameScene::glintAt(const BaseProp* prop) {
    // A child of the prop's segment beside the props, drawn right after them from their atlas:
    // it scrolls with the world and adds no draw call.
    eng::Node* segment = prop->getParent();
    if (!segment) return;
    Glint& g = glints_[nextGlint_];
    nextGlint_ = (nextGlint_ + 1) % kGlintCount;
    if (!g.sprite && !(g.sprite = eng::Sprite::createWithSpriteFrameName(kGlintFrame))) return;
    eng::Sprite* glint = g.sprite.get();
    if (glint->getParent() != segment) {
        glint->removeFromParentAndCleanup(false);
        segment->addChild(glint, prop->getLocalZOrder(), kGlintTag);
    }
    glint->setPosition(prop->getPosition());
    glint->setScale(kGlintFromScale);
    glint->setOpacity(255);
    glint->setVisible(true);
    g.stepsLeft = kGlintSteps;
}

void GameScene::stepGlints() {
    for (Glint& g : glints_) {
        if (g.stepsLeft <= 0) continue;
        const float done = 1 - float(--g.stepsLeft) / float(kGlintSteps);
        g.sprite->setScale(kGlintFromScale + (kGlintToScale - kGlintFromScale) * done);
        g.sprite->setOpacity(static_cast<uint8_t>(255 * (1 - done)));
        if (g.stepsLeft == 0) g.sprite->setVisible(false);
    }
}

void GameScene::shakeOnDeath() {
    if (PlayerOptions::reducedMotionNow()) return;
    std::vector<eng::ActionInterval*> steps;
    for (const eng::Vec2& offset : kShakeOffsets) steps.push_back(eng::MoveTo::create(kShakeStep, offset));
    eng::Action* shake = eng::Sequence::create(steps);
    shake->setTag(kShakeTag);
    stopActionByTag(kShakeTag);
    setPosition(0, 0);
    runAction(shake);
}
