#include "engine/GameBoard.h"

#include <bit>
#include <cassert>
#include <climits>
#include <utility>
#include <vector>

#include "engine/GameBoardAligns.h"
#include "engine/GameGlobal.h"
#include "engine/Pattern.h"
#include "engine/PatternManager.h"
#include "engine/RowColumnResult.h"
#include "engine/SimplifyIndex.h"

namespace GameTessaroCore {

namespace {

constexpr int Stride = 10;

inline bool ValidCell(int row, int column) {
    return row >= 0 && row < Stride && column >= 0 && column < Stride;
}

// Points only ever add up; a score given from outside (a damaged saved game, the command
// line) may already be near the top of the range, where it stays instead of overflowing.
inline int SaturatingAdd(int score, int points) {
    int sum = 0;
    return __builtin_add_overflow(score, points, &sum) ? (points > 0 ? INT_MAX : INT_MIN) : sum;
}

inline bool ValidAnchor(const GameBoard& board, const Pattern& pattern, int row, int column) {
    return row >= 0 && column >= 0 && row + pattern.y <= board.size &&
           column + pattern.x <= board.size;
}

// Whether any row or column of an N x N board (N = 8 or 10) is full, in a few word
// operations: rows by the carry test of GameBoardAligns, columns by and-ing every row onto
// row 0 (rows 0..5 lie in f1, row 6 straddles the words, rows 7.. lie in f2).
template <int N>
inline bool AnyFullLine(const GameBoard& b, const GameBoardAligns& masks) {
    static_assert(N == 8 || N == 10);
    const std::uint64_t f1 = b.f1;
    const std::uint64_t f2 = b.f2;
    std::uint64_t rows =
        (((f1 & masks.RowRestHigh()) + masks.RowLastHigh()) & f1 & masks.RowFirstHigh()) |
        (((f2 & masks.RowRestLow()) + masks.RowLastLow()) & f2 & masks.RowFirstLow());
    const int split = masks.SplitRow();
    const bool splitFull = ((masks.LineHigh()[split] & ~f1) | (masks.LineLow()[split] & ~f2)) == 0;

    std::uint64_t pairs = f1 & (f1 << 10);
    std::uint64_t columns = pairs & (pairs << 20) & (pairs << 40);  // rows 0..5
    columns &= (f1 << 60) | (f2 >> 4);                              // row 6
    columns &= f2 << 6;                                             // row 7
    if constexpr (N == 10) columns &= (f2 << 16) & (f2 << 26);      // rows 8 and 9
    columns &= masks.ColumnStarts();
    return (rows | columns) != 0 || splitFull;
}

// The full lines in ClearFullLines' bit layout, line by line.
std::uint32_t FullLinesOf(const GameBoard& b, const GameBoardAligns& masks) {
    std::uint32_t lines = 0;
    const int n = b.size;
    for (int i = 0; i < 2 * n; ++i) {
        if (((masks.LineHigh()[i] & ~b.f1) | (masks.LineLow()[i] & ~b.f2)) == 0) {
            lines |= std::uint32_t{1} << (i < n ? i : GameBoard::ColumnLineBit + i - n);
        }
    }
    return lines;
}

// Filled cells of line I of ALIGNS (rows, then columns), reading only the words it lies in.
// A line's cells in f1 and in f2 sit on different bit positions (a row's run wraps from the
// low end of f1 to the high end of f2; a column's bits differ by 4 modulo 10), so one
// population count of the two masked words or-ed together counts them all.
template <int N, int I>
inline int LineCount(std::uint64_t f1, std::uint64_t f2, const std::uint64_t* high,
                     const std::uint64_t* low) {
    constexpr int first = I < N ? I * Stride : I - N;
    constexpr int last = I < N ? I * Stride + N - 1 : I - N + (N - 1) * Stride;
    if constexpr (last < 64) {
        return std::popcount(f1 & high[I]);
    } else if constexpr (first >= 64) {
        return std::popcount(f2 & low[I]);
    } else {
        return std::popcount((f1 & high[I]) | (f2 & low[I]));
    }
}

inline int Square(int c) {
    return c * c;
}

template <int N, int... I>
inline int SquaredLineCounts(const GameBoard& b, const GameBoardAligns& masks,
                             std::integer_sequence<int, I...>) {
    const std::uint64_t* high = masks.LineHigh().data();
    const std::uint64_t* low = masks.LineLow().data();
    int sum = 0;
    ((sum += Square(LineCount<N, I>(b.f1, b.f2, high, low))), ...);
    return sum;
}

// Sum over the rows and columns of N x N of (filled cells)^2. Squares of small integers: the
// sum is exact in any order.
template <int N>
inline int SquaredLines(const GameBoard& b, const GameBoardAligns& masks) {
    if constexpr (N == 8 || N == 10) {
        return SquaredLineCounts<N>(b, masks, std::make_integer_sequence<int, 2 * N>());
    } else {
        int sum = 0;
        for (int i = 0; i < masks.Naligns; ++i) {
            int c = std::popcount(b.f1 & masks.LineHigh()[i]) +
                    std::popcount(b.f2 & masks.LineLow()[i]);
            sum += c * c;
        }
        return sum;
    }
}

// Borders between filled and empty cells: each cell against its left neighbour (the board
// shifted by 1) and against the cell above (shifted by 10), except along the first column
// and the first row of N x N.
inline int Borders(std::uint64_t f1, std::uint64_t f2, const GameBoardAligns& masks) {
    const GameBoard& cri = masks.T7_CRI;
    const GameBoard& cbt = masks.T7_CBT;
    const std::uint64_t column1 = ~cri.f1;
    const std::uint64_t column2 = ~cri.f2;
    const std::uint64_t row1 = ~cbt.f1;
    const std::uint64_t row2 = ~cbt.f2;
    std::uint64_t h1 = (((f1 >> 1) & cri.f1) | (f1 & column1)) ^ f1;
    std::uint64_t h2 = ((((f2 >> 1) | (f1 << 63)) & cri.f2) | (f2 & column2)) ^ f2;
    std::uint64_t v1 = (((f1 >> 10) & cbt.f1) | (f1 & row1)) ^ f1;
    std::uint64_t v2 = ((((f2 >> 10) | (f1 << 54)) & cbt.f2) | (f2 & row2)) ^ f2;
    return std::popcount(h1) + std::popcount(h2) + std::popcount(v1) + std::popcount(v2);
}

inline double CompactOf(const GameBoard& b, const GameBoardAligns& masks) {
    return masks.CompactOfBorders(Borders(b.f1, b.f2, masks));
}

template <int N>
inline double AlignmentsOf(const GameBoard& b, const GameBoardAligns& masks) {
    return masks.AlignmentsOfSum(SquaredLines<N>(b, masks));
}

// N is 8 or 10 for the unrolled forms, 0 for any size.
template <int N>
inline double EvaluateOf(const GameBoard& b, const GameBoardAligns& masks) {
    float cells = static_cast<float>(b.size * b.size);
    double free = static_cast<double>(cells - static_cast<float>(b.BitCount()));
    double xTerm = 0;
    if (GameGlobal::W_X > 0) xTerm = GameGlobal::W_X * (b.CanPut(PatternManager::X) ? 1 : 0);
    double ovhTerm = 0;
    if (GameGlobal::W_OVH > 0) {
        int fits = 0;
        if (b.CanPut(PatternManager::O)) ++fits;
        if (b.CanPut(PatternManager::H)) ++fits;
        if (b.CanPut(PatternManager::V)) ++fits;
        ovhTerm = GameGlobal::W_OVH * fits;
    }
    return (((GameGlobal::W_free * free + xTerm) + ovhTerm) +
            GameGlobal::W_a * AlignmentsOf<N>(b, masks)) +
           GameGlobal::W_c * CompactOf(b, masks);
}

// Empties the given lines (ClearFullLines' layout) at once, so that a cell where a full row
// crosses a full column is cleared once, and adds the bonus for the number of lines.
inline std::uint32_t ClearLines(GameBoard& b, const GameBoardAligns& masks, std::uint32_t lines) {
    const int n = b.size;
    std::uint64_t cleared1 = 0;
    std::uint64_t cleared2 = 0;
    for (std::uint32_t left = lines; left != 0; left &= left - 1) {
        int bit = std::countr_zero(left);
        int line = bit < GameBoard::ColumnLineBit ? bit : n + bit - GameBoard::ColumnLineBit;
        cleared1 |= masks.LineHigh()[line];
        cleared2 |= masks.LineLow()[line];
    }
    int k = std::popcount(lines);
    b.score = SaturatingAdd(b.score, (k * (k + 1) * n) / 2);
    b.f1 &= ~cleared1;
    b.f2 &= ~cleared2;
    return lines;
}

// N is 8 or 10 for the quick test, 0 for any size.
template <int N>
inline std::uint32_t ClearFullLinesOf(GameBoard& b, const GameBoardAligns& masks) {
    // Full lines are rare: the quick test keeps the per-line scan off the common path.
    if constexpr (N == 8 || N == 10) {
        if (!AnyFullLine<N>(b, masks)) [[likely]] {
            return 0;
        }
    }
    std::uint32_t lines = FullLinesOf(b, masks);
    return lines == 0 ? 0 : ClearLines(b, masks, lines);
}

// Which anchors a search tries: every free one, or only those whose placement completes a line.
enum class Anchors { Every, Clearing };

template <int N>
inline bool HasFullLine(const GameBoard& b, const GameBoardAligns& masks) {
    if constexpr (N == 8 || N == 10) {
        return AnyFullLine<N>(b, masks);
    } else {
        return FullLinesOf(b, masks) != 0;
    }
}

// One trial as the rules make it: the piece or-ed in, full lines cleared and scored, the board
// evaluated. Keeps it when it beats eval strictly.
template <int N>
inline void TryPlacement(const GameBoard& f, const GameBoardAligns& masks, const Pattern& pattern,
                         std::uint64_t high, std::uint64_t low, int k, double& eval, int& anchor,
                         GameBoard& after) {
    GameBoard trial = f;
    trial.f1 |= high;
    trial.f2 |= low;
    trial.points = pattern.w;
    ClearFullLinesOf<N>(trial, masks);
    trial.score = SaturatingAdd(trial.score, trial.points);
    const double e = EvaluateOf<N>(trial, masks);
    if (e > eval) {
        eval = e;
        anchor = k;
        after = trial;
    }
}

// Every free anchor tried in turn, in row-major order (ascending cell index, that is from the
// high bit of f1 down): exactly the placements that succeed when every anchor is tried.
template <int N, Anchors Which>
int EachPlacementOf(const GameBoard& f, const GameBoardAligns& masks, const Pattern& pattern,
                    const std::uint64_t (&anchors)[2], double& eval, int& anchor,
                    GameBoard& after) {
    int tried = 0;
    for (int word = 0; word < 2; ++word) {
        for (std::uint64_t left = anchors[word]; left != 0;) {
            const int bit = std::countl_zero(left);
            left &= ~(std::uint64_t{1} << (63 - bit));
            const int k = word * 64 + bit;
            std::uint64_t high = 0;
            std::uint64_t low = 0;
            pattern.ShiftedMask(k, high, low);
            if constexpr (Which == Anchors::Clearing) {
                GameBoard placed = f;
                placed.f1 |= high;
                placed.f2 |= low;
                if (!HasFullLine<N>(placed, masks)) continue;
            }
            ++tried;
            TryPlacement<N>(f, masks, pattern, high, low, k, eval, anchor, after);
        }
    }
    return tried;
}

template <int N, int... I>
inline void FillLineCounts(const GameBoard& b, const GameBoardAligns& masks, int* counts,
                           std::integer_sequence<int, I...>) {
    const std::uint64_t* high = masks.LineHigh().data();
    const std::uint64_t* low = masks.LineLow().data();
    ((counts[I] = LineCount<N, I>(b.f1, b.f2, high, low)), ...);
}

// The free anchors of row r as the top bits of a word, column 0 the highest.
inline std::uint64_t AnchorRow(const std::uint64_t (&anchors)[2], int r) {
    constexpr std::uint64_t rowBits = ~std::uint64_t{0} << (64 - Stride);
    const int first = r * Stride;
    std::uint64_t bits = 0;
    if (first == 0) {
        bits = anchors[0];
    } else if (first < 64) {
        bits = (anchors[0] << first) | (anchors[1] >> (64 - first));
    } else {
        bits = anchors[1] << (first - 64);
    }
    return bits & rowBits;
}

// A placement at (r, c) that completes lines: they are among the rows and columns it touches,
// and clearing them all at once leaves none full, so this is the board Simplify leaves,
// evaluated in full. Kept apart from the loop that calls it, whose common case it is not.
template <int N>
[[gnu::noinline]] bool CompletingPlacement(const GameBoard& f, const GameBoardAligns& masks,
                                           const Pattern& pattern, const int* counts, int r, int c,
                                           std::uint64_t high, std::uint64_t low, double& best,
                                           GameBoard& after) {
    const std::uint64_t* lineHigh = masks.LineHigh().data();
    const std::uint64_t* lineLow = masks.LineLow().data();
    std::uint64_t gone1 = 0;
    std::uint64_t gone2 = 0;
    int lines = 0;
    for (int i = 0; i < pattern.y; ++i) {
        const int cells = pattern.rowCells[i];
        if (cells == 0 || counts[r + i] + cells != N) continue;
        gone1 |= lineHigh[r + i];
        gone2 |= lineLow[r + i];
        ++lines;
    }
    for (int j = 0; j < pattern.x; ++j) {
        const int cells = pattern.columnCells[j];
        if (cells == 0 || counts[N + c + j] + cells != N) continue;
        gone1 |= lineHigh[N + c + j];
        gone2 |= lineLow[N + c + j];
        ++lines;
    }
    GameBoard trial = f;
    trial.f1 = (f.f1 | high) & ~gone1;
    trial.f2 = (f.f2 | low) & ~gone2;
    trial.points = pattern.w;
    trial.score = SaturatingAdd(SaturatingAdd(f.score, (lines * (lines + 1) * N) / 2), pattern.w);
    const double e = EvaluateOf<N>(trial, masks);
    if (!(e > best)) return false;
    best = e;
    after = trial;
    return true;
}

// Trial placements by the lines they touch. On a board with no full line, a piece with its
// box's corner on (r, c) changes only the rows from r and the columns from c that it covers:
// knowing the board's filled cells per line, the placement's sum of squared line counts is the
// board's plus what anchor row r and anchor column c add, it completes a line exactly when one
// of those lines reaches N, and it leaves the board's free cells less the piece's. Those are
// integers; the floating-point steps are Evaluate's own, in its order, so every result is bit
// for bit that of placing, clearing and evaluating. Placements that complete a line take that
// path itself.
template <int N, Anchors Which>
int LinePlacementsOf(const GameBoard& f, const GameBoardAligns& masks, const Pattern& pattern,
                     const std::uint64_t (&anchors)[2], double& eval, int& anchor,
                     GameBoard& after) {
    static_assert(N == 8 || N == 10);
    int counts[2 * N];
    FillLineCounts<N>(f, masks, counts, std::make_integer_sequence<int, 2 * N>());
    int squares = 0;
    for (int i = 0; i < 2 * N; ++i)
        squares += counts[i] * counts[i];
    for (int i = 0; i < pattern.y; ++i)
        squares += Square(pattern.rowCells[i]);
    for (int j = 0; j < pattern.x; ++j)
        squares += Square(pattern.columnCells[j]);
    const int* rows = counts;
    const int* columns = counts + N;

    // The anchors row by row, and the columns that hold any.
    constexpr std::uint64_t top = std::uint64_t{1} << 63;
    std::uint64_t anchorRows[N] = {};
    std::uint64_t anchorColumns = 0;
    for (int r = 0; r + pattern.y <= N; ++r) {
        anchorRows[r] = AnchorRow(anchors, r);
        anchorColumns |= anchorRows[r];
    }
    // Twice what each anchor column adds to the squares beyond the piece's own, and the anchor
    // columns (as top bits, column 0 the highest) where the piece completes a column.
    int columnAdds[N] = {};
    std::uint64_t completing = 0;
    for (std::uint64_t left = anchorColumns; left != 0;) {
        const int c = std::countl_zero(left);
        left &= ~(top >> c);
        int add = 0;
        bool full = false;
        for (int j = 0; j < pattern.x; ++j) {
            const int cells = pattern.columnCells[j];
            add += cells * columns[c + j];
            full |= cells > 0 && columns[c + j] + cells == N;
        }
        columnAdds[c] = 2 * add;
        if (full) completing |= top >> c;
    }

    const float cells = static_cast<float>(N * N);
    const double free = static_cast<double>(cells - static_cast<float>(f.BitCount() + pattern.w));
    const double xTerm = 0;
    const double ovhTerm = 0;
    const double start = (GameGlobal::W_free * free + xTerm) + ovhTerm;
    const std::uint64_t f1 = f.f1;
    const std::uint64_t f2 = f.f2;
    // The best so far stays in locals while the loop runs; only placements that complete a
    // line go through the references.
    double best = eval;
    int bestAnchor = -1;
    std::uint64_t best1 = 0;
    std::uint64_t best2 = 0;

    int tried = 0;
    for (int r = 0; r + pattern.y <= N; ++r) {
        std::uint64_t open = anchorRows[r];
        if (open == 0) continue;
        int add = 0;
        bool rowFull = false;
        for (int i = 0; i < pattern.y; ++i) {
            const int cells = pattern.rowCells[i];
            add += cells * rows[r + i];
            rowFull |= cells > 0 && rows[r + i] + cells == N;
        }
        if constexpr (Which == Anchors::Clearing) {
            if (!rowFull) open &= completing;
        }
        const int rowSquares = squares + 2 * add;
        std::uint64_t high = 0;
        std::uint64_t low = 0;
        pattern.ShiftedMask(r * Stride, high, low);
        while (open != 0) {
            const int c = std::countl_zero(open);
            open &= ~(top >> c);
            const std::uint64_t h = high >> c;
            const std::uint64_t l = (low >> c) | ((high << (63 - c)) << 1);
            const int k = r * Stride + c;
            ++tried;
            if (rowFull || (completing & (top >> c)) != 0) [[unlikely]] {
                if (CompletingPlacement<N>(f, masks, pattern, counts, r, c, h, l, best, after)) {
                    bestAnchor = -1;
                    anchor = k;
                }
                continue;
            }
            const std::uint64_t t1 = f1 | h;
            const std::uint64_t t2 = f2 | l;
            const double e =
                (start + GameGlobal::W_a * masks.AlignmentsOfSum(rowSquares + columnAdds[c])) +
                GameGlobal::W_c * masks.CompactOfBorders(Borders(t1, t2, masks));
            if (e > best) {
                best = e;
                bestAnchor = k;
                best1 = t1;
                best2 = t2;
            }
        }
    }
    eval = best;
    if (bestAnchor >= 0) {
        anchor = bestAnchor;
        after = f;
        after.f1 = best1;
        after.f2 = best2;
        after.points = pattern.w;
        after.score = SaturatingAdd(f.score, pattern.w);
    }
    return tried;
}

template <int N, Anchors Which>
int PlacementsOf(const GameBoard& f, const GameBoardAligns& masks, const Pattern& pattern,
                 double& eval, int& anchor, GameBoard& after) {
    std::uint64_t anchors[2];
    f.FreeAnchors(pattern, anchors[0], anchors[1]);
    if ((anchors[0] | anchors[1]) == 0) return 0;
    constexpr bool byLines =
        (N == 8 || N == 10) && !(GameGlobal::W_X > 0) && !(GameGlobal::W_OVH > 0);
    if constexpr (byLines) {
        // A line already full is cleared by every placement: the rare board that holds one
        // takes the general path.
        if (pattern.x <= Pattern::BoxLimit && pattern.y <= Pattern::BoxLimit &&
            !AnyFullLine<N>(f, masks)) {
            return LinePlacementsOf<N, Which>(f, masks, pattern, anchors, eval, anchor, after);
        }
    }
    return EachPlacementOf<N, Which>(f, masks, pattern, anchors, eval, anchor, after);
}

// The masks of the board's size, also for a board that has not been through Init.
inline const GameBoardAligns& AnyMasksOf(const GameBoard& b) {
    return b.aligns != nullptr ? *b.aligns : GameBoardAligns::Shared(b.size);
}

// For the operations that need an initialised board; one that skipped Init (a programming
// error) still gets the masks of its size rather than a null dereference.
inline const GameBoardAligns& MasksOf(const GameBoard& b) {
    assert(b.aligns != nullptr);
    return AnyMasksOf(b);
}

}  // namespace

GameBoard::GameBoard(int size) : size(size) {
    assert(size >= 1 && size <= GameBoardAligns::MaxSize);
}

GameBoard::GameBoard(std::uint64_t f1, std::uint64_t f2, int size) : f1(f1), f2(f2), size(size) {
    assert(size >= 1 && size <= GameBoardAligns::MaxSize);
}

void GameBoard::Init() {
    aligns = &GameBoardAligns::Shared(size);
    for (int row = 0; row < Stride; ++row) {
        for (int column = size; column < Stride; ++column)
            SetPosition(row, column);
    }
    for (int row = size; row < Stride; ++row) {
        for (int column = 0; column < size; ++column)
            SetPosition(row, column);
    }
}

GameBoard GameBoard::Clone() const {
    return *this;
}

void GameBoard::Rshifteq(int s) {
    assert(s >= 0 && s < 128);
    if (s <= 0) return;
    if (s >= 128) {
        f1 = 0;
        f2 = 0;
    } else if (s < 64) {
        f2 = (f2 >> s) | (f1 << (64 - s));
        f1 >>= s;
    } else {
        f2 = f1 >> (s - 64);
        f1 = 0;
    }
}

void GameBoard::Oreq(const GameBoard& i) {
    f1 |= i.f1;
    f2 |= i.f2;
}

void GameBoard::Xoreq(const GameBoard& i) {
    f1 ^= i.f1;
    f2 ^= i.f2;
}

void GameBoard::Andeq(const GameBoard& i) {
    f1 &= i.f1;
    f2 &= i.f2;
}

void GameBoard::Noteq() {
    f1 = ~f1;
    f2 = ~f2;
}

bool GameBoard::Free(const Pattern& pattern, int row, int column) const {
    if (!ValidAnchor(*this, pattern, row, column)) return false;
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    pattern.ShiftedMask(row * Stride + column, high, low);
    return ((f1 & high) | (f2 & low)) == 0;
}

void GameBoard::FreeAnchors(const Pattern& pattern, std::uint64_t& high, std::uint64_t& low) const {
    high = 0;
    low = 0;
    if (pattern.x < 1 || pattern.y < 1 || pattern.x > size || pattern.y > size) return;
    if (pattern.x > 5 || pattern.y > 5) {
        // Wider than any catalogue piece: no anchor table, test the anchors one by one.
        for (int row = 0; row + pattern.y <= size; ++row) {
            for (int column = 0; column + pattern.x <= size; ++column) {
                if (!Free(pattern, row, column)) continue;
                int k = row * Stride + column;
                (k < 64 ? high : low) |= std::uint64_t{1} << (63 - k % 64);
            }
        }
        return;
    }
    const GameBoardAligns& masks = AnyMasksOf(*this);
    high = masks.AnchorHigh(pattern.x, pattern.y);
    low = masks.AnchorLow(pattern.x, pattern.y);
    // An anchor k is free when, for every cell offset o of the piece, cell k + o is empty:
    // the empty set shifted by o lands cell k + o on cell k.
    const std::uint64_t empty1 = ~f1;
    const std::uint64_t empty2 = ~f2;
    for (std::uint64_t cells = pattern.f1; cells != 0;) {
        int o = std::countl_zero(cells);
        cells &= ~(std::uint64_t{1} << (63 - o));
        if (o == 0) {
            high &= empty1;
            low &= empty2;
        } else {
            high &= (empty1 << o) | (empty2 >> (64 - o));
            low &= empty2 << o;
        }
    }
}

bool GameBoard::In(const GameBoard& m) const {
    return (m.f1 & ~f1) == 0 && (m.f2 & ~f2) == 0;
}

bool GameBoard::CheckPosition(int row, int column) const {
    if (!ValidCell(row, column)) return false;
    int k = row * Stride + column;
    return k < 64 ? ((f1 >> (63 - k)) & 1) != 0 : ((f2 >> (127 - k)) & 1) != 0;
}

bool GameBoard::SetPosition(int row, int column) {
    if (!ValidCell(row, column) || CheckPosition(row, column)) return false;
    int k = row * Stride + column;
    if (k < 64) {
        f1 |= std::uint64_t{1} << (63 - k);
    } else {
        f2 |= std::uint64_t{1} << (127 - k);
    }
    ++score;
    return true;
}

bool GameBoard::FreePosition(int row, int column) {
    if (!ValidCell(row, column) || !CheckPosition(row, column)) return false;
    int k = row * Stride + column;
    if (k < 64) {
        f1 &= ~(std::uint64_t{1} << (63 - k));
    } else {
        f2 &= ~(std::uint64_t{1} << (127 - k));
    }
    return true;
}

bool GameBoard::IsEqual(const GameBoard& m) const {
    return f1 == m.f1 && f2 == m.f2;
}

int GameBoard::NumberOfSetBits(std::uint64_t i) {
    i = i - ((i >> 1) & 0x5555555555555555ULL);
    i = (i & 0x3333333333333333ULL) + ((i >> 2) & 0x3333333333333333ULL);
    i = (i + (i >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
    return static_cast<int>((i * 0x0101010101010101ULL) >> 56);
}

int GameBoard::BitCount() const {
    return std::popcount(f1) + std::popcount(f2);
}

SimplifyIndex GameBoard::Simplify() {
    std::uint32_t lines = ClearFullLines();
    std::vector<int> rows;
    std::vector<int> columns;
    for (int i = 0; i < size; ++i) {
        if ((lines >> i) & 1) rows.push_back(i);
        if ((lines >> (ColumnLineBit + i)) & 1) columns.push_back(i);
    }
    return SimplifyIndex(std::move(rows), std::move(columns));
}

std::uint32_t GameBoard::ClearFullLines() {
    switch (size) {
        case 10:
            return ClearFullLinesOf<10>(*this, MasksOf(*this));
        case 8:
            return ClearFullLinesOf<8>(*this, MasksOf(*this));
        default:
            return ClearFullLinesOf<0>(*this, MasksOf(*this));
    }
}

namespace {

template <Anchors Which>
int Placements(const GameBoard& b, const Pattern& pattern, double& eval, int& anchor,
               GameBoard& after) {
    switch (b.size) {
        case 10:
            return PlacementsOf<10, Which>(b, MasksOf(b), pattern, eval, anchor, after);
        case 8:
            return PlacementsOf<8, Which>(b, MasksOf(b), pattern, eval, anchor, after);
        default:
            return PlacementsOf<0, Which>(b, MasksOf(b), pattern, eval, anchor, after);
    }
}

}  // namespace

int GameBoard::BestPlacement(const Pattern& pattern, double& eval, int& anchor,
                             GameBoard& after) const {
    return Placements<Anchors::Every>(*this, pattern, eval, anchor, after);
}

int GameBoard::BestClearingPlacement(const Pattern& pattern, double& eval, int& anchor,
                                     GameBoard& after) const {
    return Placements<Anchors::Clearing>(*this, pattern, eval, anchor, after);
}

RowColumnResult GameBoard::CheckEat() const {
    RowColumnResult result;
    for (int i = 0; i < size; ++i) {
        if (In(MasksOf(*this).COL_ALIGNS[i])) result.listCol.push_back(i);
    }
    for (int i = 0; i < size; ++i) {
        if (In(MasksOf(*this).ROW_ALIGNS[i])) result.listRow.push_back(i);
    }
    return result;
}

bool GameBoard::CanPut(const Pattern& p) const {
    if (size - p.y < 0) return false;
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    FreeAnchors(p, high, low);
    return (high | low) != 0;
}

bool GameBoard::CanPut(std::span<const Pattern> patterns) const {
    for (const Pattern& p : patterns) {
        if (CanPut(p)) return true;
    }
    return false;
}

bool GameBoard::PlaySingleMove(char patternCharacter, int row, int column, bool isSimplify) {
    return PlaySingleMove(PatternManager::GetPattern(patternCharacter), row, column, isSimplify);
}

bool GameBoard::PlaySingleMove(const Pattern& pattern, int row, int column, bool isSimplify) {
    points = 0;
    if (!Free(pattern, row, column)) return false;
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    pattern.ShiftedMask(row * Stride + column, high, low);
    points += pattern.w;
    f1 |= high;
    f2 |= low;
    if (isSimplify) ClearFullLines();
    score = SaturatingAdd(score, points);
    return true;
}

void GameBoard::Reset() {
    const GameBoardAligns& masks = AnyMasksOf(*this);
    f1 = masks.OutsideHigh();
    f2 = masks.OutsideLow();
    score = 0;
    points = 0;
    round = 0;
}

void GameBoard::Reset(const Pattern& pattern) {
    f1 = pattern.f1;
    f2 = Pattern::f2;
    score = 0;
    points = 0;
    round = 0;
}

double GameBoard::Compact() const {
    return CompactOf(*this, MasksOf(*this));
}

double GameBoard::Alignments() const {
    switch (size) {
        case 10:
            return AlignmentsOf<10>(*this, MasksOf(*this));
        case 8:
            return AlignmentsOf<8>(*this, MasksOf(*this));
        default:
            return AlignmentsOf<0>(*this, MasksOf(*this));
    }
}

double GameBoard::Evaluate() const {
    switch (size) {
        case 10:
            return EvaluateOf<10>(*this, MasksOf(*this));
        case 8:
            return EvaluateOf<8>(*this, MasksOf(*this));
        default:
            return EvaluateOf<0>(*this, MasksOf(*this));
    }
}

std::string GameBoard::ToAscii(char separator) const {
    std::string text;
    text.reserve(static_cast<std::size_t>(size * (size + 1)));
    for (int row = 0; row < size; ++row) {
        if (row > 0) text += separator;
        for (int column = 0; column < size; ++column) {
            text += CheckPosition(row, column) ? '#' : '.';
        }
    }
    return text;
}

std::optional<GameBoard> GameBoard::FromRows(std::string_view rows) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (true) {
        std::size_t slash = rows.find('/', start);
        lines.push_back(
            rows.substr(start, slash == std::string_view::npos ? slash : slash - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    int n = static_cast<int>(lines.size());
    if (n != 8 && n != 10) return std::nullopt;
    for (std::string_view line : lines) {
        if (static_cast<int>(line.size()) != n) return std::nullopt;
        for (char cell : line) {
            if (cell != '#' && cell != '.') return std::nullopt;
        }
    }
    GameBoard board(n);
    board.Init();
    for (int row = 0; row < n; ++row) {
        for (int column = 0; column < n; ++column) {
            if (lines[row][column] == '#') board.SetPosition(row, column);
        }
    }
    board.score = 0;
    return board;
}

}  // namespace GameTessaroCore
