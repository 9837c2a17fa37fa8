/*
 * Keeps the values in a map ordered by key, whose transparent comparison lets a string_view be
 * looked up without building a string.
 */
#include "platform/prefs/PrefsInMemory.h"

#include <utility>

namespace platform {

const PrefValue* PrefsInMemory::Find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

void PrefsInMemory::Set(std::string_view key, PrefValue value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        // Only a new key is copied into a string; an existing entry keeps its key and takes the
        // new value.
        values_.emplace(std::string(key), std::move(value));
    } else {
        it->second = std::move(value);
    }
}

bool PrefsInMemory::Delete(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return false;
    values_.erase(it);
    return true;
}

// Sorted without further work, as the map iterates in key order.
std::vector<PrefEntry> PrefsInMemory::Entries() const {
    std::vector<PrefEntry> entries;
    entries.reserve(values_.size());
    for (const auto& [key, value] : values_)
        entries.push_back({key, value});
    return entries;
}

}  // namespace platform
