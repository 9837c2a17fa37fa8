#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/GameBoard.h"
#include "engine/SearchMove.h"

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

    // How one dealt triple was placed, replayed and checked with the engine.
    struct Placement {
        bool placed = false;            // all three pieces landed
        std::array<char, 3> letters{};  // in placing order
        std::array<std::array<int, 2>, 3> anchors{};
        double eval = 0;
        GameTessaroCore::GameBoard board;  // after the three drops and their clears
        int lines = 0;
    };

    SelfPlay(int size, std::uint64_t seed) : size_(size), seed_(seed) {}

    // The order and anchors of SearchBestMove; when its winning order leaves a piece out (a
    // letter with no anchor of positive evaluation), the best order that places all three.
    static Placement PlaceTriple(GameTessaroCore::SearchMove& search,
                                 const GameTessaroCore::GameBoard& board,
                                 const std::array<char, 3>& dealt);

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
