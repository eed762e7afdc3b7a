/*
 * Turns elapsed time into bone poses and events for one armature. Starting a movement resets the
 * playhead and snapshots the bones for blending; update then moves the playhead in frames, sends
 * the events it passed and poses the bones, which ends in the armature's updatePose. Callbacks run
 * in the middle of this and may start or stop playback, so a successful play or a stop bumps
 * generation_, and update gives up its pass once its saved value no longer matches.
 */
#include "engine/anim/ArmatureAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Armature.h"
#include "engine/base/Log.h"

namespace eng {
namespace {

/// Steps are nominally whole frames (dt = 1/60 s at 60 frames/s); float rounding must not drop one.
constexpr float kFrameSnap = 1e-3f;

float lerp(float a, float b, float t) { return a + (b - a) * t; }

// Rotation is blended as a plain number with no wrap-around: from 350 to 10 the midpoint is 180,
// not 0.
BoneTransform lerp(const BoneTransform& a, const BoneTransform& b, float t) {
    return {lerp(a.x, b.x, t),           lerp(a.y, b.y, t),           lerp(a.rotation, b.rotation, t),
            lerp(a.scaleX, b.scaleX, t), lerp(a.scaleY, b.scaleY, t), lerp(a.opacity, b.opacity, t)};
}

struct Pose {
    BoneTransform transform;
    int displayIndex = 0;
};

/// The keyed pose of one bone at `playhead` frames (see docs/formats.md).
Pose poseAt(const std::vector<KeyFrame>& frames, const BoneTransform& rest, float playhead) {
    if (frames.empty()) return {rest, 0};
    // Finds the first key strictly after the playhead, so a key exactly at the playhead is already
    // the current one.
    auto next = std::upper_bound(frames.begin(), frames.end(), playhead,
                                 [](float p, const KeyFrame& k) { return p < static_cast<float>(k.frame); });
    if (next == frames.begin()) return {next->transform, next->displayIndex};
    const KeyFrame& current = *(next - 1);
    if (next == frames.end() || !current.tween) return {current.transform, current.displayIndex};
    // The divisor is above zero because next lies after the playhead and current does not. With
    // keys at 10 and 20, playhead 15 gives 0.5. The display index stays that of the current key.
    const float t = (playhead - static_cast<float>(current.frame)) / static_cast<float>(next->frame - current.frame);
    return {lerp(current.transform, next->transform, t), current.displayIndex};
}

}  // namespace

ArmatureAnimation::ArmatureAnimation(Armature* armature) : armature_(armature) {}

void ArmatureAnimation::play(const std::string& movementName, int durationTo, int loop) {
    const ArmatureData* data = armature_->getArmatureData();
    const int index = data ? data->movementIndex(movementName) : -1;
    if (index < 0) {
        log("ArmatureAnimation: armature '%s' has no movement '%s'", data ? data->name.c_str() : "",
            movementName.c_str());
        return;
    }
    playWithIndex(index, durationTo, loop);
}

void ArmatureAnimation::playWithIndex(int index, int durationTo, int loop) {
    const ArmatureData* data = armature_->getArmatureData();
    if (!data || index < 0 || static_cast<size_t>(index) >= data->movements.size()) {
        log("ArmatureAnimation: armature '%s' has no movement number %d", data ? data->name.c_str() : "", index);
        return;
    }
    movement_ = &data->movements[static_cast<size_t>(index)];
    loop_ = loop < 0 ? movement_->loop : loop > 0;
    blendFrames_ = durationTo < 0 ? movement_->tweenIn : durationTo;
    blendFrom_.clear();
    // Taken before applyPose below overwrites the bones. With a blend length above zero the weight
    // starts at 0, so that call leaves the old transforms in place.
    for (Bone* bone : armature_->getBones()) blendFrom_.push_back(bone->getTransform());
    playhead_ = 0;
    elapsed_ = 0;
    firedThrough_ = -1;
    complete_ = false;
    paused_ = false;
    // START goes out from the next update, not from inside play.
    startPending_ = true;
    ++generation_;
    applyPose();
}

void ArmatureAnimation::stop() {
    complete_ = true;
    startPending_ = false;
    ++generation_;
}

std::string ArmatureAnimation::getCurrentMovementID() const { return movement_ ? movement_->name : std::string(); }

int ArmatureAnimation::getCurrentFrameIndex() const {
    if (!movement_) return 0;
    // A finished movement has its playhead at length, one past the last frame: length 30 reports
    // 29.
    return std::min(static_cast<int>(std::floor(playhead_)), movement_->length - 1);
}

size_t ArmatureAnimation::getMovementCount() const {
    const ArmatureData* data = armature_->getArmatureData();
    return data ? data->movements.size() : 0;
}

void ArmatureAnimation::update(float dt) {
    if (!movement_ || paused_ || complete_) return;
    const uint64_t generation = generation_;
    if (startPending_) {
        // Cleared before the callback: a handler that plays another movement sets it again, and
        // clearing afterwards would lose that START.
        startPending_ = false;
        if (movementCallback_) movementCallback_(armature_, MovementEventType::START, movement_->name);
        if (generation != generation_) return;
    }
    const float advance = dt * armature_->getArmatureData()->frameRate * speedScale_;
    elapsed_ += advance;
    playhead_ += advance;
    const float nearest = std::round(playhead_);
    // Without the snap a playhead of 2.9996 would floor to 2 and send frame 3's events one update
    // late.
    if (std::fabs(playhead_ - nearest) < kFrameSnap) playhead_ = nearest;
    const float length = static_cast<float>(movement_->length);
    // A long step can cross several passes: each pass still sends its events and its loop event.
    while (playhead_ >= length) {
        fireFramesUpTo(movement_->length - 1, generation);
        if (generation != generation_) return;
        if (!loop_) {
            // State and pose are final before COMPLETE is sent, so a movement started by the
            // handler is not overwritten here.
            playhead_ = length;
            complete_ = true;
            applyPose();
            if (movementCallback_) movementCallback_(armature_, MovementEventType::COMPLETE, movement_->name);
            return;
        }
        // With length 10, a playhead of 23 becomes 13 and then 3: two LOOP_COMPLETE events, then
        // the events of frames 0 to 3.
        playhead_ -= length;
        firedThrough_ = -1;
        if (movementCallback_) movementCallback_(armature_, MovementEventType::LOOP_COMPLETE, movement_->name);
        if (generation != generation_) return;
    }
    fireFramesUpTo(static_cast<int>(std::floor(playhead_)), generation);
    if (generation != generation_) return;
    applyPose();
}

void ArmatureAnimation::fireFramesUpTo(int lastFrame, uint64_t generation) {
    if (lastFrame <= firedThrough_) return;
    const int from = firedThrough_;
    // Advanced even when no frame callback is set, so one installed later gets no events from
    // frames already passed.
    firedThrough_ = lastFrame;
    if (!frameCallback_) return;
    struct Pending {
        int frame;
        Bone* bone;
        const std::string* event;
    };
    std::vector<Pending> pending;
    const auto& bones = armature_->getBones();
    for (size_t i = 0; i < movement_->boneFrames.size() && i < bones.size(); ++i)
        for (const KeyFrame& k : movement_->boneFrames[i])
            if (!k.event.empty() && k.frame > from && k.frame <= lastFrame) pending.push_back({k.frame, bones.at(i), &k.event});
    // Keys were gathered bone by bone; sorting puts them in time order, and the stable sort keeps
    // bone order within a frame.
    std::stable_sort(pending.begin(), pending.end(), [](const Pending& a, const Pending& b) { return a.frame < b.frame; });
    const int current = getCurrentFrameIndex();
    for (const Pending& p : pending) {
        // The handler may play another movement, which ends this pass's events.
        frameCallback_(p.bone, *p.event, p.frame, std::max(p.frame, std::min(current, lastFrame)));
        if (generation != generation_) return;
    }
}

// Four frames into a blend of ten gives 0.4; a length of zero or less means no blend.
float ArmatureAnimation::blendWeight() const {
    if (blendFrames_ <= 0) return 1.0f;
    return std::min(1.0f, elapsed_ / static_cast<float>(blendFrames_));
}

void ArmatureAnimation::applyPose() {
    if (!movement_) return;
    const ArmatureData* data = armature_->getArmatureData();
    const auto& bones = armature_->getBones();
    const float weight = blendWeight();
    const float playhead = std::min(playhead_, static_cast<float>(movement_->length));
    for (size_t i = 0; i < bones.size(); ++i) {
        Pose pose = poseAt(movement_->boneFrames[i], data->bones[i].rest, playhead);
        // Only the transform blends; the display switches to the new movement's at once.
        if (weight < 1.0f && i < blendFrom_.size()) pose.transform = lerp(blendFrom_[i], pose.transform, weight);
        bones.at(i)->setTransform(pose.transform);
        bones.at(i)->changeDisplayWithIndex(pose.displayIndex);
    }
    armature_->updatePose();
}

}  // namespace eng
