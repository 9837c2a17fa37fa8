#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "reference/PlainPiece.h"

namespace PlainReference {

// A 10×10 grid of cells, one bool each, whose top-left N×N corner is the game; every cell
// outside it is filled. Everything is computed by walking the cells one at a time.
class PlainBoard {
public:
    static constexpr int kGrid = 10;

    struct Lines {
        std::vector<int> rows;
        std::vector<int> columns;
    };

    // An empty game of size N with the outside cells filled; like a fresh playing board the
    // score starts at the number of outside cells (36 for N = 8, 0 for N = 10).
    explicit PlainBoard(int size);
    // N rows of N '#'/'.' characters joined by '/'; throws std::invalid_argument otherwise.
    static PlainBoard FromRows(std::string_view rows);

    int Size() const { return size_; }
    int Score() const { return score_; }
    void SetScore(int score) { score_ = score; }
    int Points() const { return points_; }

    bool Filled(int row, int column) const { return cells_[row][column]; }
    void SetFilled(int row, int column, bool filled) { cells_[row][column] = filled; }
    bool SameCells(const PlainBoard& other) const { return cells_ == other.cells_; }
    // Filled cells of the whole 10×10 grid, the outside ones included.
    int FilledCount() const;
    // The game area as rows joined by '/'.
    std::string ToRows() const;

    bool Fits(const PlainPiece& piece, int row, int column) const;
    bool CanPut(const PlainPiece& piece) const;
    // Places the piece with its box's top-left corner on (row, column) if every cell is free:
    // points becomes its weight (0 on refusal), and the score grows by it plus the line bonus.
    bool Place(const PlainPiece& piece, int row, int column, bool clearLines);
    // Empties every full row and column of the game area at once and adds the line bonus.
    Lines ClearFullLines();

    double Compact() const;
    double Alignments() const;
    double Evaluate() const;

private:
    // Cell index k = row × 10 + column; indices 100..127 (and below 0) are empty.
    bool CellAt(int index) const;

    int size_;
    int score_ = 0;
    int points_ = 0;
    std::array<std::array<bool, kGrid>, kGrid> cells_{};
};

}  // namespace PlainReference
