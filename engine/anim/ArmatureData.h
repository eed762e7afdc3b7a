#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng {

/// One image a bone can show (see docs/formats.md).
struct DisplayData {
    std::string frameName;  ///< sprite frame of a loaded atlas, or
    std::string imageFile;  ///< image file, already joined with the data file's folder
    float anchorX = 0.5f, anchorY = 0.5f;
    float x = 0, y = 0;  ///< offset in the bone's space
};

/// A bone's local transform relative to its parent: design units, degrees clockwise.
struct BoneTransform {
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    float opacity = 255;
};

struct BoneData {
    std::string name;
    int parentIndex = -1;  ///< index of the parent bone, always lower than this bone's own
    int z = 0;
    BoneTransform rest;
    std::vector<DisplayData> displays;
};

struct KeyFrame {
    int frame = 0;
    BoneTransform transform;
    int displayIndex = 0;  ///< -1 shows nothing
    bool tween = true;
    std::string event;
};

struct MovementData {
    std::string name;
    int length = 1;        ///< frames
    bool loop = true;
    int tweenIn = 0;       ///< frames
    /// Keyframes per bone index, sorted by frame; an empty list keeps the rest pose.
    std::vector<std::vector<KeyFrame>> boneFrames;
};

struct ArmatureData {
    std::string name;
    float frameRate = 60;  ///< frames per second
    std::vector<BoneData> bones;
    std::vector<MovementData> movements;

    int boneIndex(const std::string& boneName) const;
    int movementIndex(const std::string& movementName) const;
};

}  // namespace eng
