#pragma once
#include <filesystem>
#include <string>
#include <vector>

/// Where the game's files are looked for, in this order: the --assets folder, $RUNNER_ASSETS,
/// the installed data folder beside the executable, the source tree's assets/ when the
/// executable is the one in its build tree, then ./assets.
struct AssetSearch {
    std::string option;                     // --assets ("" when not given)
    std::string environment;                // $RUNNER_ASSETS ("" when unset)
    std::filesystem::path executableDir;    // folder of the running executable ("" when unknown)
    std::filesystem::path installedFromBin; // data folder relative to the executable's folder
    std::filesystem::path buildDir;         // where the build tree puts the executable
    std::filesystem::path sourceAssets;     // the source tree's assets/

    struct Result {
        std::string root;   // the asset folder; "" when none was found
        std::string error;  // why a folder asked for by name cannot be used; "" otherwise
    };
    /// The first candidate that is a folder. A folder named by --assets or $RUNNER_ASSETS that
    /// is not one is an error, not a reason to play from somewhere else.
    Result find() const;
    /// The folders tried after the named ones, in order.
    std::vector<std::filesystem::path> defaultCandidates() const;

    /// The folder of the running executable, from the kernel when it can say (argv[0] may be a
    /// bare name found on PATH), else from `argv0`.
    static std::filesystem::path runningExecutableDir(const char* argv0);
    /// The source tree of the build whose executable lives in `executableDir`, as the build
    /// names it beside the executable (kBuildTreeFile); "" for an installed executable.
    static std::filesystem::path sourceTreeOfBuild(const std::filesystem::path& executableDir);
    static constexpr const char* kBuildTreeFile = "runner.source-tree";
};
