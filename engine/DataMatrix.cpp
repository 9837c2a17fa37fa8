/*
 * Turns text drawings into the piece catalogue once, during static initialisation. BuildPieces
 * parses each drawing, and the Piece constructor then derives the offsets from the matrix.
 * Initialisers of static objects in other source files cannot count on the map being filled yet,
 * as their relative order is unspecified.
 */
#include "engine/DataMatrix.h"

#include <string_view>
#include <utility>

namespace GameTessaroCore {

namespace {

// Five rows of five '#'/'.' characters joined by '/', top first.
DataMatrix::Matrix Parse(std::string_view rows) {
    DataMatrix::Matrix matrix{};
    // The step of 6 skips the '/' after each row: r 2, c 2 reads character 14, so a drawing must
    // have 29 characters.
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 5; ++c)
            matrix[r][c] = rows[r * 6 + c] == '#' ? 1 : 0;
    }
    return matrix;
}

std::map<char, DataMatrix::Piece> BuildPieces() {
    constexpr std::pair<char, std::string_view> shapes[] = {
        {'.', "...../...../..#../...../....."}, {'-', "...../...../..##./...../....."},
        {'i', "...../...../..#../..#../....."}, {'_', "...../...../.###./...../....."},
        {'I', "...../..#../..#../..#../....."}, {'r', "...../...../..##./..#../....."},
        {'l', "...../..#../..##./...../....."}, {'j', "...../..#../.##../...../....."},
        {'t', "...../...../..##./...#./....."}, {'h', "...../...../.####/...../....."},
        {'O', "...../.###./.###./.###./....."}, {'H', "...../...../#####/...../....."},
        {'V', "..#../..#../..#../..#../..#.."}, {'J', "...../..#../..#../###../....."},
        {'T', "...../###../..#../..#../....."}, {'R', "...../..###/..#../..#../....."},
        {'o', "...../...../..##./..##./....."}, {'v', "...../..#../..#../..#../..#.."},
        {'L', "...../..#../..#../..###/....."},
    };
    std::map<char, DataMatrix::Piece> pieces;
    for (const auto& [letter, rows] : shapes)
        pieces.emplace(letter, DataMatrix::Piece(Parse(rows)));
    return pieces;
}

}  // namespace

const std::map<char, DataMatrix::Piece> DataMatrix::PiecesesDic = BuildPieces();

DataMatrix::Piece::Piece(const Matrix& mx) : matrix(mx) {
    SetPosInBoard();
}

void DataMatrix::Piece::SetPosInBoard() {
    // The minima start above the largest index, 4, so the first set cell replaces both.
    int minRow = 10;
    int minColumn = 10;
    int maxRow = 0;
    int maxColumn = 0;
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 5; ++c) {
            if (matrix[r][c] != 1) continue;
            if (r < minRow) minRow = r;
            if (r > maxRow) maxRow = r;
            if (c < minColumn) minColumn = c;
            if (c > maxColumn) maxColumn = c;
        }
    }
    // For 'h', row 2 and columns 1 to 4 give Posx 0, Posy -1 and StartPos (0, 0.5, 0); an even
    // width puts the centre between two cells.
    Posx = minRow - 2;
    Posy = minColumn - 2;
    StartPos = {static_cast<float>(minRow + maxRow) * 0.5f - 2.0f,
                static_cast<float>(minColumn + maxColumn) * 0.5f - 2.0f, 0.0f};
}

}  // namespace GameTessaroCore
