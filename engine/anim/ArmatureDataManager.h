#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/anim/ArmatureData.h"

namespace eng {

/// Registry of armature definitions read from data files (format: docs/formats.md).
class ArmatureDataManager {
public:
    static ArmatureDataManager& getInstance();

    /// Reads `file` (through FileUtils) synchronously and registers its armatures, loading the
    /// atlases it lists into the sprite-frame cache. A file already registered is not read again.
    /// Returns false (one log line naming the file) when it is missing or malformed; nothing of a
    /// malformed file is registered.
    bool addArmatureFileInfo(const std::string& file);
    /// The armature definition, or nullptr. Shared so armatures keep it alive after a clear.
    std::shared_ptr<const ArmatureData> getArmatureData(const std::string& name) const;
    /// Forgets every file and armature (tests).
    void clear();

private:
    ArmatureDataManager() = default;

    std::map<std::string, std::shared_ptr<const ArmatureData>> armatures_;
    std::set<std::string> files_;
};

}  // namespace eng
