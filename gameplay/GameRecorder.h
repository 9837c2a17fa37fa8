#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/GameBoard.h"
#include "engine/GameReview.h"
#include "platform/prefs/PrefsBackend.h"

namespace plinkora {

// The records side of a game: each event of the game in progress goes into the store's
// events (in the commit of the frame it happened in), and when a new game replaces one whose
// game over was left without a continue, that game's row is appended to the finished games.
// A game killed mid-way keeps its events and gets no row. Main thread only.
class GameRecorder {
public:
    // The time the events are stamped with: the system's, unless a clock is bound as
    // platform::Bound<GameRecorder::Clock> (a test's).
    class Clock {
    public:
        virtual ~Clock() = default;
        // Seconds since the Unix epoch.
        virtual std::int64_t Now() const = 0;
    };

    // A new game starts on a board of this size; the game it replaces had this final score.
    static void NewGame(int size, int finalScore);
    // before: the engine's board before the drop.
    static void Drop(char piece, int row, int column, const std::string& tray, int lines,
                     const GameTessaroCore::GameBoard& before);
    static void GameOver();
    static void Continued();
    static void HintShown();
    // One item used (a bomb, a single cell, a change of pieces); the items call it.
    static void ItemUsed();

    // The row the game in progress would get if it ended now.
    static platform::GameRow Summary(int size, int score);
    // The drops among a game's events, in order, for a review.
    static std::vector<GameTessaroCore::GameReview::Drop> Drops(
        const std::vector<platform::GameEvent>& events);
    // Those drops as a moves file: {"size": N, "moves": [{"piece", "row", "column", "tray"}]}.
    static std::string MovesJson(int size, const std::vector<platform::GameEvent>& events);

private:
    static void Append(platform::GameEvent::Kind kind);
    static std::int64_t Time();
};

}  // namespace plinkora
