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
    bool hasKey(const std::string& key) const { return values_.count(key) != 0; }

    /// Writes the file. Returns false (and logs) when it could not be written.
    bool flush();

private:
    void load();
    std::string path_;
    std::map<std::string, std::string> values_;
};

}  // namespace eng
