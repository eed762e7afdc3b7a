/*
 * Picks the game's asset folder by testing candidates until one is an existing directory. find()
 * settles on the first non-empty named folder, usable or not, and walks defaultCandidates() only
 * when none is named. The static helpers work out the executable's folder and its build's source
 * tree.
 */
#include "cli/AssetSearch.h"

#include "engine/storage/FileRead.h"

namespace fs = std::filesystem;

namespace {

bool isFolder(const fs::path& p) {
    std::error_code ignored;
    return !p.empty() && fs::is_directory(p, ignored);
}

bool sameFolder(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    // equivalent() compares the real directories, so symlinks and different spellings match; a
    // missing folder sets ec and gives false.
    return !a.empty() && !b.empty() && fs::equivalent(a, b, ec) && !ec;
}

}  // namespace

std::vector<fs::path> AssetSearch::defaultCandidates() const {
    std::vector<fs::path> out;
    if (!executableDir.empty()) {
        out.push_back((executableDir / installedFromBin).lexically_normal());
        if (sameFolder(executableDir, buildDir)) out.push_back(sourceAssets);
    }
    out.emplace_back("assets");
    return out;
}

AssetSearch::Result AssetSearch::find() const {
    const std::pair<const std::string&, const char*> named[] = {{option, "--assets"}, {environment, "RUNNER_ASSETS"}};
    for (const auto& [folder, source] : named) {
        if (folder.empty()) continue;
        if (isFolder(folder)) return {folder, ""};
        return {"", std::string(source) + ": not a folder: " + folder};
    }
    for (const fs::path& candidate : defaultCandidates())
        if (isFolder(candidate)) return {candidate.string(), ""};
    return {"", ""};
}

fs::path AssetSearch::sourceTreeOfBuild(const fs::path& executableDir) {
    if (executableDir.empty()) return {};
    const eng::FileRead read = eng::readRegularFile((executableDir / kBuildTreeFile).string(), 64 * 1024);
    const std::string text(read.bytes.begin(), read.bytes.end());
    // Without a newline find() returns npos, and substr then takes the whole text.
    const std::string line = text.substr(0, text.find('\n'));
    if (line.empty() || line[0] != '/') return {};
    return line;
}

fs::path AssetSearch::runningExecutableDir(const char* argv0) {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // canonical() clears ec when it succeeds, so the return below judges the last attempt made.
    if (ec && argv0) exe = fs::canonical(argv0, ec);
    return ec ? fs::path() : exe.parent_path();
}
