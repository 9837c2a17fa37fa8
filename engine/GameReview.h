#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/CoachRanking.h"
#include "engine/GameBoard.h"

namespace GameTessaroCore {

// The analysis of a finished game: its drops replayed from an empty board, each rated against
// the best spot the coach finds for the same piece (CoachRanking).
class GameReview {
public:
    struct Drop {
        char piece = '\0';
        std::int32_t row = 0;
        std::int32_t column = 0;
        // The pieces in the tray when it was played, itself included; empty when unknown.
        std::string tray;
        // The board before the drop (GameBoard's two words), when known: then the drop is
        // rated there, whatever changed the board since the drop before.
        bool hasBoard = false;
        std::uint64_t boardHigh = 0;
        std::uint64_t boardLow = 0;
    };

    struct RatedDrop {
        char piece = '\0';
        std::int32_t row = 0;
        std::int32_t column = 0;
        std::int32_t bestRow = 0;
        std::int32_t bestColumn = 0;
        // The best rating of this piece on this board minus the played one, never below 0.
        double loss = 0;
    };

    struct Result {
        std::vector<RatedDrop> drops;
        // The drop with the highest loss (the first of equals); -1 when no drop lost anything.
        int turningPoint = -1;
        // Set when a drop could not be played (an unknown letter, a filled cell, a tray that
        // does not hold the piece): the index of that drop and why; drops holds those before it.
        int failedDrop = -1;
        std::string failure;
    };

    // A drop that loses at least this much is a weak one, about half a line's worth: the
    // coach's marker shows the better spot after it. Losses come in two kinds, a fraction
    // of a cell (a slightly worse shape) or a whole line and more (a clear given away), and
    // this lies between them.
    static constexpr double kWeakLoss = 4.0;

    // Without a tray a drop is rated by Evaluate after it. With one, the played anchor and the
    // best one are each followed by the best order and anchors of the tray's other pieces;
    // a plan that cannot place them all is charged their cells, as if they took free cells.
    // size is 8 or 10.
    static Result Review(int size, std::span<const Drop> drops);

    // One drop rated as Review rates it, on the board before it (drop.hasBoard is not
    // read), with the board after it in `after`. False, with why in `failure`, when it
    // cannot be played there. The coach's marker and the review use this one measure.
    static bool Rate(const GameBoard& before, const Drop& drop, CoachRanking& coach,
                     RatedDrop& rated, GameBoard& after, std::string& failure);
    static bool Weak(const RatedDrop& rated) { return rated.loss >= kWeakLoss; }
};

}  // namespace GameTessaroCore
