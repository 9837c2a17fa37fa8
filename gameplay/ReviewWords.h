#pragma once

#include <string>

#include "engine/GameReview.h"

namespace plinkora {

// What the review says about one drop, in a player's words: the piece by its shape, the
// rows and columns counted from 1 at the top left (the corner of the piece's box), and what
// the better spot would have saved in cells of room, the board's own measure (the rating
// is, before all, the free cells a drop leaves). In the language in force.
class ReviewWords {
public:
    // "single cell", "3-tall bar", "2 × 2 square", "big corner"...
    static std::string PieceName(char letter);
    // Two lines: the drop, then the better spot and its cost, or that it was the best.
    static std::string Detail(const GameTessaroCore::GameReview::RatedDrop& drop);
    // "Drop 3 of 12"; with the note that the rest does not replay when it does not.
    static std::string Step(int step, int count, bool restFails = false);
};

}  // namespace plinkora
