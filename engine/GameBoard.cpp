#include "engine/GameBoard.h"

#include <bit>
#include <cassert>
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

// A piece mask (first word only) moved from cell 0 to cell s.
inline void ShiftPiece(std::uint64_t bits, int s, std::uint64_t& high, std::uint64_t& low) {
    if (s < 64) {
        high = bits >> s;
        low = s == 0 ? 0 : bits << (64 - s);
    } else {
        high = 0;
        low = bits >> (s - 64);
    }
}

inline bool ValidCell(int row, int column) {
    return row >= 0 && row < Stride && column >= 0 && column < Stride;
}

inline bool ValidAnchor(const GameBoard& board, const Pattern& pattern, int row, int column) {
    return row >= 0 && column >= 0 && row + pattern.y <= board.size &&
           column + pattern.x <= board.size;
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
    ShiftPiece(pattern.f1, row * Stride + column, high, low);
    return ((f1 & high) | (f2 & low)) == 0;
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
    assert(aligns != nullptr);
    const auto& high = aligns->LineHigh();
    const auto& low = aligns->LineLow();
    const std::uint64_t empty1 = ~f1;
    const std::uint64_t empty2 = ~f2;
    const int n = size;
    std::uint32_t lines = 0;
    std::uint64_t cleared1 = 0;
    std::uint64_t cleared2 = 0;
    for (int i = 0; i < 2 * n; ++i) {
        if (((high[i] & empty1) | (low[i] & empty2)) == 0) [[unlikely]] {
            lines |= std::uint32_t{1} << (i < n ? i : ColumnLineBit + i - n);
            cleared1 |= high[i];
            cleared2 |= low[i];
        }
    }
    if (lines != 0) [[unlikely]] {
        int k = std::popcount(lines);
        score += (k * (k + 1) * n) / 2;
        f1 &= ~cleared1;
        f2 &= ~cleared2;
    }
    return lines;
}

RowColumnResult GameBoard::CheckEat() const {
    assert(aligns != nullptr);
    RowColumnResult result;
    for (int i = 0; i < size; ++i) {
        if (In(aligns->COL_ALIGNS[i])) result.listCol.push_back(i);
    }
    for (int i = 0; i < size; ++i) {
        if (In(aligns->ROW_ALIGNS[i])) result.listRow.push_back(i);
    }
    return result;
}

bool GameBoard::CanPut(const Pattern& p) const {
    if (size - p.y < 0) return false;
    for (int row = 0; row <= size - p.y; ++row) {
        for (int column = 0; column <= size - p.x; ++column) {
            if (Free(p, row, column)) return true;
        }
    }
    return false;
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
    ShiftPiece(pattern.f1, row * Stride + column, high, low);
    points += pattern.w;
    f1 |= high;
    f2 |= low;
    if (isSimplify) ClearFullLines();
    score += points;
    return true;
}

void GameBoard::Reset() {
    const GameBoardAligns& masks = aligns != nullptr ? *aligns : GameBoardAligns::Shared(size);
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
    assert(aligns != nullptr);
    const GameBoard& cri = aligns->T7_CRI;
    const GameBoard& cbt = aligns->T7_CBT;
    const std::uint64_t col1 = aligns->COL_ALIGNS[0].f1;
    const std::uint64_t col2 = aligns->COL_ALIGNS[0].f2;
    const std::uint64_t row1 = aligns->ROW_ALIGNS[0].f1;
    const std::uint64_t row2 = aligns->ROW_ALIGNS[0].f2;

    // Each cell against its left neighbour (shift by 1), then against the cell above (by 10).
    std::uint64_t h1 = (((f1 >> 1) & cri.f1) | (f1 & col1)) ^ f1;
    std::uint64_t h2 = ((((f2 >> 1) | (f1 << 63)) & cri.f2) | (f2 & col2)) ^ f2;
    std::uint64_t v1 = (((f1 >> 10) & cbt.f1) | (f1 & row1)) ^ f1;
    std::uint64_t v2 = ((((f2 >> 10) | (f1 << 54)) & cbt.f2) | (f2 & row2)) ^ f2;
    int borders = std::popcount(h1) + std::popcount(h2) + std::popcount(v1) + std::popcount(v2);

    float x = static_cast<float>(size * (size - 1));
    float result = (x - static_cast<float>(borders)) / x;
    return static_cast<double>(result);
}

double GameBoard::Alignments() const {
    assert(aligns != nullptr);
    const auto& high = aligns->LineHigh();
    const auto& low = aligns->LineLow();
    const int lines = aligns->Naligns;
    // Squares of small integers: their sum is exact in any order.
    int sum = 0;
    for (int i = 0; i < lines; ++i) {
        int c = std::popcount(f1 & high[i]) + std::popcount(f2 & low[i]);
        sum += c * c;
    }
    float d = static_cast<float>(lines) * static_cast<float>((size - 1) * (size - 1));
    return static_cast<double>(sum) / static_cast<double>(d);
}

double GameBoard::Evaluate() const {
    float cells = static_cast<float>(size * size);
    double free = static_cast<double>(cells - static_cast<float>(BitCount()));
    double xTerm = 0;
    if (GameGlobal::W_X > 0) xTerm = GameGlobal::W_X * (CanPut(PatternManager::X) ? 1 : 0);
    double ovhTerm = 0;
    if (GameGlobal::W_OVH > 0) {
        int fits = 0;
        if (CanPut(PatternManager::O)) ++fits;
        if (CanPut(PatternManager::H)) ++fits;
        if (CanPut(PatternManager::V)) ++fits;
        ovhTerm = GameGlobal::W_OVH * fits;
    }
    return (((GameGlobal::W_free * free + xTerm) + ovhTerm) + GameGlobal::W_a * Alignments()) +
           GameGlobal::W_c * Compact();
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
