#pragma once
#include <map>
#include <string>

namespace eng {

/// Key-value store of integers, booleans and strings (defaults 0 / false / "") kept in one
/// small XML file in the user's data folder. A flush is atomic: it writes a temporary file,
/// syncs it and renames it over the old one, so the file on disk is always the previous or the
/// new content. A file that cannot be read is moved aside (one log line) and defaults are used.
class SettingsStore {
public:
    /// Name of the store's file inside the user's data folder.
    static constexpr const char* kFileName = "settings.xml";

    /// The process-wide store. Until `open` is called it opens kFileName in
    /// FileUtils::getWritablePath() on first use.
    static SettingsStore& getInstance();
    /// Points the store at a file and loads it (drops unsaved values).
    void open(const std::string& filePath);
    const std::string& getFilePath() const { return path_; }

    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "") const;
    void setIntegerForKey(const std::string& key, int value);
    void setBoolForKey(const std::string& key, bool value);
    void setStringForKey(const std::string& key, const std::string& value);
    bool hasKey(const std::string& key) const;

    /// Writes the file. Returns false (and logs) when it could not be written.
    bool flush();

private:
    void ensureOpen() const;
    void load() const;
    void moveAside(const std::string& reason) const;
    bool writeAtomically(const std::string& content) const;

    // Mutable so the first read can open the default file lazily.
    mutable std::string path_;
    mutable std::map<std::string, std::string> values_;
};

}  // namespace eng
