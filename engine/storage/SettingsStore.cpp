#include "engine/storage/SettingsStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <tinyxml2.h>

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"

namespace eng {
namespace fs = std::filesystem;
namespace {

constexpr const char* kRootElement = "settings";
constexpr const char* kEntryElement = "entry";
constexpr const char* kKeyAttribute = "key";

// Writes every byte, retrying short writes and interrupts.
bool writeAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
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
    path_ = FileUtils::getInstance().getWritablePath() + "/" + kFileName;
    load();
}

void SettingsStore::load() const {
    values_.clear();
    std::error_code ec;
    if (!fs::exists(path_, ec)) return;  // a fresh install: defaults, nothing to report

    std::ifstream in(path_, std::ios::binary);
    if (!in) {
        moveAside(std::strerror(errno));
        return;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        moveAside("read error");
        return;
    }
    tinyxml2::XMLDocument doc;
    if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
        moveAside(doc.ErrorStr());
        return;
    }
    const tinyxml2::XMLElement* root = doc.RootElement();
    if (!root || std::strcmp(root->Name(), kRootElement) != 0) {
        moveAside("not a settings file");
        return;
    }
    for (const auto* e = root->FirstChildElement(kEntryElement); e; e = e->NextSiblingElement(kEntryElement)) {
        const char* key = e->Attribute(kKeyAttribute);
        if (!key) continue;
        const char* value = e->GetText();
        values_.emplace(key, value ? value : "");
    }
}

void SettingsStore::moveAside(const std::string& reason) const {
    // A new name every time, so an older bad file kept aside is never overwritten.
    const std::string base = path_ + ".unreadable-" + std::to_string(std::time(nullptr));
    std::string aside = base;
    std::error_code ec;
    for (int n = 1; fs::exists(aside, ec); ++n) aside = base + "-" + std::to_string(n);
    fs::rename(path_, aside, ec);
    if (ec) {
        log("SettingsStore: %s cannot be read (%s) nor moved aside (%s); using defaults", path_.c_str(),
            reason.c_str(), ec.message().c_str());
    } else {
        log("SettingsStore: %s cannot be read (%s); kept as %s, using defaults", path_.c_str(), reason.c_str(),
            aside.c_str());
    }
}

int SettingsStore::getIntegerForKey(const std::string& key, int defaultValue) const {
    ensureOpen();
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(it->second.c_str(), &end, 10);
    if (end == it->second.c_str() || *end != '\0' || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) {
        return defaultValue;
    }
    return static_cast<int>(v);
}

bool SettingsStore::getBoolForKey(const std::string& key, bool defaultValue) const {
    ensureOpen();
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (it->second == "true") return true;
    if (it->second == "false") return false;
    return defaultValue;
}

std::string SettingsStore::getStringForKey(const std::string& key, const std::string& defaultValue) const {
    ensureOpen();
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void SettingsStore::setIntegerForKey(const std::string& key, int value) {
    ensureOpen();
    values_[key] = std::to_string(value);
}

void SettingsStore::setBoolForKey(const std::string& key, bool value) {
    ensureOpen();
    values_[key] = value ? "true" : "false";
}

void SettingsStore::setStringForKey(const std::string& key, const std::string& value) {
    ensureOpen();
    values_[key] = value;
}

bool SettingsStore::hasKey(const std::string& key) const {
    ensureOpen();
    return values_.count(key) != 0;
}

bool SettingsStore::flush() {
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
    return writeAtomically(std::string(printer.CStr(), static_cast<size_t>(printer.CStrSize() - 1)));
}

bool SettingsStore::writeAtomically(const std::string& content) const {
    const fs::path target(path_);
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::error_code ec;
    fs::create_directories(folder, ec);

    // One temporary per process, so two processes flushing the same file never share one.
    const std::string temp = path_ + ".tmp-" + std::to_string(::getpid());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        log("SettingsStore: flush of %s failed: cannot create %s (%s)", path_.c_str(), temp.c_str(),
            std::strerror(errno));
        return false;
    }
    const bool written = writeAll(fd, content) && ::fsync(fd) == 0;
    const int writeErrno = errno;
    if (::close(fd) != 0 || !written) {
        log("SettingsStore: flush of %s failed while writing %s (%s)", path_.c_str(), temp.c_str(),
            std::strerror(written ? errno : writeErrno));
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), path_.c_str()) != 0) {
        log("SettingsStore: flush of %s failed: rename from %s (%s)", path_.c_str(), temp.c_str(),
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
