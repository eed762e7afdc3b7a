/*
 * Builds a tree of bones from a shared definition and turns their poses into the node's size,
 * anchor and drawing. The named init creates the bones, sorts a separate draw list by z and calls
 * updatePose once, so the size is known before the first frame. After that, update hands the time
 * step to the animation, which sets the bones' transforms and calls updatePose back. That leaves
 * skeletonOffset_ for draw, so draw relies on the last updatePose.
 */
#include "engine/anim/Armature.h"

#include <algorithm>

#include "engine/anim/ArmatureDataManager.h"
#include "engine/base/Log.h"

namespace eng {

Armature* Armature::create(const std::string& name) { return createAutoreleased<Armature>(name); }

Armature::Armature() : animation_(std::make_unique<ArmatureAnimation>(this)) {}

Armature::~Armature() = default;

bool Armature::init() {
    if (!Node::init()) return false;
    scheduleUpdate();
    return true;
}

bool Armature::init(const std::string& name) {
    data_ = ArmatureDataManager::getInstance().getArmatureData(name);
    if (!data_) {
        log("Armature: unknown armature '%s'", name.c_str());
        return false;
    }
    if (!Armature::init()) return false;  // not virtual: a subclass's init() may call back here
    setName(name);
    for (const BoneData& boneData : data_->bones) {
        // A parent has to come earlier in the definition than its children, because the lookup
        // sees only bones already created. A negative index makes a root bone.
        Bone* parent = boneData.parentIndex >= 0 ? bones_.at(static_cast<size_t>(boneData.parentIndex)) : nullptr;
        bones_.pushBack(Bone::create(boneData, parent, name));
    }
    drawOrder_.assign(bones_.begin(), bones_.end());
    std::stable_sort(drawOrder_.begin(), drawOrder_.end(),
                     [](const Bone* a, const Bone* b) { return a->getBoneData().z < b->getBoneData().z; });
    updatePose();
    return true;
}

bool Armature::init(const std::string& name, Bone* /*parentBone*/) { return init(name); }

Bone* Armature::getBone(const std::string& name) const {
    for (Bone* bone : bones_)
        if (bone->getName() == name) return bone;
    return nullptr;
}

void Armature::update(float dt) {
    // A handler may remove this armature from its parent; keep it alive to the end of the frame.
    if (animation_->hasCallbacks()) {
        retain();
        autorelease();
    }
    animation_->update(dt);
}

void Armature::updatePose() {
    // Until a bone reports a box, the empty start rectangle must stay out of the union, or it
    // could stretch the result.
    bool any = false;
    Rect box;
    for (Bone* bone : bones_) {
        bone->updateWorldTransform();
        Rect r;
        if (!bone->getDisplayBox(r)) continue;
        box = any ? box.unionWithRect(r) : r;
        any = true;
    }
    if (!any) box = Rect();
    // A box starting at x = -20 with width 50 gives an offset of 20 and an anchor of 0.4.
    skeletonOffset_ = Vec2(-box.getMinX(), -box.getMinY());
    setContentSize(box.size);
    // The anchor sits on the skeleton's origin so the node's position stays the origin.
    setAnchorPoint(Vec2(box.size.width > 0 ? skeletonOffset_.x / box.size.width : 0,
                        box.size.height > 0 ? skeletonOffset_.y / box.size.height : 0));
}

void Armature::draw(Renderer& renderer, const AffineTransform& transform, uint8_t opacity) {
    const AffineTransform skeletonToScreen =
        AffineTransform{1, 0, 0, 1, skeletonOffset_.x, skeletonOffset_.y}.concat(transform);
    for (Bone* bone : drawOrder_) bone->drawDisplay(renderer, skeletonToScreen, opacity);
}

}  // namespace eng
