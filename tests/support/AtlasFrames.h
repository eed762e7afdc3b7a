#pragma once
// The frames an atlas description names, read through the file service (so through its overlays).
#include <map>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/render/PropertyList.h"
#include "engine/storage/FileUtils.h"

namespace testsupport {

/// Frame name → rectangle in the texture; an unreadable rectangle reads as empty.
inline std::map<std::string, eng::Rect> atlasFrames(const std::string& plist) {
    std::map<std::string, eng::Rect> out;
    auto root = eng::parsePropertyList(eng::FileUtils::getInstance().getStringFromFile(plist));
    if (!root) return out;
    if (const eng::PlistValue* frames = root->find("frames")) {
        for (const auto& [name, value] : frames->dict) {
            const eng::PlistValue* rect = value.find("frame");
            out[name] = rect ? eng::parsePlistRect(rect->text).value_or(eng::Rect{}) : eng::Rect{};
        }
    }
    return out;
}

}  // namespace testsupport
