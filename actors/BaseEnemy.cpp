/*
 * Supplies what obstacles have in common: construction, size and body rectangle, and a floating
 * score label. Sizes and cuts come from the row that enemyKind returns for the current type,
 * multiplied by the node's scale, so the type has to be set before they are asked for. Touching
 * and shooting both end in the virtual dest, while huifuSf prepares the label that font_action
 * animates and then hands back to it.
 */
#include "actors/BaseEnemy.h"

#include "actors/EnemyKinds.h"

#include "engine/actions/Action.h"
#include "engine/render/LabelAtlas.h"

namespace {

constexpr float kScaleX = 2.0f / 3.0f;  // every enemy is drawn at this scale
constexpr float kScaleY = 0.625f;
constexpr int kLabelZOrder = 10;
constexpr int kGlyphWidth = 40;   // pixels per glyph of the score-label images
constexpr int kGlyphHeight = 54;
constexpr float kLabelScale = 0.5f;
constexpr float kLabelPlace = 10.0f;       // the label sits at (W, H) / 10
constexpr float kLabelRiseSeconds = 1.0f;
constexpr float kLabelRise = 100.0f;       // units
constexpr float kLabelFadeInSeconds = 3.0f;

}  // namespace

BaseEnemy::~BaseEnemy() = default;

bool BaseEnemy::init(const std::string& armatureName) {
    setScaleX(kScaleX);
    setScaleY(kScaleY);
    if (!eng::Armature::init(armatureName)) return false;
    getAnimation()->setFrameEventCallFunc(
        [this](eng::Bone* bone, const std::string& event, int origin, int current) {
            onFrameEvent(bone, event, origin, current);
        });
    // Comes last, because the living look needs the armature built above. It is virtual, so a
    // derived enemy's own version runs here.
    initEmemy();
    return true;
}

void BaseEnemy::onFrameEvent(eng::Bone* /*bone*/, const std::string& event, int /*originFrameIndex*/,
                             int /*currentFrameIndex*/) {
    if (event == "mogu") getAnimation()->play("mogu1");
}

eng::Size BaseEnemy::getSize() const {
    const eng::Size nominal = enemyKind(getType()).size;
    return eng::Size(nominal.width * getScaleX(), nominal.height * getScaleY());
}

// Going through world space already includes the position of the parent segment, which is why the
// rectangle built on it ignores its segmentPosition argument.
eng::Vec2 BaseEnemy::anchorInRun() const {
    return convertToWorldSpace(getAnchorPointInPoints());
}

eng::Rect BaseEnemy::getRect(const eng::Vec2& /*segmentPosition*/) const {
    const EnemyKind& kind = enemyKind(getType());
    const eng::Size s = getSize();
    // A cut is a divisor, and 0 means no cut. With a width of 90 and cutLeftOf 3, the left edge
    // moves in by 30 and the width drops to 60, so the right edge stays where it was.
    const float left = kind.cutLeftOf > 0 ? s.width / kind.cutLeftOf : 0;
    const float bottom = kind.cutBottomOf > 0 ? s.height / kind.cutBottomOf : 0;
    const eng::Vec2 p = anchorInRun();
    return eng::Rect(p.x - s.width / 2 + left, p.y - s.height / 2 + bottom, s.width - left, s.height - bottom);
}

eng::Rect BaseEnemy::getRectTop(const eng::Vec2& /*segmentPosition*/) const {
    return eng::Rect(0, 0, 0, 0);
}

void BaseEnemy::touched(bool /*heroGrown*/) { dest(); }

void BaseEnemy::shotDown() { dest(); }

eng::Vec2 BaseEnemy::getCurrentPoint(const eng::Vec2& segmentPosition) const {
    return segmentPosition + getPosition();
}

float BaseEnemy::labelDivisorX() const {
    return kLabelPlace;
}

void BaseEnemy::huifuSf() {
    const std::string image = labelImage();
    // Without a label image scoreLabel_ stays null, and font_action then does nothing.
    if (image.empty()) return;
    if (!scoreLabel_) {
        scoreLabel_ = eng::LabelAtlas::create(labelText(), image, kGlyphWidth, kGlyphHeight, '0');
        if (!scoreLabel_) return;  // the texture cache has logged the missing image
        addChild(scoreLabel_, kLabelZOrder);
    }
    const eng::Size s = getSize();
    scoreLabel_->setScale(kLabelScale);
    scoreLabel_->setPosition(s.width / labelDivisorX(), s.height / kLabelPlace);
    scoreLabel_->setVisible(false);
}

void BaseEnemy::font_action() {
    if (!scoreLabel_) return;
    scoreLabel_->setVisible(true);
    // The callback hides the label and resets its scale and place once the rise is over. The
    // fade-in then runs on the hidden label, to bring back the opacity that the fade-out removed
    // before the next showing.
    scoreLabel_->runAction(eng::Sequence::create({
        eng::Spawn::create({eng::MoveBy::create(kLabelRiseSeconds, eng::Vec2(0, kLabelRise)),
                            eng::FadeOut::create(kLabelRiseSeconds), eng::ScaleTo::create(kLabelRiseSeconds, 1.0f)}),
        eng::CallFunc::create([this] { huifuSf(); }),
        eng::FadeIn::create(kLabelFadeInSeconds),
    }));
}
