#pragma once
#include "engine/storage/ProfileLock.h"

namespace eng {

/// An advisory lock on the folder itself (flock on the open folder), so no file is left behind
/// and the system lets go of it when the process dies.
class FolderLock final : public ProfileLock {
public:
    FolderLock() = default;
    ~FolderLock() override;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    /// A folder that cannot be made or opened is not refused: the settings store then reports
    /// its own failures, and the game plays.
    bool acquire(const std::string& folder, std::string& message) override;

private:
    int fd_ = -1;
};

}  // namespace eng
