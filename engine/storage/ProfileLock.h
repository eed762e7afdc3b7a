#pragma once
#include <string>

namespace eng {

/// Keeps one game per profile folder: two games saving into one folder would each replace the
/// other's progress with their own. The desktop locks the folder; a platform that never runs
/// two games on one profile needs no lock.
class ProfileLock {
public:
    virtual ~ProfileLock() = default;
    /// Holds `folder` for this process until the lock is destroyed or the process ends, however
    /// it ends. False, with a sentence for the player in `message`, when another game holds it.
    virtual bool acquire(const std::string& folder, std::string& message) = 0;
};

}  // namespace eng
