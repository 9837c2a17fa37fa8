#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/DataMatrix.h"
#include "platform/routines/Routine.h"
#include "platform/scene/Cloneable.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Math.h"
#include "platform/widgets/Sprite.h"
#include "platform/widgets/Text.h"
#include "shell_base/BoardLayout.h"

namespace plinkora {

class OneSquare;

// The board view: N×N cells laid out by the GridLayoutGroup on the same object, drawn over
// the background layer (InitImageSquareBG). It keeps its own occupancy per cell (IsBlock),
// writes the saved cell keys "NumberImageSquare_r_c", shows the drop preview, commits
// dropped pieces, clears full lines on screen and plays the whole-board animations.
//
// Pairs of floats are (row, column) in x and y: vtPosSquare.x is the anchor row.
//
// Scene order: the background layer is created before the board starts, and the game
// controller starts before the board (it holds the pictures the saved cells show). Every
// active child of the board object is a cell: keep tx_ScoreEat elsewhere.
class SquareController : public platform::Cloneable<SquareController> {
public:
    using Matrix = GameTessaroCore::DataMatrix::Matrix;
    // Rows and columns the cell grid has room for; N never exceeds it.
    static constexpr int kMaxSide = 10;

    // The layout component sets the board side before any component starts.
    static inline int& MaxSquare = BoardLayout::side;
    static inline platform::Handle<SquareController> SquareControllerIns;

    platform::Handle<OneSquare> SquarePr;
    std::vector<platform::Handle<OneSquare>> ListSquare;
    std::array<std::array<platform::Handle<OneSquare>, kMaxSide>, kMaxSide> MatrixSquare;
    platform::Vec2 ChoosePositionSquare;
    platform::Vec2 vtPosSquare;
    std::array<int, 3> Temp{0, -1, 1};
    platform::Vec2 PosTemp;
    platform::Vec2 BestPos;
    float DisTemp = 100.0f;
    platform::Vec2 SquareChangeColor;
    std::vector<int> ListCollumWin;
    std::vector<int> ListRowWin;
    platform::Handle<platform::Text> tx_ScoreEat;
    std::vector<platform::Handle<OneSquare>> lisDestroy;
    // A word of praise floated above the "+n" of a clear of two or more lines at once.
    platform::Handle<platform::Text> tx_Praise;

    // The word for a clear of that many lines at once; none below two.
    static const char* PraiseFor(int lines);

    SquareController();

    // N, kept within the cell grid's room.
    static int Side();
    // The saved cell key "NumberImageSquare_r_c", made once for every cell.
    static const std::string& CellKey(int r, int c);
    // The saved value of cell (r, c) as the view and the engine both read it: −1 free, a
    // stored index at or above 0 filled with that picture, and anything else (another
    // negative number, no number, no key) filled with picture 0, logged when warn is set.
    static int SavedCell(int r, int c, bool warn = false);

    void Start() override;
    void RemapReferences(const platform::CloneMap& map) override;

    // Creates the N×N cells from SquarePr, free and hidden (scale 0), then the background
    // layer's images.
    void InitSquare();
    // Shows the saved cells: each cell reads its "NumberImageSquare_r_c" (absent: 0).
    void StartGameOneSquare();
    // Hides every cell and background image before an intro animation.
    void InitScale();

    // The placement test of a piece matrix whose centre is at world position P; on success
    // the anchor cell is left in vtPosSquare, on failure the preview has been cleared.
    bool CheckPosition(platform::Vec3 P, const Matrix& matrixx);
    // The anchor estimate under P, halves rounded to even; always true.
    bool CheckPosColumRow(platform::Vec3 P);
    // Whether every filled matrix cell lands on a free board cell around the anchor.
    bool CheckPiecesOnPosition(platform::Vec2 anchor, const Matrix& matrixPieces);
    // Preview (isBlocked false) or commit (true) at vtPosSquare; a commit writes nbSprite
    // under each landing cell's key and clears the lines it completes.
    void checkMatrixBlock(const Matrix& matrixx, platform::Sprite sp, bool isBlocked, int nbSprite);
    void ResetSquareColor();
    // World position of the cell at SquareChangeColor.
    platform::Vec3 GetPosChosenPutPiece() const;
    bool CheckCanPutOnePiecePerSquare(const Matrix& matrixx, int x, int y) const;
    // Numbers (1..3) of the given matrices that fit somewhere, in the order the row-major
    // scan first finds a place for them; a null matrix is skipped.
    std::vector<int> CheckCanPut3Pieces(const Matrix* p1, const Matrix* p2, const Matrix* p3) const;

    // Line clearing (column first where a pair is taken).
    void CheckWinOneCR(int c, int r);
    void WinColum(int c);
    void WinRow(int r);
    // The clear effect over columns c1..c2-1 and rows r1..r2-1, one cell per timedelay; a
    // cell occupied again meanwhile is passed over.
    platform::Routine DelayEat(int c1, int c2, int r1, int r2, float timedelay);
    // The floating "+bonus" text at a world position. Start it on the board
    // (`board->StartRoutine(board->ScoreTextEat(p))`, or DelayTextEat(p)) so it outlives
    // the tray piece that asks for it.
    platform::Routine ScoreTextEat(platform::Vec3 position);
    void DelayTextEat(platform::Vec3 position);

    // Animations and recolouring.
    void StartInitAniSquare();
    platform::Routine InitSquareAni(float time);
    platform::Routine InitSquareAni2(float time);
    platform::Routine InitSquareAni3(float time);
    platform::Routine InitSquareAni4(float time);
    platform::Routine InitSquareAni5(float time);
    void AppearGameObject(platform::GameObject& object);
    void AppearMatrix(int c, int r);
    void GameOverSquareColor();
    // Play goes on after a game over: every occupied cell leaves its game-over colour (or
    // the fade towards it) and shows its picture in full again.
    void ContinueSquareColor();
    void setColorNightDaysOneSquare();
    void ReplayColor();
    void ResetColor();

    // The bomb. While P lies over the board its target is the nearest cell: the 3×3 block
    // around it is lit (its occupied cells at the bomb's alpha, its free ones glowing) and
    // the target (row, column) returned; off the board (−1, −1), with the board unlit.
    platform::Vec2 CheckBoomPosition(platform::Vec2 P);
    // Occupied cells of the 3×3 block around row x, column y.
    int FilledAround(int x, int y) const;
    // The world point where rows 3 and 4 cross columns 3 and 4, the middle of the cross
    // that DestroyCross clears.
    platform::Vec3 CrossCentre() const;
    void SetCollorNoBoom();
    // Frees every occupied cell of rows 3 and 4 and columns 3 and 4 on screen, in the store
    // and on the engine board; no score, no line check.
    void DestroyCross();
    // Frees the occupied cells of the 3×3 block around row x, column y, each flying away;
    // nothing when x is −1.
    void Destroy3x3Matrix(int x, int y);

private:
    // Cell (r, c), or null off the board or before the cells exist.
    OneSquare* Cell(int r, int c) const;
    // While a previewed piece would complete lines, their occupied cells show the held
    // piece's picture; the next preview, commit or failed test puts their own back.
    void HighlightCompletedLines(const Matrix& matrixx, int row, int col);
    void RemoveHighlight();
    static void Flash(OneSquare& cell);

    struct Highlighted {
        int r;
        int c;
        platform::Sprite sprite;
    };
    std::vector<Highlighted> highlighted_;
    platform::Sprite held_;
    // Lines the last commit cleared, for the praise over its floating score.
    int linesCleared_ = 0;
    platform::Vec3 CellPosition(platform::Vec2 cell) const;
    // Frees one occupied cell for a bomb: view, saved key and engine board.
    void FreeForBomb(OneSquare& cell, int r, int c);
};

}  // namespace plinkora
