#pragma once

#include <string>
#include <string_view>

#include "engine/GameBoard.h"

// The board as text: N rows of N cells joined by '/', row 0 first, '#' filled and '.' empty.
class BoardText {
public:
    // A playing board of size N (8 or 10, the number of rows) with the given cells and score.
    // Throws UsageError naming what is wrong with the text.
    static GameTessaroCore::GameBoard Parse(std::string_view rows, int score);
    // The N×N game area of the board.
    static std::string Format(const GameTessaroCore::GameBoard& board);
};
