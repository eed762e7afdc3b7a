/*
 * Takes a requested value over the stored one; repeating a choice writes no file, and a failed
 * flush still returns the requested value.
 */
#include "engine/storage/RememberedChoice.h"

#include "engine/storage/SettingsStore.h"

namespace eng {

std::string rememberChoice(SettingsStore& store, const std::string& key, const std::optional<std::string>& requested) {
    if (!requested) return store.getStringForKey(key);
    if (store.getStringForKey(key) != *requested) {
        store.setStringForKey(key, *requested);
        store.flush();
    }
    return *requested;
}

}  // namespace eng
