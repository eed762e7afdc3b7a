#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/ArmatureData.h"

namespace eng {

class Armature;
class Bone;

enum class MovementEventType { START, COMPLETE, LOOP_COMPLETE };

using MovementEventCallback = std::function<void(Armature*, MovementEventType, const std::string& movementID)>;
using FrameEventCallback =
    std::function<void(Bone*, const std::string& event, int originFrameIndex, int currentFrameIndex)>;

/// Plays an armature's movements (rules in docs/formats.md). Owned by its armature and advanced
/// by it once per frame; callbacks run inside that update and may play another movement.
class ArmatureAnimation final {
public:
    explicit ArmatureAnimation(Armature* armature);
    ArmatureAnimation(const ArmatureAnimation&) = delete;
    ArmatureAnimation& operator=(const ArmatureAnimation&) = delete;

    /// Plays the named movement from its first frame. `durationTo` is the blend in frames and
    /// `loop` 0/1 forces looping; -1 keeps the movement's own setting. Unknown name: one log line.
    void play(const std::string& movementName, int durationTo = -1, int loop = -1);
    /// Same, by the movement's position in the data file.
    void playWithIndex(int index, int durationTo = -1, int loop = -1);
    /// Multiplies playback speed; negative counts as 0.
    void setSpeedScale(float scale) { speedScale_ = scale < 0 ? 0 : scale; }
    float getSpeedScale() const { return speedScale_; }
    /// Name of the movement last played, "" before the first.
    std::string getCurrentMovementID() const;
    /// Integer frame of the playhead.
    int getCurrentFrameIndex() const;
    /// True once a non-looping movement has reached its end, and while nothing was played.
    bool isComplete() const { return complete_; }
    bool isPlaying() const { return movement_ && !paused_ && !complete_; }
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    /// Stops at the current pose; no more events.
    void stop();
    size_t getMovementCount() const;

    void setMovementEventCallFunc(MovementEventCallback callback) { movementCallback_ = std::move(callback); }
    void setFrameEventCallFunc(FrameEventCallback callback) { frameCallback_ = std::move(callback); }
    bool hasCallbacks() const { return static_cast<bool>(movementCallback_) || static_cast<bool>(frameCallback_); }

    /// Advances by `dt` seconds and poses the bones; the armature calls it from its update.
    void update(float dt);
    /// Poses the bones for the current playhead without advancing.
    void applyPose();

private:
    void fireFramesUpTo(int lastFrame, uint64_t generation);
    float blendWeight() const;

    Armature* armature_;  // not retained: the armature owns us
    const MovementData* movement_ = nullptr;
    float playhead_ = 0;       ///< frames into the current pass
    float elapsed_ = 0;        ///< frames since play, for the blend
    int firedThrough_ = -1;    ///< last frame of this pass whose events were sent
    int blendFrames_ = 0;
    bool loop_ = false;
    bool complete_ = true;
    bool paused_ = false;
    bool startPending_ = false;
    float speedScale_ = 1;
    uint64_t generation_ = 0;  ///< bumped by play/stop so callbacks can cut a pass short
    std::vector<BoneTransform> blendFrom_;
    MovementEventCallback movementCallback_;
    FrameEventCallback frameCallback_;
};

}  // namespace eng
