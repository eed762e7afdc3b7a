#include "engine/storage/SettingsStore.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>
#include <vector>
#include <tinyxml2.h>

#include "engine/base/Log.h"
#include "engine/storage/FileRead.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/FileWrite.h"

namespace eng {
namespace fs = std::filesystem;
namespace {

constexpr const char* kRootElement = "settings";
constexpr const char* kEntryElement = "entry";
constexpr const char* kKeyAttribute = "key";
constexpr const char* kTemporaryInfix = ".tmp-";  // then the writer's process id, "-" and a random part

// A profile is a few kilobytes; a file far past that is not one this game or a tool made.
constexpr size_t kMaxFileBytes = 4u << 20;

constexpr const char* kSpace = " \t\r\n";

std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(kSpace);
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

// Whole numbers as people and other tools write them: surrounding space, a sign, and a
// fraction of zeros ("12345.0").
std::optional<int> parseInteger(const std::string& raw) {
    const std::string text = trimmed(raw);
    if (text.empty()) return std::nullopt;
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    // strtoll clamps on overflow and reports ERANGE; the int bounds are tested apart because long
    // long is wider, so 3000000000 is refused here.
    if (end == text.c_str() || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return std::nullopt;
    // For "12345.0" the parse stops at the dot and only zeros follow, so end jumps to the
    // terminator; "12.5" and "12." keep their dot and fail the next test.
    if (*end == '.' && end[1] != '\0' && std::strspn(end + 1, "0") == std::strlen(end + 1)) end += std::strlen(end);
    if (*end != '\0') return std::nullopt;
    return static_cast<int>(v);
}

std::optional<bool> parseBool(const std::string& raw) {
    std::string text = trimmed(raw);
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (text == "true" || text == "1") return true;
    if (text == "false" || text == "0") return false;
    return std::nullopt;
}

// A new name every time, so an older file kept aside is never overwritten.
std::string unusedAsideName(const std::string& path) {
    const std::string base = path + ".unreadable-" + std::to_string(std::time(nullptr));
    std::string aside = base;
    std::error_code ec;
    // symlink_status does not follow links, so a link to nothing also counts as a taken name. Two
    // files set aside in the same second get base and base-1.
    for (int n = 1; fs::exists(fs::symlink_status(aside, ec)); ++n) aside = base + "-" + std::to_string(n);
    return aside;
}

}  // namespace

SettingsStore& SettingsStore::getInstance() {
    static SettingsStore instance;
    return instance;
}

void SettingsStore::open(const std::string& filePath) {
    path_ = filePath;
    load();
}

void SettingsStore::ensureOpen() const {
    if (!path_.empty()) return;
    // load works on path_, so it must be set first; a non-empty path_ also marks the store as
    // open.
    path_ = FileUtils::getInstance().getWritablePath() + "/" + kFileName;
    load();
}

void SettingsStore::load() const {
    values_.clear();
    fromFile_.clear();
    reported_.clear();
    partlyUnread_ = false;
    memoryOnly_ = false;
    removeStaleTemporaries();

    std::error_code ec;
    const fs::file_status entry = fs::symlink_status(path_, ec);
    if (entry.type() == fs::file_type::not_found) return;  // a fresh install: defaults, nothing to report
    const fs::file_status target = fs::status(path_, ec);
    if (target.type() == fs::file_type::not_found) return keepInMemoryOnly("is a link to nothing");
    if (fs::is_directory(target)) return keepInMemoryOnly("is a folder");
    if (!fs::is_regular_file(target)) return keepInMemoryOnly("is not a regular file");

    const FileRead read = readRegularFile(path_, kMaxFileBytes);
    if (!read.ok()) return keepInMemoryOnly(read.failure);
    const std::string text(read.bytes.begin(), read.bytes.end());
    loadText(text);
}

namespace {

// The text of a value as a tool may have written it: every text and CDATA part, comments left out.
std::string valueText(const tinyxml2::XMLElement* entry, bool& hasElements) {
    std::string text;
    for (const tinyxml2::XMLNode* n = entry->FirstChild(); n; n = n->NextSibling()) {
        if (const tinyxml2::XMLText* part = n->ToText()) text += part->Value();
        else if (n->ToElement()) hasElements = true;
    }
    return text;
}

const tinyxml2::XMLElement* findElement(const tinyxml2::XMLElement* from, const char* name) {
    if (std::strcmp(from->Name(), name) == 0) return from;
    for (const auto* e = from->FirstChildElement(); e; e = e->NextSiblingElement()) {
        if (const auto* found = findElement(e, name)) return found;
    }
    return nullptr;
}

/// What a settings document holds as far as it can be read, and what in it this store would
/// not have written. `why` is set (and nothing else) when it cannot be read at all.
struct DocumentRead {
    std::string why;
    std::map<std::string, std::string> values;  // the first of a key wins, as the store has always read it
    std::vector<std::string> oddities;  // each once, in the order met
    std::set<std::string> noted;

    void note(const std::string& oddity) {
        if (noted.insert(oddity).second) oddities.push_back(oddity);
    }
};

DocumentRead readSettings(const std::string& text, const char* rootName, const char* entryName, const char* keyName) {
    DocumentRead out;
    tinyxml2::XMLDocument doc;
    if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
        out.why = doc.ErrorStr();
        return out;
    }
    const tinyxml2::XMLElement* root = doc.RootElement();
    const tinyxml2::XMLElement* settings = root ? findElement(root, rootName) : nullptr;
    if (!settings) {
        out.why = "not a settings file";
        return out;
    }
    if (settings != root) out.note(std::string("<") + rootName + "> is inside <" + root->Name() + ">");
    std::map<std::string, int> seen;
    const auto readEntries = [&](const tinyxml2::XMLElement* parent, const auto& self) -> void {
        for (const auto* e = parent->FirstChildElement(); e; e = e->NextSiblingElement()) {
            if (std::strcmp(e->Name(), entryName) != 0) {
                out.note(std::string("entries are inside <") + e->Name() + ">");
                self(e, self);
                continue;
            }
            const char* key = e->Attribute(keyName);
            if (!key) {
                out.note("an entry has no key");
                continue;
            }
            bool hasElements = false;
            std::string value = valueText(e, hasElements);
            if (hasElements) out.note(std::string("the entry \"") + key + "\" holds elements");
            if (++seen[key] == 2) {
                out.note(std::string("\"") + key + "\" is there more than once; the first is used");
            }
            if (seen[key] == 1) out.values.emplace(key, std::move(value));
        }
    };
    readEntries(settings, readEntries);
    return out;
}

}  // namespace

bool SettingsStore::readDocument(const std::string& text, std::map<std::string, std::string>& values,
                                 std::string& why) {
    DocumentRead read = readSettings(text, kRootElement, kEntryElement, kKeyAttribute);
    why = read.why;
    if (why.empty() && !read.oddities.empty()) why = read.oddities.front();  // taken whole or not at all
    if (!why.empty()) return false;
    values = std::move(read.values);
    return true;
}

void SettingsStore::loadText(const std::string& text) const {
    DocumentRead read = readSettings(text, kRootElement, kEntryElement, kKeyAttribute);
    if (!read.why.empty()) {
        moveAside(read.why);
        return;
    }
    for (auto& [key, value] : read.values) {
        values_.emplace(key, std::move(value));
        fromFile_.insert(key);
    }
    // What the writer would not have made is read as far as it goes; the file is kept aside
    // before it is written over, so nothing of it is lost on a guess.
    if (read.oddities.empty()) return;
    partlyUnread_ = true;
    // A hostile file can hold thousands: the line names a few.
    constexpr size_t kNamed = 4;
    std::string list;
    for (size_t i = 0; i < std::min(read.oddities.size(), kNamed); ++i) list += (i ? ", " : "") + read.oddities[i];
    if (read.oddities.size() > kNamed) list += " and " + std::to_string(read.oddities.size() - kNamed) + " more";
    log("SettingsStore: %s is not as this game writes it (%s); its values are read, and the file is kept aside "
        "before it is next written",
        path_.c_str(), list.c_str());
}

void SettingsStore::moveAside(const std::string& reason) const {
    const std::string aside = unusedAsideName(path_);
    std::error_code ec;
    fs::rename(path_, aside, ec);
    if (ec) {
        log("SettingsStore: %s cannot be read (%s) nor moved aside (%s); using defaults", path_.c_str(),
            reason.c_str(), ec.message().c_str());
    } else {
        log("SettingsStore: %s cannot be read (%s); kept as %s, using defaults", path_.c_str(), reason.c_str(),
            aside.c_str());
    }
}

void SettingsStore::keepInMemoryOnly(const std::string& reason) const {
    memoryOnly_ = true;
    log("SettingsStore: %s %s; it is left as it is and this session's progress is not saved", path_.c_str(),
        reason.c_str());
}

void SettingsStore::removeStaleTemporaries() const {
    const fs::path file(path_);
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    const std::string prefix = file.filename().string() + kTemporaryInfix;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        // "PID-RANDOM" as flushes name them, or "PID" as older games did.
        const std::string rest = name.substr(prefix.size());
        const std::string digits = rest.substr(0, rest.find('-'));
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9) continue;
        const pid_t owner = static_cast<pid_t>(std::stol(digits));
        // Another live process may be flushing through it right now; this one is not, while it
        // opens the file. Removing a link removes the link, never what it points to.
        if (owner != ::getpid() && (::kill(owner, 0) == 0 || errno != ESRCH)) continue;
        std::error_code ignored;
        fs::remove(it->path(), ignored);
    }
}

void SettingsStore::noteUnreadable(const std::string& key, const std::string& value, const char* expected) const {
    if (!fromFile_.count(key)) return;  // only what the file holds can be lost by writing over it
    partlyUnread_ = true;
    if (!reported_.insert(key).second) return;
    constexpr size_t kShown = 40;
    const std::string shown = value.size() > kShown ? value.substr(0, kShown) + "..." : value;
    log("SettingsStore: %s: the value \"%s\" of \"%s\" is not %s; using the default, and the file is kept aside "
        "before it is next written",
        path_.c_str(), shown.c_str(), key.c_str(), expected);
}

int SettingsStore::getIntegerForKey(const std::string& key, int defaultValue) const {
    ensureOpen();
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (const std::optional<int> v = parseInteger(it->second)) return *v;
    // The stored text stays as it was, so a value that fails here is still written back by flush
    // unless a setter replaces it.
    noteUnreadable(key, it->second, "a whole number within range");
    return defaultValue;
}

bool SettingsStore::getBoolForKey(const std::string& key, bool defaultValue) const {
    ensureOpen();
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (const std::optional<bool> v = parseBool(it->second)) return *v;
    noteUnreadable(key, it->second, "true or false");
    return defaultValue;
}

std::string SettingsStore::getStringForKey(const std::string& key, const std::string& defaultValue) const {
    ensureOpen();
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void SettingsStore::setIntegerForKey(const std::string& key, int value) { setStringForKey(key, std::to_string(value)); }

void SettingsStore::setBoolForKey(const std::string& key, bool value) { setStringForKey(key, value ? "true" : "false"); }

void SettingsStore::setStringForKey(const std::string& key, const std::string& value) {
    ensureOpen();
    values_[key] = value;
    // The value no longer comes from the file, so a failed parse of it is not the file's loss.
    // partlyUnread_ is left alone: the file on disk may still hold the old value.
    fromFile_.erase(key);
}

bool SettingsStore::hasKey(const std::string& key) const {
    ensureOpen();
    return values_.count(key) != 0;
}

bool SettingsStore::flush() {
    ensureOpen();
    if (memoryOnly_) return false;
    if (partlyUnread_ && !keepAsideBeforeWrite()) return false;
    return writeAtomically(document());
}

std::string SettingsStore::document() const {
    ensureOpen();
    tinyxml2::XMLDocument doc;
    doc.InsertEndChild(doc.NewDeclaration());
    tinyxml2::XMLElement* root = doc.NewElement(kRootElement);
    doc.InsertEndChild(root);
    for (const auto& [key, value] : values_) {
        tinyxml2::XMLElement* e = doc.NewElement(kEntryElement);
        e->SetAttribute(kKeyAttribute, key.c_str());
        e->SetText(value.c_str());
        root->InsertEndChild(e);
    }
    tinyxml2::XMLPrinter printer;
    doc.Print(&printer);
    return std::string(printer.CStr(), static_cast<size_t>(printer.CStrSize() - 1));
}

bool SettingsStore::replaceAll(const std::map<std::string, std::string>& values, std::string& keptAs) {
    ensureOpen();
    keptAs.clear();
    if (memoryOnly_) return false;
    std::error_code ec;
    if (fs::exists(fs::symlink_status(path_, ec))) {
        // A second name for the file as it is: the flush below renames a new file over the
        // first name only, so the old profile stays whole under the second.
        std::string aside = path_ + ".before-import-" + std::to_string(std::time(nullptr));
        for (int n = 1; fs::exists(fs::symlink_status(aside, ec)); ++n) {
            aside = path_ + ".before-import-" + std::to_string(std::time(nullptr)) + "-" + std::to_string(n);
        }
        fs::create_hard_link(path_, aside, ec);
        if (ec) fs::copy_file(path_, aside, ec);
        if (ec) {
            logError("SettingsStore: %s is not replaced: it cannot be kept as %s (%s)", path_.c_str(), aside.c_str(),
                     ec.message().c_str());
            return false;
        }
        keptAs = aside;
    }
    values_ = values;
    fromFile_.clear();
    reported_.clear();
    partlyUnread_ = false;
    return flush();
}

bool SettingsStore::keepAsideBeforeWrite() {
    // A second name for the same file: the original stays in place until the new one replaces
    // it, so a crash in between loses nothing.
    const std::string aside = unusedAsideName(path_);
    std::error_code ec;
    // The rename in writeAtomically gives path_ a new file, so this link goes on naming the old
    // content. copy_file covers file systems without hard links.
    fs::create_hard_link(path_, aside, ec);
    if (ec) fs::copy_file(path_, aside, ec);
    if (ec) {
        logError("SettingsStore: flush of %s refused: it holds values that could not be read and cannot be kept aside "
            "as %s (%s)",
            path_.c_str(), aside.c_str(), ec.message().c_str());
        return false;
    }
    log("SettingsStore: %s kept as %s before it is written over", path_.c_str(), aside.c_str());
    partlyUnread_ = false;
    return true;
}

bool SettingsStore::writeAtomically(const std::string& content) const {
    const fs::path target(path_);
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::error_code ec;
    fs::create_directories(folder, ec);

    // A fresh name made where none was and never through a link: a name planted in the
    // folder (by another user, say) cannot turn the flush into a write elsewhere.
    std::string temp;
    const std::string prefix = target.filename().string() + kTemporaryInfix + std::to_string(::getpid()) + "-";
    const int fd = createPrivateFile(folder.string(), prefix, temp);
    if (fd < 0) {
        logError("SettingsStore: flush of %s failed: cannot create a temporary in %s (%s)", path_.c_str(),
            folder.c_str(), std::strerror(errno));
        return false;
    }
    const bool written = writeAll(fd, content.data(), content.size()) && ::fsync(fd) == 0;
    const int writeErrno = errno;
    if (::close(fd) != 0 || !written) {
        logError("SettingsStore: flush of %s failed while writing %s (%s)", path_.c_str(), temp.c_str(),
            std::strerror(written ? errno : writeErrno));
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), path_.c_str()) != 0) {
        logError("SettingsStore: flush of %s failed: rename from %s (%s)", path_.c_str(), temp.c_str(),
            std::strerror(errno));
        ::unlink(temp.c_str());
        return false;
    }
    // The rename itself must reach the disk too.
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

}  // namespace eng
