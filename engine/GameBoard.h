#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/RowColumnResult.h"
#include "engine/SimplifyIndex.h"

namespace GameTessaroCore {

class GameBoardAligns;
class Pattern;

// The playing field as a 128-bit set over a fixed 10x10 grid: cell (row, column) has index
// k = row * 10 + column and is bit 127 - k of f1:f2 (f1 the high word). A game of size N uses
// the top-left N x N corner; Init fills every other cell so that no piece can land there.
// A board is a plain value: copies share only the immutable line masks.
class GameBoard {
public:
    std::uint64_t f1 = 0;
    std::uint64_t f2 = 0;
    std::int32_t score = 0;
    // Cells of the piece placed by the latest PlaySingleMove; 0 when it was refused.
    std::int32_t points = 0;
    std::int32_t round = 0;
    std::int32_t size = 0;
    // Line masks for `size`, shared by every board of that size; null until Init.
    const GameBoardAligns* aligns = nullptr;

    // Bits of ClearFullLines' result: bit i for row i, bit ColumnLineBit + i for column i.
    static constexpr int ColumnLineBit = 16;
    // The highest score a board takes into a move: far enough below the 32-bit limit that
    // every drop a search adds on top of it still fits.
    static constexpr std::int32_t MaxScore = 2'000'000'000;

    GameBoard() = default;
    explicit GameBoard(int size);
    GameBoard(std::uint64_t f1, std::uint64_t f2, int size);

    // Attaches the shared masks of `size` and fills the cells outside N x N (counted in score).
    void Init();
    GameBoard Clone() const;

    // Moves every cell index k to k + s, across the word boundary.
    void Rshifteq(int s);
    void Oreq(const GameBoard& i);
    void Xoreq(const GameBoard& i);
    void Andeq(const GameBoard& i);
    void Noteq();

    // True when the piece with its bounding box's top-left corner on (row, column) meets no
    // filled cell. An anchor that puts the box outside the N x N area is refused (false).
    bool Free(const Pattern& pattern, int row, int column) const;
    // Every anchor at which the piece fits (Free), as cells of a board's bit layout.
    void FreeAnchors(const Pattern& pattern, std::uint64_t& high, std::uint64_t& low) const;
    bool In(const GameBoard& m) const;
    bool CheckPosition(int row, int column) const;
    bool SetPosition(int row, int column);
    bool FreePosition(int row, int column);
    bool IsEqual(const GameBoard& m) const;
    int BitCount() const;

    // Clears and scores every full row and column and lists them.
    SimplifyIndex Simplify();
    // Same effect as Simplify without building the lists: returns the cleared lines as bits
    // (see ColumnLineBit). Allocates nothing, for the search's trial placements.
    std::uint32_t ClearFullLines();
    RowColumnResult CheckEat() const;
    // The search's inner loop: places the piece at every anchor where it fits, clears lines and
    // evaluates, in row-major order. Keeps the first placement whose evaluation beats `eval`
    // strictly: updates eval, anchor (cell index row * 10 + column) and after. Returns the
    // number of placements evaluated. Allocates nothing.
    int BestPlacement(const Pattern& pattern, double& eval, int& anchor, GameBoard& after) const;
    // The same over only the anchors where the placement completes a row or a column.
    int BestClearingPlacement(const Pattern& pattern, double& eval, int& anchor,
                              GameBoard& after) const;

    bool CanPut(const Pattern& p) const;
    bool CanPut(std::span<const Pattern> patterns) const;
    // Throws std::out_of_range for a letter outside the catalogue.
    bool PlaySingleMove(char patternCharacter, int row, int column, bool isSimplify);
    bool PlaySingleMove(const Pattern& pattern, int row, int column, bool isSimplify);

    void Reset();
    void Reset(const Pattern& pattern);

    double Compact() const;
    double Alignments() const;
    double Evaluate() const;

    // N rows of '#' (filled) and '.' (empty), row 0 first, joined by `separator`.
    std::string ToAscii(char separator = '\n') const;
    // Parses N rows (N = 8 or 10) of N '#'/'.' characters joined by '/', row 0 first, into an
    // initialised board with score 0. Returns nothing for malformed text.
    static std::optional<GameBoard> FromRows(std::string_view rows);

private:
    friend class GameBoardProbe;

    static int NumberOfSetBits(std::uint64_t i);
};

}  // namespace GameTessaroCore
