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

// A finished game, one row of the store's game records (each store file is one board size).
struct GameRow {
    std::int64_t startedAt = 0;  // seconds since the epoch
    std::int64_t endedAt = 0;
    std::int32_t size = 0;
    std::int32_t score = 0;
    std::int32_t drops = 0;
    std::int32_t lines = 0;
    std::int32_t itemsUsed = 0;
    bool continueUsed = false;
    std::int32_t hintsUsed = 0;

    bool operator==(const GameRow&) const = default;
};

// One event of the game in progress, in the order they happened; a drop carries its letter,
// anchor (the top-left corner of the piece's box), the tray's letters then and the lines
// it cleared.
struct GameEvent {
    enum class Kind : std::int32_t { Start, Drop, Hint, Item, Over, Continue };
    Kind kind = Kind::Start;
    std::int64_t at = 0;  // seconds since the epoch
    char piece = '\0';
    std::int32_t row = 0;
    std::int32_t column = 0;
    std::string tray;
    std::int32_t lines = 0;
    // For a drop, the engine's board before it (its two words, the cells outside the game's
    // size filled): items change the board between drops, so a review starts each drop here.
    std::uint64_t boardHigh = 0;
    std::uint64_t boardLow = 0;

    bool operator==(const GameEvent&) const = default;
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

    // Rows kept beside the values. Appending is visible at once and reaches the disk in the
    // same commit as the values written in the same frame; nothing already stored is
    // rewritten.
    virtual void AppendGame(const GameRow& row) = 0;
    // Every finished game, oldest first.
    virtual const std::vector<GameRow>& Games() const = 0;
    virtual void AppendEvent(const GameEvent& event) = 0;
    // Forgets the game in progress's events (a new game starts).
    virtual void ClearEvents() = 0;
    virtual const std::vector<GameEvent>& Events() const = 0;
};

}  // namespace platform
