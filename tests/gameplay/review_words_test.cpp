#include "gameplay/ReviewWords.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/DataMatrix.h"

namespace plinkora {
namespace {

using Drop = GameTessaroCore::GameReview::RatedDrop;

// The words with each '~' a space that does not break: a row's or column's number stays on
// the line of its word.
std::string Keep(std::string words) {
    for (std::size_t at; (at = words.find('~')) != std::string::npos;)
        words.replace(at, 1, "\xC2\xA0");
    return words;
}

TEST(ReviewWords, EveryPlayablePieceHasAName) {
    for (const auto& [letter, piece] : GameTessaroCore::DataMatrix::PiecesesDic) {
        SCOPED_TRACE(std::string(1, letter));
        const std::string name = ReviewWords::PieceName(letter);
        EXPECT_NE(name, "piece");
    }
    // Bars say which way they lie and how long they are; the shapes say their size.
    EXPECT_EQ(ReviewWords::PieceName('V'), "5-tall bar");
    EXPECT_EQ(ReviewWords::PieceName('h'), "4-wide bar");
    EXPECT_EQ(ReviewWords::PieceName('O'), "3 \xC3\x97 3 square");
    EXPECT_EQ(ReviewWords::PieceName('j'), "small corner");
    EXPECT_EQ(ReviewWords::PieceName('T'), "big corner");
    EXPECT_EQ(ReviewWords::PieceName('X'), "piece");
}

TEST(ReviewWords, TheDropTheBetterSpotAndItsCostInCellsOfRoom) {
    struct Case {
        Drop drop;
        const char* words;
    };
    const Case cases[] = {
        // What the review once showed as "V at (2, 4), best (4, 6), loss 19.90".
        {{'V', 2, 4, 4, 6, 19.9},
         "You played the 5-tall bar at row~3, column~5.\n"
         "Row~5, column~7 was better: this cost about 20 cells of room."},
        {{'o', 0, 0, 9, 9, 0.6},
         "You played the 2 \xC3\x97 2 square at row~1, column~1.\n"
         "Row~10, column~10 was better: this cost about 1 cell of room."},
        {{'.', 7, 7, 7, 7, 0.0},
         "You played the single cell at row~8, column~8.\nThat was the best spot."},
        // Less than half a cell is no cost a player could see.
        {{'_', 7, 0, 7, 4, 0.49},
         "You played the 3-wide bar at row~8, column~1.\nRow~8, column~5 was as good."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        EXPECT_EQ(ReviewWords::Detail(c.drop), Keep(c.words));
    }
    EXPECT_EQ(ReviewWords::Step(0, 12), "Drop 1 of 12");
}

}  // namespace
}  // namespace plinkora
