#pragma once
#include <map>
#include <set>
#include <vector>
#include <string>

#include "engine/render/SpriteFrame.h"

namespace eng {

/// Named sprite frames from XML property-list atlases (texture-packer layout: frame, offset,
/// rotated, sourceColorRect, sourceSize; or textureRect, spriteOffset, spriteSourceSize,
/// textureRotated). Holds one reference to each frame, and so to each atlas texture.
class SpriteFrameCache {
public:
    static SpriteFrameCache& getInstance();

    /// Adds the frames of `plist`; the texture is the one the plist names (relative to the
    /// plist's folder), else the plist's name with ".png". A file already added is skipped.
    /// False (one log line naming the file) when the plist or its texture cannot be read.
    bool addSpriteFramesWithFile(const std::string& plist);
    /// Adds the frames of `plist` cut from an already loaded `texture`.
    bool addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
    /// Adds or replaces one frame.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    /// The frame, or nullptr and one log line naming it. Not retained for the caller.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    /// Like getSpriteFrameByName, but silent when missing.
    SpriteFrame* findSpriteFrame(const std::string& name) const;
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const { return loadedFiles_.count(plist) != 0; }
    /// Reads every loaded description again, each with its picture as the file service finds
    /// them now (after another art was chosen): the frames of each name are replaced, and
    /// sprites keep the frames they hold.
    void reloadSpriteFrames();
    /// The same for one loaded description (a few a frame spread the decoding).
    bool reloadSpriteFrames(const std::string& plist);
    /// The descriptions loaded, in name order.
    std::vector<std::string> getLoadedFiles() const { return {loadedFiles_.begin(), loadedFiles_.end()}; }
    void removeSpriteFrames();

private:
    SpriteFrameCache() = default;
    ~SpriteFrameCache();
    bool addFrames(const std::string& plist, const std::string& xml, Texture2D* texture);

    std::map<std::string, SpriteFrame*> frames_;  // retained
    std::set<std::string> loadedFiles_;
};

}  // namespace eng
