/*
 * Checks the catalogue of pieces in its three forms: the bit masks in PatternManager, the letter
 * tables used for dealing, and the 5x5 matrices in DataMatrix. Shape turns a mask into text
 * through a GameBoard, so the expected pieces can be read as drawings. Later tests tie the forms
 * together by letter, so a piece changed in one table but not in the others shows up here. The
 * last tests cover where a piece sits in its matrix and where its centre lies.
 */
#include <gtest/gtest.h>

#include <bit>
#include <map>
#include <string>
#include <string_view>

#include "engine/DataMatrix.h"
#include "engine/GameGlobal.h"
#include "engine/PatternGenerate.h"
#include "engine/PatternManager.h"

namespace {

using GameTessaroCore::DataMatrix;
using GameTessaroCore::GameGlobal;
using GameTessaroCore::Pattern;
using GameTessaroCore::PatternGenerate;
using GameTessaroCore::PatternManager;

// The shape of a pattern's mask: its bounding box's rows joined by '/'.
std::string Shape(const Pattern& p) {
    GameTessaroCore::GameBoard board = p.NewGameBoard();
    std::string text;
    for (int r = 0; r < p.y; ++r) {
        if (r > 0) text += '/';
        for (int c = 0; c < p.x; ++c)
            text += board.CheckPosition(r, c) ? '#' : '.';
    }
    return text;
}

TEST(Pattern, CatalogueShapes) {
    struct Case {
        char letter;
        int w, x, y;
        const char* shape;
    };
    // Within a case, w is the number of cells, x the width and y the height: 'r' has 3 cells in a
    // 2 by 2 box.
    const Case cases[] = {
        {'.', 1, 1, 1, "#"},           {'i', 2, 1, 2, "#/#"},
        {'-', 2, 2, 1, "##"},          {'I', 3, 1, 3, "#/#/#"},
        {'_', 3, 3, 1, "###"},         {'r', 3, 2, 2, "##/#."},
        {'l', 3, 2, 2, "#./##"},       {'j', 3, 2, 2, ".#/##"},
        {'t', 3, 2, 2, "##/.#"},       {'o', 4, 2, 2, "##/##"},
        {'v', 4, 1, 4, "#/#/#/#"},     {'h', 4, 4, 1, "####"},
        {'V', 5, 1, 5, "#/#/#/#/#"},   {'H', 5, 5, 1, "#####"},
        {'R', 5, 3, 3, "###/#../#.."}, {'L', 5, 3, 3, "#../#../###"},
        {'J', 5, 3, 3, "..#/..#/###"}, {'T', 5, 3, 3, "###/..#/..#"},
        {'O', 9, 3, 3, "###/###/###"}, {'X', 25, 5, 5, "#####/#####/#####/#####/#####"},
    };
    // Makes a newly added pattern fail the test until it gets a case here.
    ASSERT_EQ(std::size(cases), static_cast<std::size_t>(PatternManager::npats));
    for (const Case& c : cases) {
        const Pattern& p = PatternManager::GetPattern(c.letter);
        EXPECT_EQ(p.GetName(), c.letter);
        EXPECT_EQ(p.w, c.w) << c.letter;
        EXPECT_EQ(p.x, c.x) << c.letter;
        EXPECT_EQ(p.y, c.y) << c.letter;
        EXPECT_EQ(std::popcount(p.f1), p.w) << c.letter;
        EXPECT_EQ(Shape(p), c.shape) << c.letter;
        // Nothing lies outside the bounding box.
        GameTessaroCore::GameBoard board = p.NewGameBoard();
        int inside = 0;
        for (int r = 0; r < p.y; ++r) {
            for (int col = 0; col < p.x; ++col)
                inside += board.CheckPosition(r, col) ? 1 : 0;
        }
        // The mask has w bits in total, as checked above; finding all w inside the box leaves none
        // for the outside.
        EXPECT_EQ(inside, p.w) << c.letter;
    }
}

TEST(Pattern, EvaluationPiecesAreTheirLetters) {
    // Addresses are compared, so the named pieces have to be the very objects the lookup returns,
    // not equal copies.
    EXPECT_EQ(&PatternManager::O, &PatternManager::GetPattern('O'));
    EXPECT_EQ(&PatternManager::H, &PatternManager::GetPattern('H'));
    EXPECT_EQ(&PatternManager::V, &PatternManager::GetPattern('V'));
    EXPECT_EQ(&PatternManager::X, &PatternManager::GetPattern('X'));
}

TEST(Pattern, NewGameBoardIsTheMaskOnATenBoard) {
    GameTessaroCore::GameBoard x = PatternManager::X.NewGameBoard();
    // The top bit is (0, 0) and each row takes ten bits: five ones, then five zeros. Five rows
    // need only the first 45 positions, so the second word stays 0.
    EXPECT_EQ(x.f1, 0xF83E0F83E0F80000ULL);
    EXPECT_EQ(x.f2, 0u);
    EXPECT_EQ(x.size, 10);
    EXPECT_EQ(Pattern::f2, 0u);
}

TEST(Pattern, UnknownLettersAreRefused) {
    for (char c : {'X', 'o', '.'})
        EXPECT_NE(PatternManager::Find(c), nullptr);
    // The two cast values are negative where char is signed, so a lookup that used the letter
    // directly as an index would read outside its table. Case matters too: 'X' is known and 'x' is
    // not.
    for (char c : {'Q', 'x', ' ', '\0', '#', static_cast<char>(0xFF), static_cast<char>(0x80)}) {
        EXPECT_EQ(PatternManager::Find(c), nullptr) << static_cast<int>(c);
        EXPECT_THROW(PatternManager::GetPattern(c), std::out_of_range);
    }
}

TEST(Pattern, LetterTablesUseCatalogueLetters) {
    std::map<char, int> bag;
    for (char c : GameGlobal::RAND_TESSARO)
        ++bag[c];
    EXPECT_EQ(GameGlobal::RAND_TESSARO.size(), 42u);
    // The counts add up to the 42 places of the bag: 6 for 'o', 12 for the four letters with 3, 20
    // for the ten with 2 and 4 for the last four.
    const std::map<char, int> weights = {
        {'o', 6}, {'i', 3}, {'-', 3}, {'I', 3}, {'_', 3}, {'.', 2}, {'r', 2},
        {'t', 2}, {'j', 2}, {'l', 2}, {'h', 2}, {'v', 2}, {'H', 2}, {'V', 2},
        {'O', 2}, {'R', 1}, {'T', 1}, {'J', 1}, {'L', 1},
    };
    EXPECT_EQ(bag, weights);
    EXPECT_EQ(GameGlobal::RAND_TESSARO.back(), 'O');

    EXPECT_EQ(PatternGenerate::PATTERN_TESSARO.size(),
              static_cast<std::size_t>(PatternGenerate::PATTENR_LENGTH));
    std::string_view table = PatternGenerate::PATTERN_TESSARO;
    for (char c : table) {
        EXPECT_NE(PatternManager::Find(c), nullptr) << c;
        EXPECT_EQ(DataMatrix::PiecesesDic.count(c), 1u) << c;
        // The first and last occurrence coincide only if the letter appears once.
        EXPECT_EQ(table.find(c), table.rfind(c)) << c;
    }
    for (const auto& [letter, count] : bag) {
        EXPECT_NE(table.find(letter), std::string_view::npos) << letter;
    }
    // Ordered by size.
    for (std::size_t i = 1; i < table.size(); ++i) {
        EXPECT_LE(PatternManager::GetPattern(table[i - 1]).w,
                  PatternManager::GetPattern(table[i]).w);
    }
    EXPECT_EQ(DataMatrix::PiecesesDic.size(), 19u);
    EXPECT_EQ(DataMatrix::PiecesesDic.count('X'), 0u);
    EXPECT_EQ(GameGlobal::Npieces, 3);
}

TEST(Pattern, ViewMatricesMatchTheMasks) {
    for (const auto& [letter, piece] : DataMatrix::PiecesesDic) {
        const Pattern& p = PatternManager::GetPattern(letter);
        GameTessaroCore::GameBoard mask = p.NewGameBoard();
        for (int i = 0; i < 5; ++i) {
            for (int j = 0; j < 5; ++j) {
                // Posx shifts rows and Posy shifts columns, both counted from the matrix centre
                // [2][2]. The top-left cell of the mask therefore sits at [Posx + 2][Posy + 2];
                // '_' with Posy -1 covers columns 1 to 3 of row 2.
                int r = i - piece.Posx - 2;
                int c = j - piece.Posy - 2;
                // The bounds come first, so CheckPosition is never asked about a negative row or
                // column.
                bool cell = r >= 0 && r < p.y && c >= 0 && c < p.x && mask.CheckPosition(r, c);
                EXPECT_EQ(piece.matrix[i][j], cell ? 1 : 0)
                    << letter << " [" << i << "][" << j << "]";
            }
        }
    }
}

TEST(Pattern, ViewAnchorsAndCentres) {
    struct Case {
        char letter;
        int posx, posy;
        float startX, startY;
    };
    // The start values are the middle of the piece relative to the matrix centre. 'l' covers rows
    // -1 to 0 and columns 0 to 1, giving -0.5 and 0.5; 'J' covers columns -2 to 0, giving -1.
    // Halves are exact in float, so plain equality works.
    const Case cases[] = {
        {'.', 0, 0, 0, 0},         {'-', 0, 0, 0, 0.5f},        {'i', 0, 0, 0.5f, 0},
        {'_', 0, -1, 0, 0},        {'I', -1, 0, 0, 0},          {'r', 0, 0, 0.5f, 0.5f},
        {'l', -1, 0, -0.5f, 0.5f}, {'j', -1, -1, -0.5f, -0.5f}, {'t', 0, 0, 0.5f, 0.5f},
        {'h', 0, -1, 0, 0.5f},     {'O', -1, -1, 0, 0},         {'H', 0, -2, 0, 0},
        {'V', -2, 0, 0, 0},        {'J', -1, -2, 0, -1},        {'T', -1, -2, 0, -1},
        {'R', -1, 0, 0, 1},        {'o', 0, 0, 0.5f, 0.5f},     {'v', -1, 0, 0.5f, 0},
        {'L', -1, 0, 0, 1},
    };
    ASSERT_EQ(std::size(cases), DataMatrix::PiecesesDic.size());
    for (const Case& c : cases) {
        const DataMatrix::Piece& piece = DataMatrix::PiecesesDic.at(c.letter);
        EXPECT_EQ(piece.Posx, c.posx) << c.letter;
        EXPECT_EQ(piece.Posy, c.posy) << c.letter;
        EXPECT_EQ(piece.StartPos[0], c.startX) << c.letter;
        EXPECT_EQ(piece.StartPos[1], c.startY) << c.letter;
        EXPECT_EQ(piece.StartPos[2], 0.0f) << c.letter;
    }
}

TEST(Pattern, PieceComputesItsBoundsFromTheMatrix) {
    // The braces zero the matrix; without them the other cells would be indeterminate and could
    // move the bounds.
    DataMatrix::Matrix matrix{};
    matrix[4][4] = 1;
    matrix[3][4] = 1;
    DataMatrix::Piece piece(matrix);
    // Rows 3 and 4 are 1 and 2 from the centre, so the anchor is 1 and the middle 1.5; the single
    // column 4 gives 2 for both.
    EXPECT_EQ(piece.Posx, 1);
    EXPECT_EQ(piece.Posy, 2);
    EXPECT_EQ(piece.StartPos[0], 1.5f);
    EXPECT_EQ(piece.StartPos[1], 2.0f);
}

}  // namespace
