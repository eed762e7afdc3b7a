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

    /// Refused (false, `message` says why) while another process holds it, and also when it
    /// cannot be taken at all (a folder the game may write but not open, a file system without
    /// locks): playing unguarded would let two games write one profile.
    bool acquire(const std::string& folder, std::string& message) override;

private:
    int fd_ = -1;
};

}  // namespace eng
