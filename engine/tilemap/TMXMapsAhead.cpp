/*
 * Keeps parsed maps in a table keyed by resolved full path, so two names that resolve to the same
 * file share one parse.
 */
#include "engine/tilemap/TMXMapsAhead.h"

#include "engine/storage/FileUtils.h"

namespace eng {

TMXMapsAhead& TMXMapsAhead::getInstance() {
    static TMXMapsAhead instance;
    return instance;
}

bool TMXMapsAhead::prepare(const std::string& file) {
    const std::string key = FileUtils::getInstance().fullPathForFilename(file);
    if (key.empty()) return false;
    if (parsed_.count(key)) return true;
    std::string ignored;
    std::shared_ptr<const TMXMapInfo> info = TMXMapInfo::parse(file, ignored);
    if (!info) return false;
    parsed_.emplace(key, std::move(info));
    return true;
}

std::shared_ptr<const TMXMapInfo> TMXMapsAhead::find(const std::string& file) const {
    // With nothing held, the path lookup is skipped, so a load costs only this test extra.
    if (parsed_.empty()) return nullptr;
    const auto it = parsed_.find(FileUtils::getInstance().fullPathForFilename(file));
    return it == parsed_.end() ? nullptr : it->second;
}

}  // namespace eng
