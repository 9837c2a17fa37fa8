#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "reference/BitsetPiece.h"

namespace PlainReference {

// The board as one 128-bit set, cell (row, column) on bit row × 10 + column of a fixed 10×10
// grid whose top-left N×N corner is the game; every cell outside it is filled. Lines, borders
// and counts are whole-set operations and population counts: the representation the rules
// suggest, written plainly, as a second yardstick beside the per-cell board.
class BitsetBoard {
public:
    using Bits = Bits128;
    static constexpr int kGrid = 10;

    struct Lines {
        std::vector<int> rows;
        std::vector<int> columns;
    };

    // An empty game of size N with the outside cells filled; like a fresh playing board the
    // score starts at the number of outside cells (36 for N = 8, 0 for N = 10).
    explicit BitsetBoard(int size);
    // N rows of N '#'/'.' characters joined by '/'; throws std::invalid_argument otherwise.
    static BitsetBoard FromRows(std::string_view rows);

    int Size() const { return size_; }
    int Score() const { return score_; }
    void SetScore(int score) { score_ = score; }
    int Points() const { return points_; }

    bool Filled(int row, int column) const;
    bool SameCells(const BitsetBoard& other) const { return cells_ == other.cells_; }
    // Filled cells of the whole 10×10 grid, the outside ones included.
    int FilledCount() const { return cells_.Count(); }
    // The game area as rows joined by '/'.
    std::string ToRows() const;

    bool Fits(const BitsetPiece& piece, int row, int column) const;
    bool CanPut(const BitsetPiece& piece) const;
    // Places the piece with its box's top-left corner on (row, column) if every cell is free:
    // points becomes its weight (0 on refusal), and the score grows by it plus the line bonus.
    bool Place(const BitsetPiece& piece, int row, int column, bool clearLines);
    // Empties every full row and column of the game area at once and adds the line bonus.
    Lines ClearFullLines();

    double Compact() const;
    double Alignments() const;
    double Evaluate() const;

    // The rows and columns of an N×N game, and the cells outside it; built once per size.
    struct LineMasks {
        std::vector<Bits> rows;
        std::vector<Bits> columns;
        Bits outside;
    };

private:
    int size_;
    int score_ = 0;
    int points_ = 0;
    Bits cells_;
    const LineMasks* masks_;
};

}  // namespace PlainReference
