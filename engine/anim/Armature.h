#pragma once
#include <memory>
#include <string>

#include "engine/anim/ArmatureAnimation.h"
#include "engine/anim/ArmatureData.h"
#include "engine/anim/Bone.h"
#include "engine/scene/Node.h"

namespace eng {

/// A skeletal animation node built from a registered armature definition. The node's position is
/// the skeleton's origin; content size and bounding box follow the visible displays. It advances
/// its animation in `update` (scheduled at init), so it is paused while off the stage.
class Armature : public Node {
public:
    /// An armature of a registered definition, or nullptr (one log line) if the name is unknown.
    static Armature* create(const std::string& name);
    Armature();
    ~Armature() override;

    /// An empty armature with no bones.
    bool init() override;
    /// Builds the bones of the named definition; false if it is unknown.
    virtual bool init(const std::string& name);
    /// Same; `parentBone` is accepted for nesting and ignored (armatures here are not nested).
    virtual bool init(const std::string& name, Bone* parentBone);

    ArmatureAnimation* getAnimation() const { return animation_.get(); }
    /// Bone by name, or nullptr.
    Bone* getBone(const std::string& name) const;
    const RefVector<Bone>& getBones() const { return bones_; }
    const ArmatureData* getArmatureData() const { return data_.get(); }

    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& transform, uint8_t opacity) override;

    /// Recomputes bone transforms, content size and anchor from the bones' current poses.
    void updatePose();

private:
    std::shared_ptr<const ArmatureData> data_;
    std::unique_ptr<ArmatureAnimation> animation_;
    RefVector<Bone> bones_;               // definition order: parents before children
    std::vector<Bone*> drawOrder_;        // by z, then definition order
    Vec2 skeletonOffset_;                 // skeleton origin in node space
};

}  // namespace eng
