/*
 * Keeps the preferences in memory and turns changes into JSON batches for the page. Load fills
 * values_ from the snapshot through ValueOf, GameOf and EventOf; ValueJson, GameJson and EventJson
 * write the same arrays on the way out, so the two sides of a pair must agree on order and length.
 * A write changes values_ first, then notes a key in dirty_ or a row in pending_. Commit or Flush
 * moves both into inFlight_, and Committed drops that batch or puts it back. Nothing is queued
 * unless durable_ is set, which Load does only for the state "ready".
 */
#include "platform/web/WebPrefsStore.h"

#include <nlohmann/json.hpp>

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <limits>
#include <utility>

#include "platform/prefs/Prefs.h"
#include "platform/system/Log.h"

namespace platform {
namespace {

using json = nlohmann::json;

// Floats cross as their bits, so every value (NaN included) comes back exactly; the board's
// 64-bit words as hexadecimal text, which JavaScript's numbers could not hold.
std::uint32_t Bits(float value) {
    std::uint32_t bits = 0;
    // Copies the representation without breaking the aliasing rules; 1.0f becomes 1065353216.
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}
float FromBits(std::uint32_t bits) {
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}
std::string Hex(std::uint64_t word) {
    // Sixteen digits and the closing zero byte; 255 gives 00000000000000ff.
    char text[17];
    std::snprintf(text, sizeof text, "%016" PRIx64, word);
    return text;
}
std::optional<std::uint64_t> FromHex(const json& text) {
    if (!text.is_string()) return std::nullopt;
    const std::string& s = text.get_ref<const std::string&>();
    // Sixteen digits fill the 64 bits, so a longer text would push its first digits out of the
    // word.
    if (s.empty() || s.size() > 16) return std::nullopt;
    std::uint64_t word = 0;
    for (const char c : s) {
        int digit = -1;
        if (c >= '0' && c <= '9') digit = c - '0';
        if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        if (digit < 0) return std::nullopt;
        // Each digit shifts the word by four bits: "1f" goes to 1, then to 1 * 16 + 15 = 31.
        // Capital letters match neither range above and are refused, as Hex writes small ones.
        word = word << 4 | static_cast<std::uint64_t>(digit);
    }
    return word;
}

// Reads a whole number only if it fits T, so a bad entry is refused and not cut short: 3000000000
// is too large for std::int32_t but fits std::uint32_t. A number written with a fraction, even
// 1.0, is refused too.
template <class T>
std::optional<T> Integer(const json& value) {
    if (!value.is_number_integer()) return std::nullopt;
    // The parser stores numbers without a minus sign as unsigned; one above the signed range would
    // turn negative if read as std::int64_t.
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return std::nullopt;
        return static_cast<T>(v);
    }
    const auto v = value.get<std::int64_t>();
    if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max()) return std::nullopt;
    return static_cast<T>(v);
}

// An entry is key, type, value. The type decides how the number is read: 1065353216 is itself as
// an int and 1.0 as a float. An unknown type or a value that does not match it gives nullopt,
// which Load counts as skipped.
std::optional<PrefValue> ValueOf(const json& entry) {
    if (!entry.is_array() || entry.size() != 3 || !entry[0].is_string() || !entry[1].is_string())
        return std::nullopt;
    const std::string& type = entry[1].get_ref<const std::string&>();
    if (type == "int") {
        if (auto v = Integer<std::int32_t>(entry[2])) return PrefValue(*v);
    } else if (type == "float") {
        if (auto v = Integer<std::uint32_t>(entry[2])) return PrefValue(FromBits(*v));
    } else if (type == "string" && entry[2].is_string()) {
        return PrefValue(entry[2].get<std::string>());
    }
    return std::nullopt;
}

json ValueJson(const std::string& key, const PrefValue& value) {
    // ValueOf compares this type word on the next load, so TypeName has to keep giving int, float
    // and string.
    json entry = json::array({key, std::string(Prefs::TypeName(TypeOf(value)))});
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
        entry.push_back(*i);
    } else if (const auto* f = std::get_if<float>(&value)) {
        entry.push_back(Bits(*f));
    } else {
        entry.push_back(std::get<std::string>(value));
    }
    return entry;
}

std::optional<GameRow> GameOf(const json& row) {
    if (!row.is_array() || row.size() != 9) return std::nullopt;
    GameRow game;
    const auto size = Integer<std::int32_t>(row[0]);
    const auto started = Integer<std::int64_t>(row[1]);
    const auto ended = Integer<std::int64_t>(row[2]);
    const auto score = Integer<std::int32_t>(row[3]);
    const auto drops = Integer<std::int32_t>(row[4]);
    const auto lines = Integer<std::int32_t>(row[5]);
    const auto items = Integer<std::int32_t>(row[6]);
    const auto continued = Integer<std::int32_t>(row[7]);
    const auto hints = Integer<std::int32_t>(row[8]);
    if (!size || !started || !ended || !score || !drops || !lines || !items || !continued ||
        !hints) {
        return std::nullopt;
    }
    game.size = *size;
    game.startedAt = *started;
    game.endedAt = *ended;
    game.score = *score;
    game.drops = *drops;
    game.lines = *lines;
    game.itemsUsed = *items;
    game.continueUsed = *continued != 0;
    game.hintsUsed = *hints;
    return game;
}

json GameJson(const GameRow& game) {
    return json::array({game.size, game.startedAt, game.endedAt, game.score, game.drops, game.lines,
                        game.itemsUsed, game.continueUsed ? 1 : 0, game.hintsUsed});
}

std::optional<GameEvent> EventOf(const json& row) {
    if (!row.is_array() || row.size() != 9 || !row[2].is_string() || !row[5].is_string())
        return std::nullopt;
    const auto kind = Integer<std::int32_t>(row[0]);
    const auto at = Integer<std::int64_t>(row[1]);
    const std::string& piece = row[2].get_ref<const std::string&>();
    const auto r = Integer<std::int32_t>(row[3]);
    const auto c = Integer<std::int32_t>(row[4]);
    const auto lines = Integer<std::int32_t>(row[6]);
    const auto high = FromHex(row[7]);
    const auto low = FromHex(row[8]);
    // Continue is taken as the last kind, so a kind added after it is refused here until this
    // bound moves.
    if (!kind || *kind < 0 || *kind > static_cast<std::int32_t>(GameEvent::Kind::Continue) || !at ||
        piece.size() > 1 || !r || !c || !lines || !high || !low) {
        return std::nullopt;
    }
    GameEvent event;
    event.kind = static_cast<GameEvent::Kind>(*kind);
    event.at = *at;
    // An empty text stands for the zero character, matching what EventJson writes.
    event.piece = piece.empty() ? '\0' : piece[0];
    event.row = *r;
    event.column = *c;
    event.tray = row[5].get<std::string>();
    event.lines = *lines;
    event.boardHigh = *high;
    event.boardLow = *low;
    return event;
}

json EventJson(const GameEvent& event) {
    return json::array({static_cast<std::int32_t>(event.kind), event.at,
                        event.piece == '\0' ? std::string() : std::string(1, event.piece),
                        event.row, event.column, event.tray, event.lines, Hex(event.boardHigh),
                        Hex(event.boardLow)});
}

// The browser's reason for a failed transaction, as the notice says it.
std::string Problem(std::string_view error) {
    if (error == "QuotaExceededError") return "the browser's storage is full";
    return "the browser refused to save (" + std::string(error.empty() ? "no reason" : error) + ")";
}

}  // namespace

std::string WebPrefsStore::DatabaseName(int boardSize) {
    return "plinkora-" + std::to_string(boardSize);
}

WebPrefsStore::WebPrefsStore(std::string_view snapshot, Send send, std::string name)
    : send_(std::move(send)), name_(std::move(name)) {
    Load(snapshot);
}

// Each early return leaves durable_ false, which turns the store into a memory-only one that
// queues nothing. loaded_ is set once the lists have been read, so it is also true for a newer
// database and for an unknown state.
void WebPrefsStore::Load(std::string_view snapshot) {
    // With exceptions turned off, bad text gives a discarded value, which is no object and so
    // fails the next test.
    const json document = json::parse(snapshot, nullptr, false);
    if (!document.is_object() || !document.contains("state") || !document["state"].is_string()) {
        problem_ = "the browser's storage could not be read";
        Log::Error("Prefs store: the page's snapshot is not readable; nothing is saved this run");
        return;
    }
    const std::string state = document["state"].get<std::string>();
    const std::string why = document.contains("problem") && document["problem"].is_string()
                                ? document["problem"].get<std::string>()
                                : std::string();
    if (state == "in-use") {
        inUse_ = true;
        problem_ = "Plinkora is open in another tab";
        Log::Info("Prefs store: in use by another tab");
        return;
    }
    if (state == "refused") {
        problem_ = "the browser keeps no storage for this page";
        Log::Warning("Prefs store: the browser refused its storage (" + why +
                     "); the game lives in memory for this run");
        return;
    }
    // A list that is absent or no array counts as empty. It is returned by value, and each loop
    // below keeps that copy alive until it ends.
    auto list = [&document](const char* name) {
        return document.contains(name) && document[name].is_array() ? document[name]
                                                                    : json::array();
    };
    for (const json& entry : list("values")) {
        if (std::optional<PrefValue> value = ValueOf(entry)) {
            values_.Set(entry[0].get<std::string>(), std::move(*value));
        } else {
            // The entry is counted but not marked dirty, so no batch touches it unless the same
            // key is written later.
            ++skipped_;
        }
    }
    for (const json& row : list("games")) {
        if (std::optional<GameRow> game = GameOf(row)) {
            values_.AppendGame(*game);
        } else {
            ++skipped_;
        }
    }
    for (const json& row : list("events")) {
        if (std::optional<GameEvent> event = EventOf(row)) {
            values_.AppendEvent(*event);
        } else {
            ++skipped_;
        }
    }
    if (skipped_ > 0) {
        Log::Warning("Prefs store: " + std::to_string(skipped_) +
                     " unreadable entries left out (kept in the browser's storage)");
    }
    loaded_ = true;
    if (state == "newer") {
        problem_ = "the saved game is from a newer Plinkora";
        Log::Warning("Prefs store: written by a newer build; it is shown and nothing is saved");
        return;
    }
    durable_ = state == "ready";
    if (!durable_) {
        problem_ = "the browser's storage could not be read";
        Log::Error("Prefs store: unknown snapshot state \"" + state + "\"; nothing is saved");
    }
}

const PrefValue* WebPrefsStore::Find(std::string_view key) const {
    return values_.Find(key);
}

void WebPrefsStore::MarkDirty(std::string_view key) {
    changed_ = true;
    // The lookup avoids building a string for a key already waiting; however often a frame sets a
    // key, it goes out once.
    if (durable_ && dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

void WebPrefsStore::Set(std::string_view key, PrefValue value) {
    values_.Set(key, std::move(value));
    MarkDirty(key);
}

bool WebPrefsStore::Delete(std::string_view key) {
    if (!values_.Delete(key)) return false;
    // The key is marked although its value is gone: SendNow then finds nothing under it and sends
    // a deletion.
    MarkDirty(key);
    return true;
}

std::vector<PrefEntry> WebPrefsStore::Entries() const {
    return values_.Entries();
}

void WebPrefsStore::AppendGame(const GameRow& row) {
    values_.AppendGame(row);
    changed_ = true;
    if (durable_) pending_.emplace_back(row);
}

void WebPrefsStore::AppendEvent(const GameEvent& event) {
    values_.AppendEvent(event);
    changed_ = true;
    if (durable_) pending_.emplace_back(event);
}

void WebPrefsStore::ClearEvents() {
    values_.ClearEvents();
    changed_ = true;
    // The clearing keeps its place among the rows: event, clear, event must leave only the last
    // one.
    if (durable_) pending_.emplace_back(std::monostate{});
}

bool WebPrefsStore::unsaved() const {
    // Without durable_ nothing is queued, so changed_ alone tells that this run altered something.
    return durable_ ? !dirty_.empty() || !pending_.empty() || inFlight_.has_value() : changed_;
}

bool WebPrefsStore::Commit() {
    if (!durable_ || inFlight_) return false;
    if (dirty_.empty() && pending_.empty()) return true;
    // While saving fails, a frame's commit tries again now and then, not every frame.
    if (failing_ && ++skippedCommits_ < kRetryEvery) return false;
    return SendNow();
}

void WebPrefsStore::Flush() {
    // Changes waiting behind a batch that is still out stay queued; they can go only after its
    // answer has come.
    if (!durable_ || inFlight_ || (dirty_.empty() && pending_.empty())) return;
    SendNow();
}

bool WebPrefsStore::SendNow() {
    skippedCommits_ = 0;
    Batch batch;
    batch.id = nextBatch_++;
    json values = json::array();
    for (const std::string& key : dirty_) {
        const PrefValue* value = values_.Find(key);
        // The value is read now and not when the key was marked, so several writes send only the
        // last one. An array holding the key alone stands for a deletion.
        values.push_back(value ? ValueJson(key, *value) : json::array({key}));
    }
    json rows = json::array();
    for (const Row& row : pending_) {
        if (const auto* game = std::get_if<GameRow>(&row)) {
            rows.push_back(json::array({"game", GameJson(*game)}));
        } else if (const auto* event = std::get_if<GameEvent>(&row)) {
            rows.push_back(json::array({"event", EventJson(*event)}));
        } else {
            rows.push_back(json::array({"clear"}));
        }
    }
    batch.keys = std::move(dirty_);
    batch.rows = std::move(pending_);
    dirty_.clear();
    pending_.clear();
    // Set before send_ is called, so that an answer arriving inside that call finds its batch.
    inFlight_ = std::move(batch);
    const std::string writes = json{{"values", values}, {"rows", rows}}.dump();
    if (send_) send_(inFlight_->id, writes);
    return true;
}

void WebPrefsStore::Committed(std::uint64_t batch, bool ok, std::string_view error) {
    // A repeated answer for an old batch would otherwise drop or requeue the one sent after it.
    if (!inFlight_ || inFlight_->id != batch) {
        Log::Warning("Prefs store: an answer for batch " + std::to_string(batch) +
                     " that is not out; ignored");
        return;
    }
    Batch done = std::move(*inFlight_);
    inFlight_.reset();
    if (ok) {
        if (failing_) Log::Info("Prefs store: saving again");
        failing_ = false;
        problem_.clear();
        return;
    }
    // The refused batch goes again, before what came after it; its keys are written with
    // their values as they are when it goes.
    dirty_.merge(done.keys);
    // The order of the rows counts: if A and B are refused while C waits, the queue becomes A, B,
    // C. The keys need no order, and one that was changed again meanwhile is simply kept once.
    done.rows.insert(done.rows.end(), std::make_move_iterator(pending_.begin()),
                     std::make_move_iterator(pending_.end()));
    pending_ = std::move(done.rows);
    problem_ = Problem(error);
    if (!failing_) {
        Log::Error("Prefs store: cannot save (" + std::string(error) + "); will try again");
        failing_ = true;
    }
}

}  // namespace platform
