/*
 * Forwards string and integer reads and writes to the one shared settings store, so callers need
 * not hold a store themselves; the setters request no flush of their own after writing.
 */
#include "profile/UserUtils.h"

#include "engine/storage/SettingsStore.h"

std::string UserUtils::getStringKeyForValue(const std::string& key) {
    return eng::SettingsStore::getInstance().getStringForKey(key);
}

void UserUtils::setStringKeyForValue(const std::string& key, const std::string& value) {
    eng::SettingsStore::getInstance().setStringForKey(key, value);
}

int UserUtils::getIntKeyForValue(const std::string& key) {
    return eng::SettingsStore::getInstance().getIntegerForKey(key);
}

void UserUtils::setIntKeyForValue(const std::string& key, int value) {
    eng::SettingsStore::getInstance().setIntegerForKey(key, value);
}
