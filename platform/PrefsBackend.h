#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

// The three kinds of value a key can hold; the order matches PrefValue's alternatives.
enum class PrefType { Int, Float, String };

using PrefValue = std::variant<std::int32_t, float, std::string>;

inline PrefType TypeOf(const PrefValue& value) {
    return static_cast<PrefType>(value.index());
}

struct PrefEntry {
    std::string key;
    PrefValue value;

    bool operator==(const PrefEntry&) const = default;
};

// Where the preferences live: memory for tests and tools, SQLite for the app.
// Used from the main thread only.
class PrefsBackend {
public:
    virtual ~PrefsBackend() = default;

    // The value under key, or null when absent; valid until the next write to this store.
    virtual const PrefValue* Find(std::string_view key) const = 0;
    // Replaces the value (and its type) at once; later reads see it.
    virtual void Set(std::string_view key, PrefValue value) = 0;
    // False when the key was absent.
    virtual bool Delete(std::string_view key) = 0;
    // Forces every write so far to durable storage.
    virtual void Flush() = 0;
    // Every entry, sorted by key.
    virtual std::vector<PrefEntry> Entries() const = 0;
    // Why writes are not reaching durable storage just now ("the disk is full"), or empty
    // while they do. A store that never meant to persist has nothing to report.
    virtual std::string SaveProblem() const { return {}; }
};

}  // namespace platform
