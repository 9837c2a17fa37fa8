#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/prefs/PrefsBackend.h"

namespace platform {

// The app's preferences: typed values under string keys, read with a default.
// A value stored under one type and read as another reads as the default; a write is
// visible at once. Every call goes to the backend bound as platform::Bound<PrefsBackend>
// (see PrefsScope); while none is, a process-wide memory store stands in (with a warning),
// so nothing is lost within the run.
// Main thread only: debug builds assert that every call to a store comes from the thread
// that first used it.
class Prefs {
public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void Flush();
    // The bound store's reason for not saving, empty while it saves.
    static std::string SaveProblem();
    // Every entry, sorted by key, for tools and state dumps.
    static std::vector<PrefEntry> Entries();

    // The bound backend, or the stand-in.
    static PrefsBackend& Backend();

    // The text forms tools use: "int", "float", "string", and values that read back exactly.
    static std::string_view TypeName(PrefType type);
    static std::optional<PrefType> ParseType(std::string_view name);
    static std::string ToText(const PrefValue& value);
    // The whole text as a value of that type: a decimal 32-bit integer, a finite float, or
    // any string; nothing when it does not parse.
    static std::optional<PrefValue> Parse(PrefType type, std::string_view text);
};

}  // namespace platform
