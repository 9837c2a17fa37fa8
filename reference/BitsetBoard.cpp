/*
 * Holds a square game of up to 10×10 cells as one bit set and plays, scores and rates it with
 * shifts and masks. A board starts empty or from text; Place tests a shifted piece against the
 * filled cells, adds it and may clear full lines; Evaluate folds free cells, line counts and edges
 * between cells into one number. Cells outside a smaller game stay filled, so they block a piece
 * like any other filled cell. Boards of one size share one table of masks.
 */
#include "reference/BitsetBoard.h"

#include <array>
#include <cstdint>
#include <stdexcept>

namespace PlainReference {

namespace {

constexpr double kWeightFree = 1.0;
// A zero weight here also skips the matching CanPut searches in Evaluate, not just their share of
// the sum.
constexpr double kWeightBigSquare = 0.0;
constexpr double kWeightBigPieces = 0.0;
constexpr double kWeightAlignments = 2.0;
constexpr double kWeightCompact = 5.0;

using Bits = BitsetBoard::Bits;

using LineMasks = BitsetBoard::LineMasks;

// The table is filled for sizes 1 to 10 on the first call and lives until the program ends, so a
// board can keep a plain pointer into it and copies of the board may share that pointer.
const LineMasks& MasksOf(int size) {
    static const std::array<LineMasks, BitsetBoard::kGrid> all = [] {
        std::array<LineMasks, BitsetBoard::kGrid> built;
        for (int n = 1; n <= BitsetBoard::kGrid; ++n) {
            LineMasks& masks = built[static_cast<std::size_t>(n - 1)];
            masks.rows.resize(static_cast<std::size_t>(n));
            masks.columns.resize(static_cast<std::size_t>(n));
            for (int r = 0; r < BitsetBoard::kGrid; ++r) {
                for (int c = 0; c < BitsetBoard::kGrid; ++c) {
                    const int cell = r * BitsetBoard::kGrid + c;
                    if (r >= n || c >= n) {
                        masks.outside.Set(cell);
                        continue;
                    }
                    masks.rows[static_cast<std::size_t>(r)].Set(cell);
                    masks.columns[static_cast<std::size_t>(c)].Set(cell);
                }
            }
        }
        return built;
    }();
    return all[static_cast<std::size_t>(size - 1)];
}

}  // namespace

BitsetBoard::BitsetBoard(int size) : size_(size) {
    // Checked before the lookup, since size - 1 becomes an array index there.
    if (size < 1 || size > kGrid) throw std::invalid_argument("board size out of range");
    masks_ = &MasksOf(size);
    cells_ = masks_->outside;
    score_ = FilledCount();
}

BitsetBoard BitsetBoard::FromRows(std::string_view rows) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (true) {
        std::size_t slash = rows.find('/', start);
        // On the last row slash is npos and the length is far too large; substr cuts it at the end
        // of the text. Empty text gives one empty row and is refused below by the row count.
        lines.push_back(rows.substr(start, slash - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    int n = static_cast<int>(lines.size());
    if (n != 8 && n != 10) throw std::invalid_argument("board must have 8 or 10 rows");
    BitsetBoard board(n);
    // Drops the outside cells that the constructor counted as score: a parsed board starts at 0,
    // not at 36 for size 8.
    board.score_ = 0;
    for (int r = 0; r < n; ++r) {
        if (static_cast<int>(lines[r].size()) != n) throw std::invalid_argument("ragged board");
        for (int c = 0; c < n; ++c) {
            char ch = lines[r][c];
            if (ch != '#' && ch != '.') throw std::invalid_argument("board cell must be # or .");
            board.cells_.Set(r * kGrid + c, ch == '#');
        }
    }
    return board;
}

bool BitsetBoard::Filled(int row, int column) const {
    return cells_.Test(row * kGrid + column);
}

std::string BitsetBoard::ToRows() const {
    std::string text;
    for (int r = 0; r < size_; ++r) {
        if (r > 0) text += '/';
        for (int c = 0; c < size_; ++c)
            text += Filled(r, c) ? '#' : '.';
    }
    return text;
}

bool BitsetBoard::Fits(const BitsetPiece& piece, int row, int column) const {
    // Tested against the grid, not the game size: in a smaller game the filled outside cells
    // refuse an overhang. The test must come before the shift, because a piece two cells wide at
    // column 9 would otherwise wrap into column 0 of the next row.
    if (row < 0 || column < 0 || row + piece.Height() > kGrid || column + piece.Width() > kGrid) {
        return false;
    }
    return (cells_ & (piece.Cells() << (row * kGrid + column))).None();
}

bool BitsetBoard::CanPut(const BitsetPiece& piece) const {
    for (int row = 0; row + piece.Height() <= size_; ++row) {
        for (int column = 0; column + piece.Width() <= size_; ++column) {
            if (Fits(piece, row, column)) return true;
        }
    }
    return false;
}

bool BitsetBoard::Place(const BitsetPiece& piece, int row, int column, bool clearLines) {
    points_ = 0;
    if (!Fits(piece, row, column)) return false;
    points_ = piece.Weight();
    cells_ |= piece.Cells() << (row * kGrid + column);
    // The line bonus goes straight into the score, so points_ still holds the piece's weight
    // alone.
    if (clearLines) ClearFullLines();
    score_ += points_;
    return true;
}

BitsetBoard::Lines BitsetBoard::ClearFullLines() {
    const LineMasks& masks = *masks_;
    Lines lines;
    // Full lines are gathered here and emptied together at the end; clearing a column at once
    // would make a full row that crosses it look incomplete.
    Bits cleared;
    for (int c = 0; c < size_; ++c) {
        const Bits& column = masks.columns[static_cast<std::size_t>(c)];
        if ((cells_ & column) == column) {
            lines.columns.push_back(c);
            cleared |= column;
        }
    }
    for (int r = 0; r < size_; ++r) {
        const Bits& row = masks.rows[static_cast<std::size_t>(r)];
        if ((cells_ & row) == row) {
            lines.rows.push_back(r);
            cleared |= row;
        }
    }
    std::int32_t k = static_cast<std::int32_t>(lines.rows.size() + lines.columns.size());
    if (k > 0) {
        // At size 10 one line adds 10 and two add 2 * 3 * 10 / 2 = 30. The halving is exact, as k
        // * (k + 1) is even.
        score_ += k * (k + 1) * size_ / 2;
        cells_ &= ~cleared;
    }
    return lines;
}

double BitsetBoard::Compact() const {
    // Bit k of `left` is set where cell k differs from cell k - 1, bit k of `up` where it
    // differs from cell k - 10; the first column and the first row of the game have no such
    // neighbour. The positions 100..127 past the grid are empty cells.
    const LineMasks& masks = *masks_;
    const Bits& firstColumn = masks.columns[0];
    const Bits& firstRow = masks.rows[0];
    // Shifting by 1 lays cell k - 1 on bit k, which for column 0 would be the end of the row
    // above. Those cells are compared with themselves instead and give no difference.
    Bits left = (((cells_ << 1) & ~firstColumn) | (cells_ & firstColumn)) ^ cells_;
    Bits up = (((cells_ << kGrid) & ~firstRow) | (cells_ & firstRow)) ^ cells_;
    float x = static_cast<float>(size_ * (size_ - 1));
    // An empty board of size 10 has no differences and gives 1; one filled cell in its middle
    // makes two in each direction, so 86 / 90.
    float result = (x - static_cast<float>(left.Count() + up.Count())) / x;
    return static_cast<double>(result);
}

double BitsetBoard::Alignments() const {
    // Squares of cell counts: the integer sum is exact.
    const LineMasks& masks = *masks_;
    int sum = 0;
    for (const std::vector<Bits>* lines : {&masks.rows, &masks.columns}) {
        for (const Bits& line : *lines) {
            int count = (cells_ & line).Count();
            // Squaring favours cells gathered in few lines: 10 and 0 give 100, 5 and 5 only 50.
            // One full row at size 10 sums to 100 plus 1 for each column, 110, over 20 * 81 =
            // 1620.
            sum += count * count;
        }
    }
    float lines = static_cast<float>(2 * size_);
    float spread = static_cast<float>((size_ - 1) * (size_ - 1));
    float divisor = lines * spread;
    return static_cast<double>(sum) / static_cast<double>(divisor);
}

double BitsetBoard::Evaluate() const {
    float free = static_cast<float>(size_ * size_) - static_cast<float>(FilledCount());
    double bigSquare = 0;
    if (kWeightBigSquare > 0) {
        bigSquare = kWeightBigSquare * (CanPut(BitsetPiece::Get('X')) ? 1 : 0);
    }
    double bigPieces = 0;
    if (kWeightBigPieces > 0) {
        int fitting = 0;
        for (char letter : {'O', 'H', 'V'})
            fitting += CanPut(BitsetPiece::Get(letter)) ? 1 : 0;
        bigPieces = kWeightBigPieces * fitting;
    }
    // The brackets fix the order of the additions, as regrouping floating-point terms can change
    // the last bits. An empty board of size 10 gives 100 + 2 * 0 + 5 * 1 = 105.
    return (((kWeightFree * static_cast<double>(free) + bigSquare) + bigPieces) +
            kWeightAlignments * Alignments()) +
           kWeightCompact * Compact();
}

}  // namespace PlainReference
