#pragma once

#include <cstdint>
#include <vector>

#include "engine/GameBoard.h"

// Self-play: the dealer deals, the move search places each triple, until a triple no longer
// fits whole. Game i is seeded from (seed, i) alone, so results do not depend on threading.
class SelfPlay {
public:
    struct Game {
        int score = 0;
        int drops = 0;    // pieces placed
        int lines = 0;    // rows and columns cleared
        int triples = 0;  // triples dealt, the last unplaceable one included
    };

    struct Summary {
        int games = 0;
        double meanScore = 0;
        double medianScore = 0;
        int p90Score = 0;
        int maxScore = 0;
        double meanDrops = 0;
        std::int64_t lines = 0;
        double gamesPerSecond = 0;
        double triplesPerSecond = 0;
    };

    SelfPlay(int size, std::uint64_t seed) : size_(size), seed_(seed) {}

    Game PlayGame(int index) const;
    // Plays games 0..games-1 on the given number of threads.
    Summary Run(int games, int threads) const;

    // The seed of game index, mixed so that neighbouring games share nothing.
    static std::uint64_t GameSeed(std::uint64_t seed, int index);
    // Statistics over finished games; the two rates are left at 0.
    static Summary Summarise(const std::vector<Game>& games);

private:
    int size_;
    std::uint64_t seed_;
};
