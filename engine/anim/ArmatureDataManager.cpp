/*
 * Turns JSON armature files into shared ArmatureData records and keeps them in a table by armature
 * name. Small typed readers fetch single values and throw when one has the wrong type; the
 * display, movement and armature readers build on them and add the checks that span several
 * values. Within an armature the bones are read before the movements, because movements refer to
 * bones by name and are stored by bone index. Every throw ends in the single catch of
 * addArmatureFileInfo, which logs it and returns false, so a file is registered whole or not at
 * all.
 */
#include "engine/anim/ArmatureDataManager.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/storage/FileUtils.h"

namespace eng {
namespace {

using nlohmann::json;

constexpr int kFormatVersion = 1;
constexpr float kDefaultFrameRate = 60.0f;
constexpr float kOpaque = 255.0f;
/// The most one file's armatures may take in memory. Every movement keeps a keyframe list per
/// bone, so a few bytes naming many bones and movements imply gigabytes; the game's largest file
/// needs about 60 KB.
constexpr size_t kMaxFileBytes = 16u * 1024u * 1024u;

/// The memory the file's armatures will take, charged before each allocation is made.
class MemoryBudget {
public:
    // Divides the remaining room instead of multiplying the request, so a huge count cannot
    // overflow. For 24-byte items and nothing used yet, 16777216 / 24 lets through at most 699050.
    // The subtraction cannot wrap, because used_ grows only after this check and so stays within
    // kMaxFileBytes. bytesEach must not be zero.
    void charge(size_t count, size_t bytesEach) {
        if (count > (kMaxFileBytes - used_) / bytesEach)
            throw std::runtime_error("its armatures need more than " + std::to_string(kMaxFileBytes >> 20) +
                                     " MB (bones, movements and keyframes)");
        used_ += count * bytesEach;
    }

private:
    size_t used_ = 0;
};

// Keeps the trailing slash so that a name can be appended directly: "a/b/hero.json" gives "a/b/".
// A path without a slash gives "", which leaves appended names unchanged.
std::string folderOf(const std::string& file) {
    const auto slash = file.find_last_of('/');
    return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

// Only a missing key yields the fallback; a key that is present with another type, null included,
// throws. The readers below follow the same rule.
float number(const json& object, const char* key, float fallback) {
    const auto it = object.find(key);
    if (it == object.end()) return fallback;
    if (!it->is_number()) throw std::runtime_error(std::string("'") + key + "' is not a number");
    return it->get<float>();
}

int integer(const json& object, const char* key, int fallback) {
    const auto it = object.find(key);
    if (it == object.end()) return fallback;
    // A number written with a fraction, such as 3.0, is stored as floating point and is rejected
    // here.
    if (!it->is_number_integer()) throw std::runtime_error(std::string("'") + key + "' is not an integer");
    return it->get<int>();
}

bool boolean(const json& object, const char* key, bool fallback) {
    const auto it = object.find(key);
    if (it == object.end()) return fallback;
    if (!it->is_boolean()) throw std::runtime_error(std::string("'") + key + "' is not a bool");
    return it->get<bool>();
}

std::string text(const json& object, const char* key, const std::string& fallback, bool required = false) {
    const auto it = object.find(key);
    if (it == object.end()) {
        if (required) throw std::runtime_error(std::string("missing '") + key + "'");
        return fallback;
    }
    if (!it->is_string()) throw std::runtime_error(std::string("'") + key + "' is not a string");
    return it->get<std::string>();
}

const json& array(const json& object, const char* key) {
    // Static because the function returns a reference: a missing key must still refer to an array
    // that outlives the call. Otherwise the result points into `object`, which has to stay alive
    // while it is used.
    static const json kEmpty = json::array();
    const auto it = object.find(key);
    if (it == object.end()) return kEmpty;
    if (!it->is_array()) throw std::runtime_error(std::string("'") + key + "' is not an array");
    return *it;
}

// Keyframes pass their bone's rest pose as `fallback`, so they need to list only the position,
// rotation and scale values that differ from it.
BoneTransform readTransform(const json& object, const BoneTransform& fallback) {
    BoneTransform t;
    t.x = number(object, "x", fallback.x);
    t.y = number(object, "y", fallback.y);
    t.rotation = number(object, "rotation", fallback.rotation);
    t.scaleX = number(object, "scaleX", fallback.scaleX);
    t.scaleY = number(object, "scaleY", fallback.scaleY);
    t.opacity = std::clamp(number(object, "opacity", kOpaque), 0.0f, kOpaque);
    return t;
}

DisplayData readDisplay(const json& object, const std::string& folder) {
    if (!object.is_object()) throw std::runtime_error("a display is not an object");
    DisplayData d;
    d.frameName = text(object, "frame", "");
    const std::string image = text(object, "image", "");
    // The folder is added only to a real name; otherwise a display with just a frame would get the
    // folder as its image and fail the next check.
    if (!image.empty()) d.imageFile = folder + image;
    // Equal emptiness means both were given or neither was, and both cases are refused.
    if (d.frameName.empty() == d.imageFile.empty())
        throw std::runtime_error("a display needs exactly one of 'frame' and 'image'");
    d.anchorX = number(object, "anchorX", 0.5f);
    d.anchorY = number(object, "anchorY", 0.5f);
    d.x = number(object, "x", 0);
    d.y = number(object, "y", 0);
    return d;
}

// Needs `armature.bones` to be complete, since bone names are resolved and the keyframe lists
// sized from it.
MovementData readMovement(const json& object, const ArmatureData& armature, MemoryBudget& budget) {
    if (!object.is_object()) throw std::runtime_error("a movement is not an object");
    MovementData m;
    m.name = text(object, "name", "", true);
    m.length = integer(object, "length", 0);
    // A missing length was read as 0 and is refused here too.
    if (m.length < 1) throw std::runtime_error("movement '" + m.name + "' needs a length of at least 1");
    m.loop = boolean(object, "loop", true);
    m.tweenIn = std::max(0, integer(object, "tweenIn", 0));
    budget.charge(1, sizeof(MovementData));
    // Charged before the resize, as every movement gets a list for each bone even if it animates
    // none. With 24-byte lists, 1000 movements over 1000 bones would come to 24 MB and be refused.
    budget.charge(armature.bones.size(), sizeof(std::vector<KeyFrame>));
    m.boneFrames.resize(armature.bones.size());
    const auto bones = object.find("bones");
    if (bones == object.end()) return m;
    if (!bones->is_object()) throw std::runtime_error("'bones' of movement '" + m.name + "' is not an object");
    for (const auto& [boneName, frames] : bones->items()) {
        const int index = armature.boneIndex(boneName);
        if (index < 0) throw std::runtime_error("movement '" + m.name + "' animates unknown bone '" + boneName + "'");
        if (!frames.is_array()) throw std::runtime_error("keyframes of '" + boneName + "' are not an array");
        const BoneTransform& rest = armature.bones[static_cast<size_t>(index)].rest;
        auto& out = m.boneFrames[static_cast<size_t>(index)];
        for (const json& f : frames) {
            if (!f.is_object()) throw std::runtime_error("a keyframe is not an object");
            budget.charge(1, sizeof(KeyFrame));
            KeyFrame k;
            // The fallback of -1 makes a missing frame number fail the range check below. A
            // movement of length 10 accepts frames 0 to 9.
            k.frame = integer(f, "frame", -1);
            if (k.frame < 0 || k.frame >= m.length)
                throw std::runtime_error("keyframe of '" + boneName + "' in '" + m.name + "' lies outside the movement");
            // Frames must strictly increase, so two keyframes on the same frame are refused as
            // well.
            if (!out.empty() && k.frame <= out.back().frame)
                throw std::runtime_error("keyframes of '" + boneName + "' in '" + m.name + "' are not sorted");
            k.transform = readTransform(f, rest);
            k.displayIndex = integer(f, "display", 0);
            k.tween = boolean(f, "tween", true);
            k.event = text(f, "event", "");
            out.push_back(std::move(k));
        }
    }
    return m;
}

std::shared_ptr<ArmatureData> readArmature(const json& object, float frameRate, const std::string& folder,
                                           MemoryBudget& budget) {
    if (!object.is_object()) throw std::runtime_error("an armature is not an object");
    auto armature = std::make_shared<ArmatureData>();
    armature->name = text(object, "name", "", true);
    armature->frameRate = frameRate;
    for (const json& b : array(object, "bones")) {
        if (!b.is_object()) throw std::runtime_error("a bone is not an object");
        budget.charge(1, sizeof(BoneData));
        BoneData bone;
        bone.name = text(b, "name", "", true);
        // Looked up before the bone is appended, or it would find itself.
        if (armature->boneIndex(bone.name) >= 0) throw std::runtime_error("bone '" + bone.name + "' appears twice");
        const std::string parent = text(b, "parent", "");
        if (!parent.empty()) {
            // Searches only the bones already read, so the parent's index is lower than this
            // bone's, and neither a cycle nor a bone that is its own parent can arise.
            bone.parentIndex = armature->boneIndex(parent);
            if (bone.parentIndex < 0)
                throw std::runtime_error("bone '" + bone.name + "' names parent '" + parent + "' not listed before it");
        }
        // Defaults to the bone's own position in the list, so the third bone gets 2 and bones
        // without a z keep file order.
        bone.z = integer(b, "z", static_cast<int>(armature->bones.size()));
        bone.rest = readTransform(b, BoneTransform{});
        for (const json& d : array(b, "displays")) bone.displays.push_back(readDisplay(d, folder));
        armature->bones.push_back(std::move(bone));
    }
    for (const json& m : array(object, "movements")) {
        MovementData movement = readMovement(m, *armature, budget);
        if (armature->movementIndex(movement.name) >= 0)
            throw std::runtime_error("movement '" + movement.name + "' appears twice");
        armature->movements.push_back(std::move(movement));
    }
    return armature;
}

}  // namespace

ArmatureDataManager& ArmatureDataManager::getInstance() {
    static ArmatureDataManager instance;
    return instance;
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& file) {
    // Only files that loaded successfully are recorded, so a failed one is read again on the next
    // call.
    if (files_.count(file)) return true;
    const std::string content = FileUtils::getInstance().getStringFromFile(file);
    if (content.empty()) {
        log("ArmatureDataManager: armature file '%s' %s", file.c_str(), FileUtils::getInstance().whyNotRead(file).c_str());
        return false;
    }
    const std::string folder = folderOf(file);
    // Results are gathered in locals first, so a throw midway leaves the registered armatures
    // untouched and loads no atlas.
    std::vector<std::shared_ptr<ArmatureData>> parsed;
    std::vector<std::string> atlases;
    try {
        const json root = json::parse(content);
        if (!root.is_object()) throw std::runtime_error("the top level is not an object");
        if (integer(root, "version", kFormatVersion) != kFormatVersion) throw std::runtime_error("unknown version");
        const float frameRate = number(root, "frameRate", kDefaultFrameRate);
        if (!(frameRate > 0)) throw std::runtime_error("frameRate must be positive");
        for (const json& a : array(root, "atlases")) {
            if (!a.is_string()) throw std::runtime_error("an atlas name is not a string");
            atlases.push_back(folder + a.get<std::string>());
        }
        // Tested separately because array() treats a missing key as an empty list; an 'armatures'
        // list that is present but empty is accepted.
        if (!root.contains("armatures")) throw std::runtime_error("missing 'armatures'");
        // One budget for the whole file, so many small armatures count together against the limit.
        MemoryBudget budget;
        for (const json& a : array(root, "armatures")) parsed.push_back(readArmature(a, frameRate, folder, budget));
    } catch (const std::exception& e) {
        log("ArmatureDataManager: bad armature file '%s': %s", file.c_str(), e.what());
        return false;
    }
    // A missing atlas is logged by the frame cache; its bones then show nothing.
    for (const std::string& atlas : atlases) SpriteFrameCache::getInstance().addSpriteFramesWithFile(atlas);
    // An armature whose name is already registered replaces the earlier one, and within one file
    // the last wins. Holders of the old shared pointer keep their data.
    for (auto& armature : parsed) armatures_[armature->name] = std::move(armature);
    files_.insert(file);
    return true;
}

// Returns null for an unknown name. The caller shares ownership, so the data outlives a later
// clear() or replacement.
std::shared_ptr<const ArmatureData> ArmatureDataManager::getArmatureData(const std::string& name) const {
    const auto it = armatures_.find(name);
    return it == armatures_.end() ? nullptr : it->second;
}

// Both tables must be emptied together: a file still listed in files_ would be reported as loaded
// while its armatures were gone.
void ArmatureDataManager::clear() {
    armatures_.clear();
    files_.clear();
}

}  // namespace eng
