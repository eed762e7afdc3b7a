#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng {

/// Finds and reads asset files below one asset root.
/// Names are relative to the root. Look-up order for a name: if it carries its own folder it is
/// first tried as is; then each search path in list order (root/path/name); then root/name.
/// Absolute names, ".." segments and links that lead outside the root are refused with a log line.
class FileUtils {
public:
    static FileUtils& getInstance();

    void setAssetRoot(const std::string& root);
    const std::string& getAssetRoot() const { return root_; }
    void setSearchPaths(const std::vector<std::string>& paths);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    /// Full path of an existing asset, or "" when not found or refused.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;
    std::optional<std::vector<uint8_t>> getDataFromFile(const std::string& name) const;
    /// Whole file as text; "" when missing.
    std::string getStringFromFile(const std::string& name) const;

    /// The user's data folder (created on demand).
    void setWritablePath(const std::string& path) { writablePath_ = path; }
    std::string getWritablePath() const;

private:
    std::string root_ = "assets";
    std::vector<std::string> searchPaths_;
    std::string writablePath_;
};

}  // namespace eng
