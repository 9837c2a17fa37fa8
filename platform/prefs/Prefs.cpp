/*
 * Routes each preference call to the store that Current picks at that moment, so binding another
 * store takes effect on the next call. Reads go through Typed, which treats a missing key and a
 * value of another type alike, and the getters then fall back to the default. The text helpers at
 * the end touch no store: they turn values into text and back for tools.
 */
#include "platform/prefs/Prefs.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <limits>
#include <thread>

#include "platform/prefs/PrefsInMemory.h"
#include "platform/system/Bound.h"
#include "platform/system/CharConv.h"
#include "platform/system/Log.h"

namespace platform {
namespace {

static_assert(sizeof(int) == sizeof(std::int32_t), "preference integers are 32-bit");

// Prefs' own state: the memory store that stands in while none is bound (announced once)
// and, for the debug builds' check, the bound store last used and the thread that used it.
struct State {
    PrefsInMemory standIn;
    bool warned = false;
    const PrefsBackend* usedStore = nullptr;
    std::thread::id user;
};

// Built on first use, so a call made while other statics are being initialised still finds it
// ready.
State& Own() {
    static State state;
    return state;
}

PrefsBackend& Current() {
    PrefsBackend* backend = Bound<PrefsBackend>();
    State& s = Own();
#ifndef NDEBUG
    // A change of store lets the calling thread claim it anew. The empty id covers the first call
    // with no store bound, when usedStore and backend are both null and so look unchanged.
    if (s.usedStore != backend || s.user == std::thread::id{}) {
        s.usedStore = backend;
        s.user = std::this_thread::get_id();
    }
    assert(s.user == std::this_thread::get_id() && "Prefs is used from the main thread only");
#endif
    if (backend) return *backend;
    if (!s.warned) {
        s.warned = true;
        Log::Warning("Prefs: no store bound; settings are kept in memory for this run");
    }
    return s.standIn;
}

// The pointer leads into the store and holds only until its next write, so the getters copy the
// value out at once.
template <typename T>
const T* Typed(std::string_view key) {
    const PrefValue* value = Current().Find(key);
    return value ? std::get_if<T>(value) : nullptr;
}

}  // namespace

int Prefs::GetInt(std::string_view key, int defaultValue) {
    const std::int32_t* v = Typed<std::int32_t>(key);
    return v ? *v : defaultValue;
}

void Prefs::SetInt(std::string_view key, int value) {
    Current().Set(key, PrefValue(std::in_place_type<std::int32_t>, value));
}

float Prefs::GetFloat(std::string_view key, float defaultValue) {
    const float* v = Typed<float>(key);
    return v ? *v : defaultValue;
}

void Prefs::SetFloat(std::string_view key, float value) {
    Current().Set(key, PrefValue(std::in_place_type<float>, value));
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    const std::string* v = Typed<std::string>(key);
    return v ? *v : std::string(defaultValue);
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    // A string_view does not convert to std::string implicitly, so the alternative is named and
    // built in place.
    Current().Set(key, PrefValue(std::in_place_type<std::string>, value));
}

bool Prefs::HasKey(std::string_view key) {
    return Current().Find(key) != nullptr;
}

void Prefs::DeleteKey(std::string_view key) {
    Current().Delete(key);
}

void Prefs::Flush() {
    Current().Flush();
}

std::string Prefs::SaveProblem() {
    return Current().SaveProblem();
}

std::vector<PrefEntry> Prefs::Entries() {
    return Current().Entries();
}

PrefsBackend& Prefs::Backend() {
    return Current();
}

std::string_view Prefs::TypeName(PrefType type) {
    switch (type) {
        case PrefType::Int:
            return "int";
        case PrefType::Float:
            return "float";
        case PrefType::String:
            return "string";
    }
    // Reached only by a number cast to PrefType that matches no enumerator.
    return "string";
}

// Compares against TypeName's own output, so the two cannot drift apart. The match is exact: "Int"
// gives nullopt.
std::optional<PrefType> Prefs::ParseType(std::string_view name) {
    for (PrefType type : {PrefType::Int, PrefType::Float, PrefType::String}) {
        if (TypeName(type) == name) return type;
    }
    return std::nullopt;
}

std::string Prefs::ToText(const PrefValue& value) {
    if (const auto* s = std::get_if<std::string>(&value)) return *s;
    char buffer[32];
    std::to_chars_result r;
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
        r = std::to_chars(buffer, buffer + sizeof buffer, *i);
    } else {
        // The shortest text that reads back as the same float.
        r = ToChars(buffer, buffer + sizeof buffer, std::get<float>(value));
    }
    // to_chars writes no terminating zero, so the end comes from r.ptr. The longest integer,
    // -2147483648, takes 11 of the 32 characters.
    return std::string(buffer, r.ptr);
}

std::optional<PrefValue> Prefs::Parse(PrefType type, std::string_view text) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    switch (type) {
        case PrefType::Int: {
            std::int32_t v = 0;
            auto [ptr, ec] = std::from_chars(first, last, v);
            // Parsing stops at the first character that does not fit, so "12px" leaves ptr at the
            // "p" and is refused. 2147483648 is refused through ec, being one past the largest
            // value.
            if (text.empty() || ec != std::errc{} || ptr != last) return std::nullopt;
            return std::optional<PrefValue>(std::in_place, std::in_place_type<std::int32_t>, v);
        }
        case PrefType::Float: {
            float v = 0;
            auto [ptr, ec] = FromChars(first, last, v);
            // isfinite turns away an infinity or NaN that parsed without an error.
            if (text.empty() || ec != std::errc{} || ptr != last || !std::isfinite(v)) {
                return std::nullopt;
            }
            return std::optional<PrefValue>(std::in_place, std::in_place_type<float>, v);
        }
        case PrefType::String:
            return std::optional<PrefValue>(std::in_place, std::in_place_type<std::string>, text);
    }
    return std::nullopt;
}

}  // namespace platform
