#pragma once

#include <gtest/gtest.h>

#include <optional>

#include "engine/GameBoard.h"

namespace GameTessaroCore::testing {

// A playing board of the size as a game starts it: cells outside N x N filled.
inline GameBoard Playing(int size) {
    GameBoard board(size);
    board.Init();
    return board;
}

// A playing board from rows joined by '/'; a malformed text fails the test.
inline GameBoard Rows(const char* rows) {
    std::optional<GameBoard> board = GameBoard::FromRows(rows);
    EXPECT_TRUE(board.has_value()) << rows;
    return board.value_or(Playing(10));
}

}  // namespace GameTessaroCore::testing
