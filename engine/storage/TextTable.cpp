/*
 * Resolves text keys against a JSON table that is loaded on first use. Each lookup goes through
 * ensureLoaded, which compares the file service's current state with the one the table was read
 * for and reloads on a difference. No call is needed here after switching overlays.
 */
#include "engine/storage/TextTable.h"

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"

namespace eng {
namespace {

// What decides which copy of the table the file service finds.
std::string lookUpState(const FileUtils& files) {
    std::string state = files.getAssetRoot();
    // The order of the overlays counts too: swapping two gives another string and so a reload.
    for (const auto& overlay : files.getOverlays()) state += '\n' + overlay;
    return state;
}

}  // namespace

TextTable& TextTable::getInstance() {
    static TextTable table;
    return table;
}

void TextTable::ensureLoaded() {
    const FileUtils& files = FileUtils::getInstance();
    const std::string state = lookUpState(files);
    if (loaded_ && state == loadedFor_) return;
    // Set before reading, so a missing or malformed table is tried and logged once per state, not
    // on every lookup.
    loaded_ = true;
    loadedFor_ = state;
    texts_.clear();
    reported_.clear();
    const std::string content = files.getStringFromFile(kFileName);
    if (content.empty()) {
        log("TextTable: %s %s", kFileName, files.whyNotRead(kFileName).c_str());
        return;
    }
    // With exceptions off, a syntax error yields a discarded value, which the is_object test turns
    // away.
    const nlohmann::json table = nlohmann::json::parse(content, nullptr, false);
    if (!table.is_object()) {
        log("TextTable: %s is not a JSON object of texts", kFileName);
        return;
    }
    for (const auto& [key, value] : table.items()) {
        if (value.is_string()) texts_[key] = value.get<std::string>();
        else log("TextTable: %s: \"%s\" is not a text", kFileName, key.c_str());
    }
}

std::string TextTable::get(const std::string& key) {
    ensureLoaded();
    if (const auto found = texts_.find(key); found != texts_.end()) return found->second;
    if (reported_.insert(key).second) log("TextTable: no text \"%s\"", key.c_str());
    return key;
}

std::string TextTable::format(const std::string& key, const std::string& value) {
    std::string result = get(key);
    if (const size_t at = result.find("{}"); at != std::string::npos) result.replace(at, 2, value);
    return result;
}

std::string text(const std::string& key) { return TextTable::getInstance().get(key); }

}  // namespace eng
