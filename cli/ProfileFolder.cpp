/*
 * Settles on one profile folder and tests it before handing it out. Whichever source names the
 * path, it passes the same check, and a failure comes back as text with the path left empty, so
 * callers look at the error first. The temporary flag is set only for a folder made here, and it
 * alone permits the later removal.
 */
#include "cli/ProfileFolder.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/storage/FileUtils.h"

namespace fs = std::filesystem;

namespace {

/// Why `folder` cannot hold a profile, or "" when it can; made first when missing.
std::string problemWith(const std::string& folder) {
    std::error_code ec;
    // A folder that already exists is no error here.
    fs::create_directories(folder, ec);
    if (ec) return "cannot be made (" + ec.message() + ")";
    if (!fs::is_directory(folder, ec)) return "is not a folder";
    // Search permission is asked for too, because files inside a folder cannot be opened without
    // it.
    if (::access(folder.c_str(), R_OK | W_OK | X_OK) != 0) return std::string("cannot be written in (") + std::strerror(errno) + ")";
    return "";
}

/// A new empty folder below the temporary folder, or "" when none can be made.
std::string freshFolder() {
    std::error_code ec;
    const fs::path tmp = fs::temp_directory_path(ec);  // TMPDIR when it names a folder, else /tmp
    std::string pattern = ((ec ? fs::path("/tmp") : tmp) / "runner-profile-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so on success the pattern itself holds the
    // new folder's name.
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

}  // namespace

ProfileFolder ProfileFolder::choose(const std::optional<std::string>& asked, bool temporary) {
    ProfileFolder out;
    if (asked && asked->empty()) {
        out.error = "--data-dir: an empty name names no folder";
        return out;
    }
    std::string path;
    if (asked) {
        path = *asked;
    } else if (temporary) {
        path = freshFolder();
        if (path.empty()) {
            out.error = std::string("cannot make a temporary profile folder (") + std::strerror(errno) + "); name one with --data-dir DIR";
            return out;
        }
        out.temporary = true;
    } else {
        path = eng::FileUtils::defaultWritablePath();
        if (path.empty()) {
            out.error = "no profile folder: HOME is unset and XDG_DATA_HOME is not an absolute path; name one with --data-dir DIR";
            return out;
        }
    }
    if (const std::string problem = problemWith(path); !problem.empty()) {
        out.error = "the profile folder " + path + " " + problem;
        return out;
    }
    out.path = path;
    return out;
}

void ProfileFolder::removeIfTemporary() const {
    if (!temporary || path.empty()) return;
    std::error_code ignored;
    // Failures go into the error code instead of being thrown, as main also calls this from a
    // destructor.
    fs::remove_all(path, ignored);
}
