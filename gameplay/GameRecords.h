#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/prefs/PrefsBackend.h"

namespace plinkora {

// The figures of the records panel and of `plinkora records`, for one board size.
class GameRecords {
public:
    struct Figures {
        int gamesPlayed = 0;
        // The stored best score ("BestScore"), which counts games from before the records too.
        int best = 0;
        double mean = 0;
        double median = 0;
        std::int64_t lines = 0;
        // The finished game with the most drops (the first of equals).
        std::optional<platform::GameRow> longest;
    };

    // Over the rows of that size, with the stored best score.
    static Figures Of(const std::vector<platform::GameRow>& games, int size, int storedBest);
    // The rows of that size, oldest first, at most `last` of the newest.
    static std::vector<platform::GameRow> History(const std::vector<platform::GameRow>& games,
                                                  int size, std::size_t last);
};

}  // namespace plinkora
