#pragma once
#include <string>

#include "engine/anim/ArmatureData.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

namespace eng {

class Sprite;

/// One bone of an armature: its pose, its displays, and its place in the hierarchy. Bones are
/// kept and drawn by their armature, not attached to the scene graph; hiding a bone hides its
/// display.
class Bone final : public Node {
public:
    /// `data` must outlive the bone (the armature keeps its definition alive).
    static Bone* create(const BoneData& data, Bone* parent, const std::string& armatureName);

    const BoneData& getBoneData() const { return *data_; }
    Bone* getParentBone() const { return parentBone_; }
    /// Current local transform, set by the animation.
    const BoneTransform& getTransform() const { return transform_; }
    void setTransform(const BoneTransform& t) { transform_ = t; }
    /// Index into the displays; -1 (or out of range) shows nothing.
    void changeDisplayWithIndex(int index);
    int getDisplayIndex() const { return displayIndex_; }
    /// The sprite shown now, or nullptr.
    Sprite* getDisplayRenderNode() const;

    /// Bone space → skeleton space, valid after the armature's last pose update.
    const AffineTransform& getWorldTransform() const { return world_; }
    /// Recomputes the world transform from the parent's (parents are updated first).
    void updateWorldTransform();
    /// The current display's rectangle in skeleton space; false when nothing is shown.
    bool getDisplayBox(Rect& out) const;
    /// Draws the current display; `skeletonToScreen` maps skeleton space to the screen.
    void drawDisplay(Renderer& renderer, const AffineTransform& skeletonToScreen, uint8_t opacity);

    bool init(const BoneData& data, Bone* parent, const std::string& armatureName);

private:
    const BoneData* data_ = nullptr;
    Bone* parentBone_ = nullptr;  // not retained: the armature keeps every bone
    BoneTransform transform_;
    AffineTransform world_;
    int displayIndex_ = 0;
    std::vector<RefPtr<Sprite>> displays_;  // nullptr where an image could not be loaded
};

}  // namespace eng
