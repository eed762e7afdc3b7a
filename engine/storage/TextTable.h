#pragma once
#include <map>
#include <set>
#include <string>

namespace eng {

/// The words the player sees, by key, from one JSON object of strings (kFileName). It is read
/// through the file service, so a language's overlay folder supplies its own copy; it is read
/// again when the asset root or the overlays change. A key the table lacks shows as the key
/// itself, with one log line per key, so a gap is visible instead of an empty label.
class TextTable {
public:
    static constexpr const char* kFileName = "text/strings.json";

    static TextTable& getInstance();

    /// The text under `key`.
    std::string get(const std::string& key);
    /// The text under `key` with its first "{}" replaced by `value`. Table texts are never used
    /// as printf formats.
    std::string format(const std::string& key, const std::string& value);

private:
    void ensureLoaded();

    std::string loadedFor_;  // the asset root and overlays the texts were read for
    bool loaded_ = false;
    std::map<std::string, std::string> texts_;
    std::set<std::string> reported_;  // missing keys already logged
};

/// TextTable::getInstance().get(key).
std::string text(const std::string& key);

}  // namespace eng
