/*
 * Turns asset names into paths below one root and reads the files, and works out the folder for
 * the user's data. A name goes through lookUp, which tries candidates in a fixed order;
 * fullPathForFilename keeps the hits in found_, and getDataFromFile reads through it and leaves
 * its read failures in unread_. Setters that alter the look-up empty found_, since a kept path may
 * no longer be the first match.
 */
#include "engine/storage/FileUtils.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/storage/FileRead.h"

namespace eng {
namespace fs = std::filesystem;
namespace {

// A relative name with no ".." segment. Empty names are not asset names either.
bool isConfinedName(const std::string& name) {
    if (name.empty() || name.front() == '/') return false;
    // Whole segments are compared, so "a..b.png" passes while "ui/../a.png" does not.
    for (const auto& part : fs::path(name)) {
        if (part == "..") return false;
    }
    return true;
}

// True when `candidate` resolves (links followed) to a place inside `rootCanonical`.
bool staysBelow(const fs::path& candidate, const fs::path& rootCanonical) {
    std::error_code ec;
    const fs::path resolved = fs::canonical(candidate, ec);
    if (ec) return false;
    auto r = rootCanonical.begin();
    auto c = resolved.begin();
    // Compared segment by segment, not as text: with the root /g/assets, /g/assets2/a.png fails at
    // "assets2", where a plain text prefix would match.
    for (; r != rootCanonical.end(); ++r, ++c) {
        if (c == resolved.end() || *r != *c) return false;
    }
    return true;
}

bool hasFolder(const std::string& name) {
    return name.find('/') != std::string::npos;
}

// The folders that stay below the root; each other one costs a log line.
std::vector<std::string> confinedFolders(const std::vector<std::string>& folders, const char* what) {
    std::vector<std::string> kept;
    for (const auto& folder : folders) {
        if (!isConfinedName(folder)) {
            log("FileUtils: %s \"%s\" refused: it must be a folder below the asset root", what, folder.c_str());
            continue;
        }
        kept.push_back(folder);
    }
    return kept;
}

}  // namespace

FileUtils& FileUtils::getInstance() {
    static FileUtils instance;
    return instance;
}

void FileUtils::setAssetRoot(const std::string& root) {
    root_ = root;
    found_.clear();
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    searchPaths_ = confinedFolders(paths, "search path");
    found_.clear();
}

void FileUtils::setOverlays(const std::vector<std::string>& overlays) {
    overlays_ = confinedFolders(overlays, "overlay");
    found_.clear();
}

void FileUtils::setScaledArt(const std::string& folder, float scale) {
    // An empty folder means none and bypasses confinedFolders, which would refuse it with a log
    // line.
    const std::vector<std::string> kept = folder.empty() ? std::vector<std::string>() : confinedFolders({folder}, "scaled art folder");
    scaledArt_ = kept.empty() ? "" : kept.front();
    scaledArtScale_ = scale > 0 ? scale : 1;  // also catches NaN
    found_.clear();
}

float FileUtils::contentScaleOf(const std::string& fullPath) const {
    if (scaledArt_.empty()) return 1;
    // A text prefix is enough because lookUp joins root and folder the same way; the closing slash
    // keeps "assets/2x-old/a.png" from counting as below "assets/2x".
    const std::string prefix = (fs::path(root_) / scaledArt_).string() + "/";
    return fullPath.starts_with(prefix) ? scaledArtScale_ : 1;
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (const auto it = found_.find(name); it != found_.end()) return it->second;
    std::string path = lookUp(name, overlays_);
    // Misses are not kept, so a file that turns up later is found by the next call.
    if (!path.empty()) found_.emplace(name, path);
    return path;
}

std::string FileUtils::nameUnderOverlays(const std::string& name, const std::vector<std::string>& overlays) const {
    // Bypasses found_, whose paths hold for the overlays now set and not for these.
    const std::string path = lookUp(name, overlays);
    if (path.empty()) return "";
    // Worked out on the text alone: with the root "assets", "assets/en/a.png" gives "en/a.png".
    return fs::path(path).lexically_relative(root_).generic_string();
}

std::string FileUtils::lookUp(const std::string& name, const std::vector<std::string>& overlays) const {
    if (!isConfinedName(name)) {
        log("FileUtils: asset name \"%s\" refused: names are relative to the asset root", name.c_str());
        return "";
    }
    std::error_code ec;
    const fs::path root(root_);
    const fs::path rootCanonical = fs::canonical(root, ec);
    if (ec) return "";

    // The order is the priority, place first, then overlay, then scaled before plain. For "a.png"
    // with search path "ui", overlay "en" and scaled art "2x": 2x/en/ui/a.png, en/ui/a.png,
    // 2x/ui/a.png, ui/a.png, then the same four without "ui".
    std::vector<fs::path> places;  // relative to the root
    if (hasFolder(name)) places.push_back(name);
    for (const auto& search : searchPaths_) places.push_back(fs::path(search) / name);
    if (!hasFolder(name)) places.push_back(name);
    std::vector<fs::path> candidates;
    for (const auto& place : places) {
        for (const auto& overlay : overlays) {
            if (!scaledArt_.empty()) candidates.push_back(root / scaledArt_ / overlay / place);
            candidates.push_back(root / overlay / place);
        }
        if (!scaledArt_.empty()) candidates.push_back(root / scaledArt_ / place);
        candidates.push_back(root / place);
    }

    for (const auto& candidate : candidates) {
        // A candidate that cannot be examined counts as absent, and the search goes on.
        if (!fs::is_regular_file(candidate, ec)) continue;
        if (!staysBelow(candidate, rootCanonical)) {
            log("FileUtils: asset \"%s\" refused: %s leads outside the asset root", name.c_str(),
                candidate.string().c_str());
            // The search ends here: no later candidate is tried in place of the refused one.
            return "";
        }
        return candidate.string();
    }
    return "";
}

bool FileUtils::isFileExist(const std::string& name) const {
    return !fullPathForFilename(name).empty();
}

std::optional<std::vector<uint8_t>> FileUtils::getDataFromFile(const std::string& name) const {
    // Drops the reason of an earlier read, so a name that is now simply missing is reported as not
    // found.
    unread_.erase(name);
    std::string path = fullPathForFilename(name);
    if (path.empty()) return std::nullopt;
    FileRead read = readRegularFile(path, assetSizeLimit(name));
    if (!read.ok() && found_.count(name)) {
        // Gone since it was found (a test's temporary tree, an install replaced under the game):
        // looked for afresh once.
        found_.erase(name);
        const std::string again = fullPathForFilename(name);
        if (again.empty()) return std::nullopt;
        // Only a different path is worth a second read; when the look-up gives the same one, the
        // first failure stands and is recorded below.
        if (again != path) read = readRegularFile(again, assetSizeLimit(name));
        path = again;
    }
    if (!read.ok()) {
        unread_[name] = "(" + path + ") " + read.failure;
        return std::nullopt;
    }
    // The move is spelled out because a member of a local is not moved from implicitly on return.
    return std::move(read.bytes);
}

std::string FileUtils::whyNotRead(const std::string& name) const {
    const auto it = unread_.find(name);
    // A name never read, or last read with success, has no entry either and gives the same answer.
    return it == unread_.end() ? kNotFound : it->second;
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
    auto bytes = getDataFromFile(name);
    if (!bytes) return "";
    return std::string(bytes->begin(), bytes->end());
}

std::string FileUtils::defaultWritablePath() {
    // Taken as it stands, with no "/runner" added, unlike the next one, where /data gives
    // /data/runner. A variable set to nothing counts as unset.
    if (const char* dir = std::getenv("RUNNER_DATA_DIR"); dir && *dir) return dir;
    // The XDG rules: a relative XDG_DATA_HOME is invalid and ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') return std::string(xdg) + "/runner";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/runner";
    return "";
}

std::string FileUtils::getWritablePath() const {
    std::string path = writablePath_.empty() ? defaultWritablePath() : writablePath_;
    if (path.empty()) {
        logError("FileUtils: no profile folder: HOME is unset and XDG_DATA_HOME is not an absolute path");
        return path;
    }
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    std::error_code ec;
    fs::create_directories(path, ec);
    // The path is returned even so; a caller learns of the failure when it uses the folder.
    if (ec) logError("FileUtils: cannot create data folder %s: %s", path.c_str(), ec.message().c_str());
    return path;
}

}  // namespace eng
