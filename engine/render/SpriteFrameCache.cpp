/*
 * Reads atlas property lists into named sprite frames and keeps one reference to each in a map
 * shared by the whole process. A load runs in steps: read the text, settle the texture, then let
 * addFrames turn each entry of the "frames" dictionary into a frame through frameFrom. Entries
 * that cannot be used are counted and skipped, so one bad frame does not cost the rest of the
 * atlas. The set of loaded files makes a second load by name return early, which is why a reload
 * has to erase the name first.
 */
#include "engine/render/SpriteFrameCache.h"

#include "engine/base/Log.h"
#include "engine/render/PropertyList.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/FileUtils.h"

namespace eng {
namespace {

// Keeps the trailing slash, so a file name can be appended directly: "ui/menu.plist" gives "ui/",
// and a path without a slash gives an empty folder.
std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// The first non-empty metadata name wins, "realTextureFileName" before "textureFileName", and is
// taken relative to the plist's folder. With neither, "ui/menu.plist" becomes "ui/menu.png".
std::string textureNameFor(const std::string& plist, const PlistValue& root) {
    if (const PlistValue* meta = root.find("metadata")) {
        for (const char* key : {"realTextureFileName", "textureFileName"}) {
            const PlistValue* v = meta->find(key);
            if (v && !v->text.empty()) return folderOf(plist) + v->text;
        }
    }
    const auto dot = plist.find_last_of('.');
    return (dot == std::string::npos ? plist : plist.substr(0, dot)) + ".png";
}

std::string textOf(const PlistValue& dict, const char* key) {
    const PlistValue* v = dict.find(key);
    return v ? v->text : "";
}

bool flagOf(const PlistValue& dict, const char* key) {
    const PlistValue* v = dict.find(key);
    return v && v->asBool();
}

// Tells addFrames why frameFrom gave no frame, so that the two kinds of skipped entry are counted
// apart in its log line.
enum class FrameFault { None, Malformed, OutsideTexture };

/// Whether the rectangle a frame takes (turned a quarter when rotated; design units) lies within
/// its texture: a frame outside it would draw from pixels that are not there.
bool liesWithin(const Rect& rect, bool rotated, const Texture2D& texture) {
    // The rectangle's size is that of the upright picture, so a rotated 30 x 50 picture takes 50 x
    // 30 in the texture. The comparisons below are all false for NaN, so such a rectangle is
    // turned down too.
    const float w = rotated ? rect.size.height : rect.size.width;
    const float h = rotated ? rect.size.width : rect.size.height;
    const Size size = texture.getContentSize();
    return rect.origin.x >= 0 && rect.origin.y >= 0 && w >= 0 && h >= 0 && rect.origin.x + w <= size.width &&
           rect.origin.y + h <= size.height;
}

/// One frame entry in either layout, its numbers counted in pixels of `scale` a design unit;
/// nullptr (and why in `fault`) when its rectangle is missing, malformed or outside the texture.
SpriteFrame* frameFrom(const PlistValue& entry, Texture2D* texture, float scale, FrameFault& fault) {
    // The presence of "frame" settles the layout once, and every other key is then read in that
    // same layout.
    const bool packerLayout = entry.find("frame") != nullptr;
    auto pixels = parsePlistRect(textOf(entry, packerLayout ? "frame" : "textureRect"));
    // Each fault is set before the test it belongs to, so the early return already carries its
    // reason.
    fault = FrameFault::Malformed;
    if (!pixels) return nullptr;
    const Rect rect(pixels->origin.x / scale, pixels->origin.y / scale, pixels->size.width / scale,
                    pixels->size.height / scale);
    const Vec2 offset = parsePlistPoint(textOf(entry, packerLayout ? "offset" : "spriteOffset")).value_or(Vec2());
    // The fallback is the size still in pixels, because the division by `scale` comes at the end:
    // 64 pixels at scale 2 give 32 design units either way. A missing offset counts as zero.
    const Size source = parsePlistSize(textOf(entry, packerLayout ? "sourceSize" : "spriteSourceSize")).value_or(pixels->size);
    const bool rotated = flagOf(entry, packerLayout ? "rotated" : "textureRotated");
    fault = FrameFault::OutsideTexture;
    if (!liesWithin(rect, rotated, *texture)) return nullptr;
    fault = FrameFault::None;
    return SpriteFrame::create(texture, rect, rotated, Vec2(offset.x / scale, offset.y / scale),
                               Size(source.width / scale, source.height / scale));
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::getInstance() {
    static SpriteFrameCache cache;
    return cache;
}

SpriteFrameCache::~SpriteFrameCache() { removeSpriteFrames(); }

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    // A file counts as loaded by its name alone; reloadSpriteFrames is the way to have it read
    // again.
    if (loadedFiles_.count(plist)) return true;
    const std::string xml = FileUtils::getInstance().getStringFromFile(plist);
    if (xml.empty()) {
        log("SpriteFrameCache: atlas \"%s\" %s", plist.c_str(), FileUtils::getInstance().whyNotRead(plist).c_str());
        return false;
    }
    std::string error;
    // This parse only serves to find the texture's name; addFrames parses the same text for the
    // frames.
    auto root = parsePropertyList(xml, &error);
    if (!root) {
        log("SpriteFrameCache: atlas \"%s\" is not a property list (%s)", plist.c_str(), error.c_str());
        return false;
    }
    const std::string textureFile = textureNameFor(plist, *root);
    Texture2D* texture = TextureCache::getInstance().addImage(textureFile);
    if (!texture) {
        log("SpriteFrameCache: atlas \"%s\" has no texture \"%s\"", plist.c_str(), textureFile.c_str());
        return false;
    }
    return addFrames(plist, xml, texture);
}

// Does not consult loadedFiles_, so a repeated call cuts the frames again from the texture given
// and replaces those of the same names.
bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
    if (!texture) {
        log("SpriteFrameCache: atlas \"%s\" given no texture", plist.c_str());
        return false;
    }
    const std::string xml = FileUtils::getInstance().getStringFromFile(plist);
    if (xml.empty()) {
        log("SpriteFrameCache: atlas \"%s\" %s", plist.c_str(), FileUtils::getInstance().whyNotRead(plist).c_str());
        return false;
    }
    return addFrames(plist, xml, texture);
}

bool SpriteFrameCache::addFrames(const std::string& plist, const std::string& xml, Texture2D* texture) {
    std::string error;
    auto root = parsePropertyList(xml, &error);
    const PlistValue* frames = root ? root->find("frames") : nullptr;
    if (!frames || frames->type != PlistValue::Type::Dict) {
        log("SpriteFrameCache: atlas \"%s\" has no frames (%s)", plist.c_str(), root ? "no frames dict" : error.c_str());
        return false;
    }
    // The largest shipped atlas has 23 frames; each frame held costs about 3 KB.
    constexpr size_t kMaxFrames = 4096;
    // Checked before the first frame is made, so a refused atlas leaves the cache as it was.
    if (frames->dict.size() > kMaxFrames) {
        log("SpriteFrameCache: atlas \"%s\" refused: %zu frames is past the %zu an atlas may have", plist.c_str(),
            frames->dict.size(), kMaxFrames);
        return false;
    }
    // The description counts the pixels of the art it was found with; frames are in design units,
    // so a finer description cuts a design-size picture right too (and the other way round).
    const FileUtils& files = FileUtils::getInstance();
    const float scale = files.contentScaleOf(files.fullPathForFilename(plist));
    int malformed = 0, outside = 0;
    for (const auto& [name, entry] : frames->dict) {
        FrameFault fault = FrameFault::None;
        // Any null without the OutsideTexture fault is counted as malformed.
        if (SpriteFrame* frame = frameFrom(entry, texture, scale, fault)) addSpriteFrame(frame, name);
        else if (fault == FrameFault::OutsideTexture) ++outside;
        else ++malformed;
    }
    if (malformed || outside) {
        log("SpriteFrameCache: atlas \"%s\": %d malformed frames and %d outside its %d x %d texture skipped",
            plist.c_str(), malformed, outside, texture->getPixelsWide(), texture->getPixelsHigh());
    }
    // Recorded even when some entries were skipped, so a later load by name does not retry them.
    loadedFiles_.insert(plist);
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    // Retained before the old frame is released, so adding the very frame already held under this
    // name cannot destroy it in between.
    frame->retain();
    // try_emplace leaves an existing entry untouched, which is what lets the old frame be released
    // before its pointer is overwritten.
    auto [it, inserted] = frames_.try_emplace(name, frame);
    if (!inserted) {
        it->second->release();
        it->second = frame;
    }
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    SpriteFrame* frame = findSpriteFrame(name);
    if (!frame) log("SpriteFrameCache: frame \"%s\" not loaded", name.c_str());
    return frame;
}

SpriteFrame* SpriteFrameCache::findSpriteFrame(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second;
}

void SpriteFrameCache::reloadSpriteFrames() {
    // Walks the copy that getLoadedFiles returns, since each reload erases from and inserts into
    // loadedFiles_.
    for (const std::string& plist : getLoadedFiles()) reloadSpriteFrames(plist);
}

bool SpriteFrameCache::reloadSpriteFrames(const std::string& plist) {
    // Without this the load would return at its first line. Frames are not removed beforehand: if
    // the load fails, the old ones stay available while the file no longer counts as loaded.
    loadedFiles_.erase(plist);
    return addSpriteFramesWithFile(plist);  // each frame replaces the one of its name
}

void SpriteFrameCache::removeSpriteFrames() {
    // The map is moved out first, so the cache is already empty while the releases run.
    auto old = std::move(frames_);
    frames_.clear();
    loadedFiles_.clear();
    for (auto& [name, frame] : old) frame->release();
}

}  // namespace eng
