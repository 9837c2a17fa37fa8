/*
 * Derives statistics and a recent history for one board size from the finished-game rows passed
 * in, keeping nothing between calls.
 */
#include "gameplay/GameRecords.h"

#include <algorithm>

namespace plinkora {

GameRecords::Figures GameRecords::Of(const std::vector<platform::GameRow>& games, int size,
                                     int storedBest) {
    Figures figures;
    figures.best = storedBest;
    std::vector<int> scores;
    double total = 0;
    for (const platform::GameRow& game : games) {
        if (game.size != size) continue;
        scores.push_back(game.score);
        total += game.score;
        figures.lines += game.lines;
        if (!figures.longest || game.drops > figures.longest->drops) figures.longest = game;
    }
    figures.gamesPlayed = static_cast<int>(scores.size());
    // Past this point the mean divides by the count and the median indexes the list, so an empty
    // list must leave here, with the stored best already set.
    if (scores.empty()) return figures;
    figures.mean = total / static_cast<double>(scores.size());
    std::sort(scores.begin(), scores.end());
    const std::size_t middle = scores.size() / 2;
    // Scores 10, 20, 40 give middle 1 and median 20; 10, 20, 40, 50 give middle 2 and (20 + 40) /
    // 2 = 30. Casting before the addition avoids int overflow.
    figures.median = scores.size() % 2 == 1
                         ? scores[middle]
                         : (static_cast<double>(scores[middle - 1]) + scores[middle]) / 2.0;
    return figures;
}

std::vector<platform::GameRow> GameRecords::History(const std::vector<platform::GameRow>& games,
                                                    int size, std::size_t last) {
    std::vector<platform::GameRow> history;
    for (const platform::GameRow& game : games) {
        if (game.size == size) history.push_back(game);
    }
    // With 5 matches and last = 3, the first 2 go. The guard keeps the iterator from stepping
    // before begin.
    if (history.size() > last)
        history.erase(history.begin(), history.end() - static_cast<std::ptrdiff_t>(last));
    return history;
}

}  // namespace plinkora
