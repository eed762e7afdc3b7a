#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/tilemap/TMXMapInfo.h"

namespace eng {

/// Map files parsed ahead of the loads that will ask for them (a screen that knows what comes
/// next spreads the parsing over its own frames): a map made from one of them uses the held
/// parse instead of reading and parsing the file again. Held by full path until `clear`.
/// Main thread only.
class TMXMapsAhead {
public:
    static TMXMapsAhead& getInstance();

    /// Parses `file` now unless its parse is held already; false when it does not parse
    /// (nothing is held then, and the load says why).
    bool prepare(const std::string& file);
    /// The held parse of `file`, or nullptr.
    std::shared_ptr<const TMXMapInfo> find(const std::string& file) const;
    /// Drops every held parse.
    void clear() { parsed_.clear(); }
    size_t size() const { return parsed_.size(); }

private:
    std::map<std::string, std::shared_ptr<const TMXMapInfo>> parsed_;
};

}  // namespace eng
