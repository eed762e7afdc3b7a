#pragma once
#include <map>
#include <set>
#include <string>

namespace eng {

/// Key-value store of integers, booleans and strings (defaults 0 / false / "") kept in one
/// small XML file in the user's data folder. A flush is atomic: it writes a temporary file,
/// syncs it and renames it over the old one, so the file on disk is always the previous or the
/// new content. No value is lost without a word:
/// - a file that is not a settings file is moved aside (one log line) and defaults are used;
/// - a value read back as a number or a boolean that is neither (past surrounding space, `1`/`0`,
///   any case of true/false, `12345.0`) gives the caller's default with one log line per key,
///   and the file is kept aside before the next flush writes over it;
/// - a path that is a folder, a link to nothing or a file that cannot be read is left alone
///   (one log line): the values live in memory only and flushes write nothing.
/// - a document read whole but not as the store writes it (entries inside another element, a
///   key twice: the first wins, an entry holding elements) gives what it holds, with one log
///   line, and is kept aside before the next flush writes over it. Comments, CDATA sections
///   and character references inside values are read as the text they stand for.
/// A flush's temporary is a fresh file (random name, mode 0600) made only where no name was and
/// never through a link. Temporaries left by a process killed during a flush are removed when
/// the file is opened.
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

    /// Writes the file. Returns false (and logs) when it could not be written; false without a
    /// line when the store lives in memory only (its path could not be read).
    bool flush();

    /// The whole store as the document flush writes.
    std::string document() const;
    /// Every key and value of a document as the store would read it from its file; false, with
    /// what is wrong in `why`, for a document it would not read (not XML, not a settings file).
    static bool readDocument(const std::string& text, std::map<std::string, std::string>& values, std::string& why);
    /// Replaces every value by `values` and flushes, first keeping the file as it was under a
    /// new name beside it (returned in `keptAs`, "" when there was no file yet). False, with
    /// nothing changed, when the old file cannot be kept or the store lives in memory only.
    bool replaceAll(const std::map<std::string, std::string>& values, std::string& keptAs);

private:
    void ensureOpen() const;
    void load() const;
    void loadText(const std::string& text) const;
    void moveAside(const std::string& reason) const;
    void keepInMemoryOnly(const std::string& reason) const;
    void removeStaleTemporaries() const;
    /// A value of the file that its getter could not read: logged once per key.
    void noteUnreadable(const std::string& key, const std::string& value, const char* expected) const;
    bool keepAsideBeforeWrite();
    bool writeAtomically(const std::string& content) const;

    // Mutable so the first read can open the default file lazily.
    mutable std::string path_;
    mutable std::map<std::string, std::string> values_;
    mutable std::set<std::string> fromFile_;    // keys still holding the value read from the file
    mutable std::set<std::string> reported_;    // keys already logged as unreadable
    mutable bool partlyUnread_ = false;         // the file holds a value a getter could not read
    mutable bool memoryOnly_ = false;           // the path could not be read: never write to it
};

}  // namespace eng
