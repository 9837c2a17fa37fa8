#pragma once

#include <string>
#include <vector>

// Boards as rows of text, one character a cell: a picture's digit, '.' free.
namespace plinkora_test {

using BoardRows = std::vector<std::string>;

// Every cell of an n x n board holding the picture ('.': every cell free).
inline BoardRows FullRows(int n, char picture) {
    return BoardRows(static_cast<std::size_t>(n),
                     std::string(static_cast<std::size_t>(n), picture));
}

inline BoardRows EmptyRows(int n) {
    return FullRows(n, '.');
}

// Every row and column with exactly two free cells, none of them next to another: only a
// one-cell piece fits, and it completes no line.
inline BoardRows TwoHolesPerLine(int n) {
    BoardRows rows = FullRows(n, '3');
    for (int r = 0; r < n; ++r) {
        rows[r][r] = '.';
        rows[r][(r + n / 2) % n] = '.';
    }
    return rows;
}

// A full board but for one free cell in every row, never two in a column: nothing placed on
// it completes a line by itself.
inline BoardRows Checkered(int n) {
    BoardRows rows = FullRows(n, '2');
    for (int r = 0; r < n; ++r)
        rows[r][(r * 3 + 1) % n] = '.';
    return rows;
}

}  // namespace plinkora_test
