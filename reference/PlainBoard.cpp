/*
 * Models the game board and turns a position into one number for the search to compare. Place
 * checks a piece with Fits, fills its cells, optionally clears full lines and then adds the points
 * to the score, while Evaluate combines free space, Alignments and Compact. Cells outside the game
 * corner count as filled, so bounds checks, cell counts and edge counts on a smaller board all
 * depend on them.
 */
#include "reference/PlainBoard.h"

#include "reference/PlainCatalogue.h"

#include <cstdint>
#include <stdexcept>

namespace PlainReference {

namespace {

constexpr double kWeightFree = 1.0;
// A weight of zero switches its term off in Evaluate, which then skips the CanPut scans for it.
constexpr double kWeightBigSquare = 0.0;
constexpr double kWeightBigPieces = 0.0;
constexpr double kWeightAlignments = 2.0;
constexpr double kWeightCompact = 5.0;

}  // namespace

PlainBoard::PlainBoard(int size) : size_(size) {
    if (size < 1 || size > kGrid) throw std::invalid_argument("board size out of range");
    for (int r = 0; r < kGrid; ++r) {
        for (int c = 0; c < kGrid; ++c) {
            if (r >= size_ || c >= size_) {
                cells_[r][c] = true;
                ++score_;
            }
        }
    }
}

// Splits at each '/', so a trailing slash adds an empty last line: 8 rows plus a slash count as 9
// and are refused.
PlainBoard PlainBoard::FromRows(std::string_view rows) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (true) {
        std::size_t slash = rows.find('/', start);
        lines.push_back(rows.substr(start, slash - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    int n = static_cast<int>(lines.size());
    if (n != 8 && n != 10) throw std::invalid_argument("board must have 8 or 10 rows");
    PlainBoard board(n);
    // The constructor has counted the outside cells into the score (36 for 8 rows); a parsed board
    // starts from 0 instead.
    board.score_ = 0;
    for (int r = 0; r < n; ++r) {
        if (static_cast<int>(lines[r].size()) != n) throw std::invalid_argument("ragged board");
        for (int c = 0; c < n; ++c) {
            char ch = lines[r][c];
            if (ch != '#' && ch != '.') throw std::invalid_argument("board cell must be # or .");
            board.cells_[r][c] = ch == '#';
        }
    }
    return board;
}

int PlainBoard::FilledCount() const {
    int count = 0;
    for (int r = 0; r < kGrid; ++r) {
        for (int c = 0; c < kGrid; ++c) {
            if (cells_[r][c]) ++count;
        }
    }
    return count;
}

std::string PlainBoard::ToRows() const {
    std::string text;
    for (int r = 0; r < size_; ++r) {
        if (r > 0) text += '/';
        for (int c = 0; c < size_; ++c)
            text += cells_[r][c] ? '#' : '.';
    }
    return text;
}

// Bounds are tested against the full grid before indexing. On an 8×8 game a piece reaching column
// 8 is still refused, because the cells there are filled.
bool PlainBoard::Fits(const PlainPiece& piece, int row, int column) const {
    for (auto [r, c] : piece.Cells()) {
        int rr = row + r;
        int cc = column + c;
        if (rr < 0 || rr >= kGrid || cc < 0 || cc >= kGrid) return false;
        if (cells_[rr][cc]) return false;
    }
    return true;
}

// Tries each anchor that keeps the piece's box inside the game area; a box larger than the area
// leaves the loops empty and gives false.
bool PlainBoard::CanPut(const PlainPiece& piece) const {
    for (int row = 0; row + piece.Height() <= size_; ++row) {
        for (int column = 0; column + piece.Width() <= size_; ++column) {
            if (Fits(piece, row, column)) return true;
        }
    }
    return false;
}

bool PlainBoard::Place(const PlainPiece& piece, int row, int column, bool clearLines) {
    // Reset before the check, so a refused placement leaves points at 0 while cells and score stay
    // as they were.
    points_ = 0;
    if (!Fits(piece, row, column)) return false;
    points_ = piece.Weight();
    for (auto [r, c] : piece.Cells())
        cells_[row + r][column + c] = true;
    if (clearLines) ClearFullLines();
    score_ += points_;
    return true;
}

// Finds all full columns and rows before emptying anything, since clearing a column first would
// break the full rows that cross it.
PlainBoard::Lines PlainBoard::ClearFullLines() {
    Lines lines;
    for (int c = 0; c < size_; ++c) {
        bool full = true;
        for (int r = 0; r < size_; ++r)
            full = full && cells_[r][c];
        if (full) lines.columns.push_back(c);
    }
    for (int r = 0; r < size_; ++r) {
        bool full = true;
        for (int c = 0; c < size_; ++c)
            full = full && cells_[r][c];
        if (full) lines.rows.push_back(r);
    }
    std::int32_t k = static_cast<std::int32_t>(lines.rows.size() + lines.columns.size());
    if (k > 0) {
        // The bonus grows faster than the number of lines k: on a 10×10 game one line gives 10,
        // two give 30 and three give 60. k * (k + 1) is even, so halving loses nothing.
        score_ += k * (k + 1) * size_ / 2;
        for (int c : lines.columns) {
            for (int r = 0; r < size_; ++r)
                cells_[r][c] = false;
        }
        for (int r : lines.rows) {
            for (int c = 0; c < size_; ++c)
                cells_[r][c] = false;
        }
    }
    return lines;
}

bool PlainBoard::CellAt(int index) const {
    if (index < 0 || index >= kGrid * kGrid) return false;
    return cells_[index / kGrid][index % kGrid];
}

// Counts the places where neighbouring cells differ, across and down, and scales by N × (N - 1).
// An empty 10×10 game has none and gives 1. An empty 8×8 game has 9 across and 20 down, all at the
// border of the outside cells, giving (56 - 29) / 56, about 0.48.
double PlainBoard::Compact() const {
    // Index positions run over the whole 128-bit board, past the grid's 100 cells.
    int horizontal = 0;
    int vertical = 0;
    for (int k = 0; k < 128; ++k) {
        int row = k / kGrid;
        int column = k % kGrid;
        // Without this exception the first cell of a game row would be compared with the last cell
        // of the row above, which is not its neighbour. Indices from 100 on are not excepted, so a
        // filled cell 99 counts as a change at 100.
        bool leftEdge = k < kGrid * kGrid && column == 0 && row < size_;
        if (!leftEdge && CellAt(k) != CellAt(k - 1)) ++horizontal;
        bool topEdge = row == 0 && column < size_;
        if (!topEdge && CellAt(k) != CellAt(k - kGrid)) ++vertical;
    }
    float x = static_cast<float>(size_ * (size_ - 1));
    // The division is done in float and widened afterwards; doing it in double would alter low
    // digits and could change which of two close placements wins.
    float result = (x - static_cast<float>(horizontal + vertical)) / x;
    return static_cast<double>(result);
}

// Squaring the count of each row and column rewards cells gathered in one line. On a 10×10 game
// nine cells in one row give 81 + 9 = 90, nine on a diagonal only 18; both are divided by 20 × 81
// = 1620.
double PlainBoard::Alignments() const {
    double sum = 0;
    for (int r = 0; r < size_; ++r) {
        int count = 0;
        for (int c = 0; c < size_; ++c)
            count += cells_[r][c] ? 1 : 0;
        sum += count * count;
    }
    for (int c = 0; c < size_; ++c) {
        int count = 0;
        for (int r = 0; r < size_; ++r)
            count += cells_[r][c] ? 1 : 0;
        sum += count * count;
    }
    float lines = static_cast<float>(2 * size_);
    float spread = static_cast<float>((size_ - 1) * (size_ - 1));
    float divisor = lines * spread;
    return sum / static_cast<double>(divisor);
}

double PlainBoard::Evaluate() const {
    // FilledCount includes the outside cells, so an empty 8×8 game starts at 64 - 36 = 28 here,
    // and the value turns negative once more than 28 game cells are filled.
    float free = static_cast<float>(size_ * size_) - static_cast<float>(FilledCount());
    double bigSquare = 0;
    if (kWeightBigSquare > 0) {
        bigSquare = kWeightBigSquare * (CanPut(PlainCatalogue::Get('X')) ? 1 : 0);
    }
    double bigPieces = 0;
    if (kWeightBigPieces > 0) {
        int fitting = 0;
        for (char letter : {'O', 'H', 'V'})
            fitting += CanPut(PlainCatalogue::Get(letter)) ? 1 : 0;
        bigPieces = kWeightBigPieces * fitting;
    }
    return (((kWeightFree * static_cast<double>(free) + bigSquare) + bigPieces) +
            kWeightAlignments * Alignments()) +
           kWeightCompact * Compact();
}

}  // namespace PlainReference
