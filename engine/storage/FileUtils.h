#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

/// Finds and reads asset files below one asset root.
/// Names are relative to the root. Look-up order for a name: if it carries its own folder it is
/// first tried as is; then each search path in list order (root/path/name); then root/name.
/// Overlays are folders below the root that mirror parts of the tree (a language's images and
/// texts): at each of those places, each overlay's copy (root/overlay/...) is tried before the
/// tree's own, so an overlay replaces files without the callers knowing it is there.
/// Absolute names, ".." segments and links that lead outside the root are refused with a log line.
class FileUtils {
public:
    static FileUtils& getInstance();

    void setAssetRoot(const std::string& root);
    const std::string& getAssetRoot() const { return root_; }
    /// Search paths are folders below the root; refused ones (absolute, "..") are dropped with a log line.
    void setSearchPaths(const std::vector<std::string>& paths);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }
    /// Overlay folders below the root, first one first; refused ones are dropped with a log line.
    void setOverlays(const std::vector<std::string>& overlays);
    const std::vector<std::string>& getOverlays() const { return overlays_; }
    /// A folder below the root that mirrors the tree, its overlays included, with art drawn at
    /// `scale` pixels a design unit: at each place its copy of a file is tried just before the
    /// file it stands in for ("2x/en/a.png" before "en/a.png", "2x/a.png" before "a.png"), so a
    /// language's pictures still win over the finer art of another. "" (the default) for none.
    void setScaledArt(const std::string& folder, float scale);
    const std::string& getScaledArt() const { return scaledArt_; }
    /// Pixels per design unit of the image at `fullPath` (as fullPathForFilename gives it): the
    /// scaled art's scale below its folder, 1 elsewhere.
    float contentScaleOf(const std::string& fullPath) const;

    /// Full path of an existing asset, or "" when not found or refused. A name once found is
    /// remembered until the root, the search paths or the overlays change: screens ask for the
    /// same files again and again, and the asset tree does not change under a running game.
    std::string fullPathForFilename(const std::string& name) const;
    /// The name below the root of the file `name` would find if the overlays were `overlays`
    /// ("" when none): for loading ahead what a screen will find once it sets them.
    std::string nameUnderOverlays(const std::string& name, const std::vector<std::string>& overlays) const;
    bool isFileExist(const std::string& name) const;
    /// Whole file as bytes; nullopt when missing, refused or unreadable (a read error, a file
    /// past its format's size limit, one that changed size while read: see readRegularFile).
    /// Logs nothing: the caller names the file in its own line, with whyNotRead.
    std::optional<std::vector<uint8_t>> getDataFromFile(const std::string& name) const;
    /// Whole file as text; "" when missing or unreadable.
    std::string getStringFromFile(const std::string& name) const;
    /// Why the last read of `name` gave nothing, for the caller's line: "not found", or
    /// "cannot be read (...)" and the like for a file that is there.
    std::string whyNotRead(const std::string& name) const;
    static constexpr const char* kNotFound = "not found";

    /// Overrides the user's data folder (command-line option); "" goes back to the environment.
    void setWritablePath(const std::string& path) { writablePath_ = path; }
    /// The user's data folder, without a trailing slash, created on demand: the override, else
    /// defaultWritablePath(); "" (with a log line) when there is neither.
    std::string getWritablePath() const;
    /// $RUNNER_DATA_DIR, else $XDG_DATA_HOME/runner when that is absolute, else
    /// $HOME/.local/share/runner; "" when none of them is set.
    static std::string defaultWritablePath();

private:
    std::string lookUp(const std::string& name, const std::vector<std::string>& overlays) const;

    std::string root_ = "assets";
    mutable std::unordered_map<std::string, std::string> found_;  // name → full path, found ones only
    mutable std::unordered_map<std::string, std::string> unread_;  // name → why its last read failed
    std::vector<std::string> searchPaths_;
    std::vector<std::string> overlays_;
    std::string scaledArt_;
    float scaledArtScale_ = 1;
    std::string writablePath_;
};

}  // namespace eng
