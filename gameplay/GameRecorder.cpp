/*
 * Turns what happens in play into time-stamped events in the preferences store, and turns such
 * events back into a result row or a list of moves. Calls made during play add at most one event
 * each, while NewGame closes the previous game's list and opens the next with Start. No state is
 * held here: the store's list is the only record, so its order and its last entry decide what
 * NewGame and GameOver do.
 */
#include "gameplay/GameRecorder.h"

#include <chrono>
#include <nlohmann/json.hpp>

#include "platform/prefs/Prefs.h"
#include "platform/system/Bound.h"

namespace plinkora {

using platform::GameEvent;
using platform::Prefs;

std::int64_t GameRecorder::Time() {
    if (const Clock* clock = platform::Bound<Clock>()) return clock->Now();
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void GameRecorder::Append(GameEvent::Kind kind) {
    GameEvent event;
    event.kind = kind;
    event.at = Time();
    Prefs::Backend().AppendEvent(event);
}

// Only a list whose last event is Over earns a row. After Over, Continue, Drop the last is Drop,
// so a game abandoned there is cleared without one.
void GameRecorder::NewGame(int size, int finalScore) {
    platform::PrefsBackend& store = Prefs::Backend();
    const std::vector<GameEvent>& events = store.Events();
    if (!events.empty() && events.back().kind == GameEvent::Kind::Over) {
        // Summary reads the same list, so it has to run before the events are cleared.
        store.AppendGame(Summary(size, finalScore));
    }
    store.ClearEvents();
    Append(GameEvent::Kind::Start);
}

void GameRecorder::Drop(char piece, int row, int column, const std::string& tray, int lines,
                        const GameTessaroCore::GameBoard& before) {
    GameEvent event;
    event.kind = GameEvent::Kind::Drop;
    event.at = Time();
    event.piece = piece;
    event.row = row;
    event.column = column;
    event.tray = tray;
    event.lines = lines;
    event.boardHigh = before.f1;
    event.boardLow = before.f2;
    Prefs::Backend().AppendEvent(event);
}

// After a continue the last event is no longer Over, so the second ending of the same game is
// logged too.
void GameRecorder::GameOver() {
    // A game over confirmed again (a restart into it) is the same game over.
    const std::vector<GameEvent>& events = Prefs::Backend().Events();
    if (!events.empty() && events.back().kind == GameEvent::Kind::Over) return;
    Append(GameEvent::Kind::Over);
}

void GameRecorder::Continued() {
    Append(GameEvent::Kind::Continue);
}

void GameRecorder::HintShown() {
    Append(GameEvent::Kind::Hint);
}

void GameRecorder::ItemUsed() {
    Append(GameEvent::Kind::Item);
}

platform::GameRow GameRecorder::Summary(int size, int score) {
    platform::GameRow row;
    row.size = size;
    row.score = score;
    row.endedAt = Time();
    // With no events the start falls back to the end, giving a game of zero length.
    row.startedAt = row.endedAt;
    const std::vector<GameEvent>& events = Prefs::Backend().Events();
    if (!events.empty()) row.startedAt = events.front().at;
    for (const GameEvent& event : events) {
        switch (event.kind) {
            case GameEvent::Kind::Drop:
                // Drops carrying 0, 2 and 1 lines add up to three drops and three lines.
                ++row.drops;
                row.lines += event.lines;
                break;
            case GameEvent::Kind::Hint:
                ++row.hintsUsed;
                break;
            case GameEvent::Kind::Item:
                ++row.itemsUsed;
                break;
            case GameEvent::Kind::Continue:
                row.continueUsed = true;
                break;
            case GameEvent::Kind::Start:
            case GameEvent::Kind::Over:
                break;
        }
    }
    return row;
}

std::vector<GameTessaroCore::GameReview::Drop> GameRecorder::Drops(
    const std::vector<GameEvent>& events) {
    std::vector<GameTessaroCore::GameReview::Drop> drops;
    for (const GameEvent& event : events) {
        if (event.kind != GameEvent::Kind::Drop) continue;
        drops.push_back({event.piece, event.row, event.column, event.tray, true, event.boardHigh,
                         event.boardLow});
    }
    return drops;
}

std::string GameRecorder::MovesJson(int size, const std::vector<GameEvent>& events) {
    // Created as an array so that a game without drops gives "moves": [] and not null.
    nlohmann::json moves = nlohmann::json::array();
    for (const GameTessaroCore::GameReview::Drop& drop : Drops(events)) {
        // The piece is wrapped in a one-character string because the JSON library would write a
        // bare char as a number: 'T' would come out as 84.
        nlohmann::json move = {
            {"piece", std::string(1, drop.piece)}, {"row", drop.row}, {"column", drop.column}};
        if (!drop.tray.empty()) move["tray"] = drop.tray;
        moves.push_back(std::move(move));
    }
    return nlohmann::json{{"size", size}, {"moves", moves}}.dump();
}

}  // namespace plinkora
