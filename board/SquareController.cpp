/*
 * Runs the board: it builds and restores the cells, tests where a dragged piece fits, commits it,
 * clears full lines and plays the intro and bomb effects. A drop takes two steps: CheckPosition
 * turns a point into an anchor cell in vtPosSquare, and checkMatrixBlock then previews or commits
 * the piece there. Occupancy lives in each cell's IsBlock and is saved on commit and on clear,
 * before the effect routines run, so game logic sees cleared cells as free at once. Vectors naming
 * a cell hold the row in x and the column in y, while several calls take the column first.
 */
#include "board/SquareController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "board/BoardContext.h"
#include "board/InitImageSquareBG.h"
#include "board/OneSquare.h"
#include "platform/i18n/Translations.h"
#include "platform/motion/Tweens.h"
#include "platform/prefs/Prefs.h"
#include "platform/routines/Wait.h"
#include "platform/system/Bound.h"
#include "platform/system/KeepAwake.h"
#include "platform/system/Log.h"
#include "platform/system/Random.h"
#include "platform/widgets/GridLayoutGroup.h"
#include "services/SavedGameKeys.h"
#include "shell_base/SoundController.h"

namespace plinkora {

using platform::GameObject;
using platform::Vec2;
using platform::Vec3;

namespace {

float Pitch() {
    return BoardLayout::cellSize;
}

// Halves go to the even neighbour whatever the floating-point rounding mode is.
float RoundHalfToEven(float value) {
    // 2.5 gives 2 and 3.5 gives 4. For -0.5 the floor is -1, which is odd, so the result is 0 and
    // the point still counts as the first row or column.
    const float below = std::floor(value);
    const float fraction = value - below;
    if (fraction > 0.5f) return below + 1.0f;
    if (fraction < 0.5f) return below;
    return std::fmod(below, 2.0f) == 0.0f ? below : below + 1.0f;
}

// Null while no background layer is registered, so callers test the result.
InitImageSquareBG* Background() {
    return InitImageSquareBG::InitImageSquareBGIns.get();
}

// Every intro step waits this long: in practice one step per frame.
constexpr float kIntroStepTime = 0.00001f;

}  // namespace

SquareController::SquareController() {
    ListSquare.reserve(100);
}

// The loops index fixed arrays with this value, so MaxSquare is held within their size.
int SquareController::Side() {
    return std::clamp(MaxSquare, 0, kMaxSide);
}

// The key strings are built once, on the first call, and then reused. There is no range check: r
// and c must lie in 0 to kMaxSide - 1.
const std::string& SquareController::CellKey(int r, int c) {
    static const auto keys = [] {
        std::array<std::array<std::string, kMaxSide>, kMaxSide> made;
        for (int row = 0; row < kMaxSide; ++row) {
            for (int col = 0; col < kMaxSide; ++col) {
                made[row][col] = SavedGameKeys::Cell(row, col);
            }
        }
        return made;
    }();
    return keys[r][c];
}

int SquareController::SavedCell(int r, int c, bool warn) {
    const std::string& key = CellKey(r, c);
    // Two defaults tell a stored integer from an absent key or a value of another type.
    const int value = platform::Prefs::GetInt(key, -1);
    // A stored 3 reads as 3 both times, while an absent key reads as -1 and then as 0, so the two
    // differ.
    const bool integer = value == platform::Prefs::GetInt(key, 0);
    // -1 stands for a free cell and 0 or more for a picture index; a stored -5 falls through to
    // the warning and 0.
    if (integer && value >= -1) return value;
    if (warn) {
        platform::Log::Warning("Saved cell " + key + " holds " +
                               (integer ? std::to_string(value) : std::string("no number")) +
                               "; it counts as filled, with the first picture");
    }
    return 0;
}

// Returns null off the board as well as for a cell that was not built, so callers can probe
// neighbours without checking the edges first.
OneSquare* SquareController::Cell(int r, int c) const {
    const int n = Side();
    if (r < 0 || c < 0 || r >= n || c >= n) return nullptr;
    return MatrixSquare[r][c].get();
}

// x is the row and y the column. Off the board the answer falls back to the board object's own
// position.
Vec3 SquareController::CellPosition(Vec2 cell) const {
    OneSquare* square = Cell(static_cast<int>(cell.x), static_cast<int>(cell.y));
    return square ? square->gameObject().position() : gameObject().position();
}

void SquareController::RemapReferences(const platform::CloneMap& map) {
    map.Remap(SquarePr);
    map.Remap(tx_ScoreEat);
    map.Remap(tx_Praise);
    for (auto& row : MatrixSquare) {
        for (auto& cell : row)
            map.Remap(cell);
    }
}

void SquareController::Start() {
    auto* grid = GetComponent<platform::GridLayoutGroup>();
    if (grid) grid->constraintCount = Side();
    // The cells have to exist before the grid is laid out, and the saved pictures go in last,
    // because this call frees every cell.
    InitSquare();
    if (grid) {
        // A side of S - 2 plus a gap of 2 puts neighbouring centres exactly S apart, the step by
        // which CheckPosColumRow divides.
        const float side = Pitch() - 2.0f;
        grid->cellSize = {side, side};
        // The placement test measures cells in steps of exactly S.
        if (grid->spacing.x != 2.0f || grid->spacing.y != 2.0f) {
            platform::Log::Warning("SquareController: grid spacing set to 2 for a pitch of S");
            grid->spacing = {2.0f, 2.0f};
        }
        grid->Layout();
    }
    if (!SquareControllerIns) SquareControllerIns = this;
    StartGameOneSquare();
}

void SquareController::InitSquare() {
    // Has to come before the cells are made, since SetStartColor below picks color1 by this flag.
    OneSquare::ReadTheme();
    const int n = Side();
    // A second build replaces the first instead of doubling the laid-out grid.
    for (auto& row : MatrixSquare) {
        for (auto& cell : row) {
            if (cell) platform::Object::Destroy(&cell->gameObject());
            // Emptied handles matter when the side has shrunk: cells outside it must not point at
            // destroyed objects.
            cell.Reset();
        }
    }
    if (!SquarePr) {
        platform::Log::Error("SquareController: no cell template (SquarePr)");
        return;
    }
    const float side = Pitch() - 2.0f;
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            OneSquare* cell = platform::Object::Instantiate(*SquarePr, &gameObject());
            MatrixSquare[r][c] = cell;
            GameObject& object = cell->gameObject();
            // Cells stay invisible until an intro grows them through AppearMatrix.
            object.SetLocalScale(0.0f);
            // The layout sizes only the cell object; its picture and fly-away copy match it.
            for (int i = 0; i < object.childCount(); ++i)
                object.GetChild(i)->size = {side, side};
            // Cleared first, because SetStartColor would leave an occupied cell's image as it is.
            cell->IsBlock = false;
            cell->SetStartColor();
        }
    }
    // All cells are clones of one template, so the first one's color1 serves for the whole layer.
    // With a side of 0 there is no such cell to read.
    if (InitImageSquareBG* background = Background(); background && n > 0) {
        background->InitImage(MatrixSquare[0][0]->color1);
    }
}

void SquareController::StartGameOneSquare() {
    const int n = Side();
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            if (OneSquare* cell = Cell(r, c)) {
                // A free cell comes back as -1, which SetStartGameSpriteSquare ignores.
                cell->SetStartGameSpriteSquare(SavedCell(r, c, true));
            }
        }
    }
}

// Hides both layers, cells and background, while leaving occupancy and pictures as they are.
void SquareController::InitScale() {
    const int n = Side();
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            if (OneSquare* cell = Cell(r, c)) cell->gameObject().SetLocalScale(0.0f);
        }
    }
    if (InitImageSquareBG* background = Background()) background->InitScaleRelay();
}

// The result is always true; the answer is in vtPosSquare, which may lie off the board, so the
// caller has to check its range. The pair (-1, -1) means there is no usable grid.
bool SquareController::CheckPosColumRow(Vec3 P) {
    OneSquare* origin = Cell(0, 0);
    if (!origin || Pitch() <= 0.0f) {
        vtPosSquare = {-1.0f, -1.0f};
        return true;
    }
    const Vec3 C = origin->gameObject().position();
    // y falls as rows go down, hence the negative pitch. With a pitch of 100 and cell (0, 0) at
    // the origin, P = (230, -160) gives row 1.6, rounded to 2, and column 2.3, rounded to 2.
    vtPosSquare = {RoundHalfToEven((P.y - C.y) / -Pitch()), RoundHalfToEven((P.x - C.x) / Pitch())};
    return true;
}

// The anchor is the cell under the centre [2][2] of the 5 × 5 matrix. At anchor (4, 6) the entry
// [0][3] falls on row 4 - 2 + 0 = 2 and column 6 - 2 + 3 = 7. When a covered cell is taken or off
// the board, the current preview is wiped too.
bool SquareController::CheckPiecesOnPosition(Vec2 anchor, const Matrix& matrixPieces) {
    const int n = Side();
    if (anchor.x < 0.0f || anchor.x >= n || anchor.y < 0.0f || anchor.y >= n) return false;
    const int row = static_cast<int>(anchor.x);
    const int col = static_cast<int>(anchor.y);
    for (int i = 0; i < 5; ++i) {
        for (int j = 0; j < 5; ++j) {
            if (matrixPieces[i][j] != 1) continue;
            OneSquare* cell = Cell(row - 2 + i, col - 2 + j);
            if (!cell || cell->IsBlock) {
                ResetSquareColor();
                return false;
            }
        }
    }
    return true;
}

// Tries the cell nearest to P first and, if the piece does not fit there, looks for the closest
// anchor around it that does. On success vtPosSquare holds the anchor that checkMatrixBlock will
// use.
bool SquareController::CheckPosition(Vec3 P, const Matrix& matrixx) {
    PosTemp = vtPosSquare;
    BestPos = vtPosSquare;
    CheckPosColumRow(P);
    const Vec2 estimate = vtPosSquare;
    const int n = Side();
    if (estimate.x < 0.0f || estimate.x >= n || estimate.y < 0.0f || estimate.y >= n) {
        ResetSquareColor();
        return false;
    }
    if (CheckPiecesOnPosition(estimate, matrixx)) return true;

    // A neighbour counts only within two thirds of a pitch, for example 60 at a pitch of 90, so
    // the piece never jumps far from the pointer.
    const float reach = Pitch() / 1.5f;
    for (int a : Temp) {
        for (int b : Temp) {
            PosTemp = {estimate.x + a, estimate.y + b};
            if (!CheckPiecesOnPosition(PosTemp, matrixx)) continue;
            const float d = (P.xy() - CellPosition(PosTemp).xy()).Length();
            if (d < DisTemp && d < reach) {
                DisTemp = d;
                BestPos = PosTemp;
            }
        }
    }
    // A value under 100 means that some neighbour fitted. It is put back to 100 on success so that
    // the next search starts afresh.
    if (!(DisTemp < 100.0f)) return false;
    DisTemp = 100.0f;
    vtPosSquare = BestPos;
    return true;
}

// Shows the piece at vtPosSquare as a preview when isBlocked is false and commits it when true. It
// does not test the fit itself, so a successful CheckPosition for the same matrix has to come
// first.
void SquareController::checkMatrixBlock(const Matrix& matrixx, platform::Sprite sp, bool isBlocked,
                                        int nbSprite) {
    // Kept for GetPosChosenPutPiece, which may be asked after vtPosSquare has moved on.
    SquareChangeColor = vtPosSquare;
    // Wipes the previous preview before the new one is drawn; otherwise its cells would stay
    // tinted.
    ResetSquareColor();
    ListCollumWin.clear();
    ListRowWin.clear();
    InitImageSquareBG* background = Background();
    const int row = static_cast<int>(vtPosSquare.x);
    const int col = static_cast<int>(vtPosSquare.y);
    for (int i = 0; i < 5; ++i) {
        for (int j = 0; j < 5; ++j) {
            if (matrixx[i][j] != 1) continue;
            const int r = row - 2 + i;
            const int c = col - 2 + j;
            OneSquare* cell = Cell(r, c);
            // Only a preceding successful test makes the cells valid; never write off-board.
            if (!cell) continue;
            cell->IsBlock = isBlocked;
            if (background) background->ChangeSpriteImage(c, r, false);
            if (!isBlocked) continue;
            cell->ChangeSprite(sp);
            // Saved cell by cell as the piece lands, before any line is cleared; clearing then
            // overwrites its cells with -1.
            platform::Prefs::SetInt(CellKey(r, c), nbSprite);
            // The background returns to the empty-cell sprite, so it looks right when this cell is
            // cleared later.
            if (background) background->ChangeSpriteImage(c, r, true);
            // A line reaches its full count only when its last missing cell is set, so it enters
            // the win list once.
            CheckWinOneCR(c, r);
        }
    }
    if (!isBlocked) {
        HighlightCompletedLines(matrixx, row, col);
        return;
    }
    // Counted before anything is cleared. Since the lists are complete by now, a row and a column
    // that cross both count, although they share a cell.
    linesCleared_ = static_cast<int>(ListCollumWin.size() + ListRowWin.size());
    for (int c : ListCollumWin)
        WinColum(c);
    for (int r : ListRowWin)
        WinRow(r);
}

// Shows which lines the previewed piece would complete by giving their occupied cells the picture
// of the dragged piece. The old sprites go into highlighted_ for RemoveHighlight to put back.
void SquareController::HighlightCompletedLines(const Matrix& matrixx, int row, int col) {
    const int n = Side();
    auto covered = [&](int r, int c) {
        // This reverses the mapping r = row - 2 + i: with the anchor in row 4, board row 3 is
        // matrix row 1.
        const int i = r - row + 2;
        const int j = c - col + 2;
        return i >= 0 && i < 5 && j >= 0 && j < 5 && matrixx[i][j] == 1;
    };
    auto filled = [&](int r, int c) {
        const OneSquare* cell = Cell(r, c);
        return covered(r, c) || (cell && cell->IsBlock);
    };
    auto highlight = [&](int r, int c) {
        OneSquare* cell = Cell(r, c);
        if (!cell || !cell->IsBlock || !cell->image) return;
        // A cell where a full row and a full column cross comes up twice. Recording it again would
        // store held_ as its old sprite and lose the real one.
        for (const Highlighted& h : highlighted_) {
            if (h.r == r && h.c == c) return;
        }
        highlighted_.push_back({r, c, cell->image->sprite});
        cell->image->sprite = held_;
    };
    const BoardContext* context = platform::Bound<BoardContext>();
    held_ = context ? context->PreviewPicture() : platform::Sprite{};
    if (!held_.valid()) return;
    // Each k tests row k and column k together; a cell counts as full when it is occupied or the
    // piece would cover it.
    for (int k = 0; k < n; ++k) {
        bool rowFull = true;
        bool columnFull = true;
        for (int m = 0; m < n; ++m) {
            rowFull = rowFull && filled(k, m);
            columnFull = columnFull && filled(m, k);
        }
        for (int m = 0; m < n && rowFull; ++m)
            highlight(k, m);
        for (int m = 0; m < n && columnFull; ++m)
            highlight(m, k);
    }
}

// Has to run before held_ takes a new value, because the comparison below recognises highlighted
// cells by it. checkMatrixBlock ensures this by calling ResetSquareColor first.
void SquareController::RemoveHighlight() {
    for (const Highlighted& h : highlighted_) {
        OneSquare* cell = Cell(h.r, h.c);
        // A cell cleared or refilled since keeps what happened to it.
        if (cell && cell->IsBlock && cell->image && cell->image->sprite == held_) {
            cell->image->sprite = h.sprite;
        }
    }
    highlighted_.clear();
}

void SquareController::Flash(OneSquare& cell) {
    const platform::Sprite flash =
        OneSquare::NightTheme() && cell.spFlashNight.valid() ? cell.spFlashNight : cell.spFlash;
    // With no valid flash sprite the cell keeps its piece picture for the effect.
    if (flash.valid() && cell.image) cell.image->sprite = flash;
}

// A single line earns no word: the null result tells ScoreTextEat to leave the praise text alone.
const char* SquareController::PraiseFor(int lines) {
    if (lines >= 4) return platform::N_("Amazing!");
    if (lines == 3) return platform::N_("Excellent!");
    if (lines == 2) return platform::N_("Great!");
    return nullptr;
}

// Removes a preview from both layers: highlighted cells get their pictures back, free cells turn
// transparent and the background takes the empty-cell sprite. Occupied cells keep their pictures.
// A clear clip still playing on a free cell is stopped as well.
void SquareController::ResetSquareColor() {
    RemoveHighlight();
    const int n = Side();
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            if (OneSquare* cell = Cell(r, c)) cell->SetStartColor();
        }
    }
    if (InitImageSquareBG* background = Background(); background && Cell(0, 0)) {
        background->ChangeColorImage(Cell(0, 0)->color1);
    }
}

Vec3 SquareController::GetPosChosenPutPiece() const {
    return CellPosition(SquareChangeColor);
}

// Makes the same test as CheckPiecesOnPosition, with x as the row and y as the column, but changes
// nothing on screen, so the whole board can be scanned with it.
bool SquareController::CheckCanPutOnePiecePerSquare(const Matrix& matrixx, int x, int y) const {
    for (int i = 0; i < 5; ++i) {
        for (int j = 0; j < 5; ++j) {
            if (matrixx[i][j] != 1) continue;
            OneSquare* cell = Cell(x - 2 + i, y - 2 + j);
            if (!cell || cell->IsBlock) return false;
        }
    }
    return true;
}

// Returns the numbers, from 1 to 3, of the pieces that still fit somewhere, in the order they were
// found: if the third fits at (0, 0) and the first only further on, the result is 3, 1. Null
// pieces are skipped, and an empty result means that none fits.
std::vector<int> SquareController::CheckCanPut3Pieces(const Matrix* p1, const Matrix* p2,
                                                      const Matrix* p3) const {
    const std::array<const Matrix*, 3> pieces{p1, p2, p3};
    std::array<bool, 3> found{};
    std::vector<int> placeable;
    const int n = Side();
    // The scan ends early once all three have been found.
    for (int x = 0; x < n && placeable.size() < 3; ++x) {
        for (int y = 0; y < n && placeable.size() < 3; ++y) {
            for (int k = 0; k < 3; ++k) {
                if (!pieces[k] || found[k]) continue;
                if (!CheckCanPutOnePiecePerSquare(*pieces[k], x, y)) continue;
                found[k] = true;
                placeable.push_back(k + 1);
            }
        }
    }
    return placeable;
}

// Counts the row and the column through one cell in a single pass. IsBlock of that cell must
// already be set, or its lines would come up one short.
void SquareController::CheckWinOneCR(int c, int r) {
    const int n = Side();
    int inColumn = 0;
    int inRow = 0;
    for (int k = 0; k < n; ++k) {
        if (OneSquare* cell = Cell(k, c); cell && cell->IsBlock) ++inColumn;
        if (OneSquare* cell = Cell(r, k); cell && cell->IsBlock) ++inRow;
    }
    // Without the test for n > 0, a board of side 0 would count as full, as 0 equals 0.
    if (n > 0 && inRow == n) ListRowWin.push_back(r);
    if (n > 0 && inColumn == n) ListCollumWin.push_back(c);
}

void SquareController::WinColum(int c) {
    platform::Log::Info("Win Column: " + std::to_string(c));
    const int n = Side();
    for (int a = 0; a < n; ++a) {
        if (OneSquare* cell = Cell(a, c)) {
            // The cell is freed and saved at once while the picture lingers for the effect, so the
            // next piece may land here before the clip has run.
            cell->IsBlock = false;
            Flash(*cell);
            platform::Prefs::SetInt(CellKey(a, c), -1);
        }
    }
    // One column over all rows, 0.05 s apart: on a side of 8 the effect runs down the column in
    // about 0.4 s.
    StartRoutine(DelayEat(c, c + 1, 0, n, 0.05f));
}

void SquareController::WinRow(int r) {
    platform::Log::Info("Win Row: " + std::to_string(r));
    const int n = Side();
    for (int k = 0; k < n; ++k) {
        if (OneSquare* cell = Cell(r, k)) {
            // Where a cleared column crosses this row the cell is free already; repeating the
            // steps changes nothing.
            cell->IsBlock = false;
            Flash(*cell);
            platform::Prefs::SetInt(CellKey(r, k), -1);
        }
    }
    // One row over all columns, with a far shorter wait than a column has, so it empties much
    // faster.
    StartRoutine(DelayEat(0, n, r, r + 1, 0.001f));
}

platform::Routine SquareController::DelayEat(int c1, int c2, int r1, int r2, float timedelay) {
    // As a local of the coroutine this object lives until the last cell has been handled.
    const platform::KeepAwake watched;
    for (int i = r1; i < r2; ++i) {
        for (int j = c1; j < c2; ++j) {
            // A piece dropped on a cleared cell before the effect reached it must stay shown.
            if (OneSquare* cell = Cell(i, j); cell && !cell->IsBlock) cell->AnimationEat();
            // The wait also follows a skipped cell, which keeps the rhythm of the sweep even.
            co_await platform::WaitForSeconds(timedelay);
        }
    }
}

platform::Routine SquareController::ScoreTextEat(Vec3 position) {
    if (SoundController::SoundControlerIns) SoundController::SoundControlerIns->PlayEatSound();
    if (!tx_ScoreEat) co_return;
    const BoardContext* context = platform::Bound<BoardContext>();
    const int bonus = context ? context->ScoreBonus() : 0;
    tx_ScoreEat->text = std::string("+").append(std::to_string(bonus));
    GameObject& object = tx_ScoreEat->gameObject();
    object.SetPosition(position);
    // The score climbs three pitches in 1 s. It fades in over 0.2 s and starts to fade out after
    // 0.4 s for another 0.5 s, so it is gone at about 0.9 s, before the climb ends.
    platform::DoMoveY(object, position.y + 3.0f * Pitch(), 1.0f);
    platform::DoColor(tx_ScoreEat, tx_ScoreEat->color.WithAlpha(1.0f), 0.2f);
    // Read once before the wait, so that a later clear changing linesCleared_ cannot make the
    // fade-out disagree with the fade-in.
    const char* praise = PraiseFor(linesCleared_);
    if (praise && tx_Praise) {
        tx_Praise->text = praise;
        GameObject& word = tx_Praise->gameObject();
        // Starts above the score so the two do not overlap, and climbs at the same speed: at a
        // pitch of 100 it goes from 130 to 430 above the position.
        const float above = position.y + 1.3f * Pitch();
        word.SetPosition({position.x, above, position.z});
        word.SetLocalScale(0.6f);
        platform::DoScale(word, 1.0f, 0.2f);
        platform::DoMoveY(word, above + 3.0f * Pitch(), 1.0f);
        platform::DoColor(tx_Praise, tx_Praise->color.WithAlpha(1.0f), 0.2f);
    }
    co_await platform::WaitForSeconds(0.4f);
    // Either text may have been destroyed during the wait, so both handles are tested again.
    if (praise && tx_Praise) {
        platform::DoColor(tx_Praise, tx_Praise->color.WithAlpha(0.0f), 0.5f);
    }
    if (!tx_ScoreEat) co_return;
    platform::DoColor(tx_ScoreEat, tx_ScoreEat->color.WithAlpha(0.0f), 0.5f);
}

void SquareController::DelayTextEat(Vec3 position) {
    StartRoutine(ScoreTextEat(position));
}

void SquareController::StartInitAniSquare() {
    if (SoundController::SoundControlerIns) SoundController::SoundControlerIns->PlaySetBlockSound();
    // The draw comes from the effects stream, so choosing an intro does not disturb the game's own
    // random draws.
    switch (platform::Random::Effects().Range(1, 6)) {
        case 1:
            StartRoutine(InitSquareAni5(kIntroStepTime));
            break;
        case 2:
            StartRoutine(InitSquareAni(kIntroStepTime));
            break;
        case 3:
            StartRoutine(InitSquareAni2(kIntroStepTime));
            break;
        case 4:
            StartRoutine(InitSquareAni4(kIntroStepTime));
            break;
        default:
            StartRoutine(InitSquareAni3(kIntroStepTime));
            break;
    }
}

// Reveals one full row per step, from the first row to the last; AppearMatrix takes the column
// first, so j is the column here.
platform::Routine SquareController::InitSquareAni(float time) {
    const int n = Side();
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j)
            AppearMatrix(j, i);
        co_await platform::WaitForSeconds(time);
    }
}

// Reveals one full column per step, from the first to the last; here i is the column.
platform::Routine SquareController::InitSquareAni2(float time) {
    const int n = Side();
    for (int i = 0; i < n; ++i) {
        for (int j = n - 1; j >= 0; --j)
            AppearMatrix(i, j);
        co_await platform::WaitForSeconds(time);
    }
}

// Goes column by column, running down the even columns and up the odd ones.
platform::Routine SquareController::InitSquareAni3(float time) {
    const int n = Side();
    for (int i = 0; i < n; ++i) {
        if (i % 2 == 1) {
            for (int r = n - 1; r >= 0; --r)
                AppearMatrix(i, r);
        } else {
            for (int r = 0; r < n; ++r)
                AppearMatrix(i, r);
        }
        co_await platform::WaitForSeconds(time);
    }
}

// Grows a square out of cell (0, 0): step i adds column i and row i as far as their meeting point.
// For i = 2 that is five new cells, with (2, 2) started twice, which merely restarts its growth
// from 0.
platform::Routine SquareController::InitSquareAni4(float time) {
    const int n = Side();
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j <= i; ++j) {
            AppearMatrix(i, j);
            AppearMatrix(j, i);
        }
        co_await platform::WaitForSeconds(time);
    }
}

platform::Routine SquareController::InitSquareAni5(float time) {
    const int n = Side();
    // Reveals rings from the edge inwards, one per step. A side of 8 has 4 rings; a side of 9 has
    // 5, the last being the single centre cell, which the first loop below handles alone.
    for (int k = 0; k < (n + 1) / 2; ++k) {
        const int last = n - k - 1;
        for (int r = k; r <= last; ++r)
            AppearMatrix(k, r);
        for (int c = k + 1; c <= last; ++c)
            AppearMatrix(c, last);
        for (int r = last - 1; r >= k; --r)
            AppearMatrix(last, r);
        // Stops at k + 1 because the first loop has already done the corner at (k, k); the other
        // loops leave out their shared corners likewise.
        for (int c = last - 1; c >= k + 1; --c)
            AppearMatrix(c, k);
        co_await platform::WaitForSeconds(time);
    }
}

void SquareController::AppearGameObject(GameObject& object) {
    // Set to 0 first, so that growth starts from nothing whatever scale the object had.
    object.SetLocalScale(0.0f);
    platform::DoScale(object, 1.0f, 0.3f);
}

void SquareController::AppearMatrix(int c, int r) {
    if (OneSquare* cell = Cell(r, c)) AppearGameObject(cell->gameObject());
    InitImageSquareBG* background = Background();
    // MatrixxImage is indexed directly below, without the check that Cell makes, so the range has
    // to be tested here.
    if (!background || r < 0 || c < 0 || r >= Side() || c >= Side()) return;
    if (platform::Image* image = background->MatrixxImage[r][c].get()) {
        AppearGameObject(image->gameObject());
    }
}

void SquareController::GameOverSquareColor() {
    const int n = Side();
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            // Free cells are left out because their images are transparent, and the tint would
            // make them visible.
            if (OneSquare* cell = Cell(r, c); cell && cell->IsBlock) cell->gameOverColor();
        }
    }
}

void SquareController::ContinueSquareColor() {
    const int n = Side();
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            OneSquare* cell = Cell(r, c);
            if (!cell || !cell->IsBlock || !cell->image) continue;
            // The game-over tint may still be running; without stopping it, the tween would
            // overwrite the white set next.
            platform::DoKill(cell->image.get());
            cell->image->color = platform::Color::White();
        }
    }
}

void SquareController::setColorNightDaysOneSquare() {
    // The flag has to be read again first, since SetStartColor below picks each cell's color1 by
    // it.
    OneSquare::ReadTheme();
    const int n = Side();
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            if (OneSquare* cell = Cell(r, c)) cell->SetStartColor();
        }
    }
    if (InitImageSquareBG* background = Background(); background && Cell(0, 0)) {
        // ChangeTheme rather than ChangeColorImage, because the sprite that restored cells return
        // to has to change as well.
        background->ChangeTheme(Cell(0, 0)->color1);
    }
}

// Empties the board on screen and plays an intro over it. The saved cells are not written here.
void SquareController::ReplayColor() {
    const int n = Side();
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            OneSquare* cell = Cell(r, c);
            if (!cell) continue;
            // Has to precede SetStartColor, which would otherwise keep the old picture.
            cell->IsBlock = false;
            cell->SetStartColor();
            cell->gameObject().SetLocalScale(0.0f);
        }
    }
    if (InitImageSquareBG* background = Background()) background->InitScaleRelay();
    StartInitAniSquare();
}

// Empties the cells as ReplayColor does, but leaves them at full size with no intro, and first
// puts each one back under the board object.
void SquareController::ResetColor() {
    const int n = Side();
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            OneSquare* cell = Cell(r, c);
            if (!cell) continue;
            cell->gameObject().SetParent(&gameObject(), true);
            cell->gameObject().SetLocalScale(1.0f);
            cell->IsBlock = false;
            cell->SetStartColor();
        }
    }
}

// Lights the 3 × 3 area around the cell under P and returns that cell as (row, column), or (-1,
// -1) off the board. The previous target is unlit first, so a bomb leaving the board leaves no
// glow behind.
Vec2 SquareController::CheckBoomPosition(Vec2 P) {
    SetCollorNoBoom();
    const OneSquare* origin = Cell(0, 0);
    const float pitch = Pitch();
    const int n = Side();
    if (!origin || pitch <= 0.0f) return {-1.0f, -1.0f};
    // Cells are measured from the board's top-left corner, half a pitch out from cell (0, 0).
    const Vec3 at = origin->gameObject().position();
    // With a pitch of 100 and cell (0, 0) centred at x = 0, x = -50 gives 0 and x = 149 gives
    // 1.99, so the column is 1 after truncation.
    const float across = (P.x - at.x) / pitch + 0.5f;
    const float down = (at.y - P.y) / pitch + 0.5f;
    // Tested before the conversion to int, which would turn -0.4 into 0 and accept a point beyond
    // the edge.
    if (across < 0.0f || down < 0.0f || across >= n || down >= n) return {-1.0f, -1.0f};
    const int r = static_cast<int>(down);
    const int c = static_cast<int>(across);
    for (int a = r - 1; a <= r + 1; ++a) {
        for (int b = c - 1; b <= c + 1; ++b) {
            // Neighbours beyond the edge come back null, so a target in a corner of the board
            // lights four cells.
            if (OneSquare* around = Cell(a, b)) around->setColorBoom();
        }
    }
    return {static_cast<float>(r), static_cast<float>(c)};
}

// Counts the occupied cells in the same 3 × 3 area that Destroy3x3Matrix clears, with x as the
// row; the result runs from 0 to 9.
int SquareController::FilledAround(int x, int y) const {
    int filled = 0;
    for (int a = x - 1; a <= x + 1; ++a) {
        for (int b = y - 1; b <= y + 1; ++b) {
            if (const OneSquare* cell = Cell(a, b); cell && cell->IsBlock) ++filled;
        }
    }
    return filled;
}

// The cross covers rows and columns 3 and 4, so its middle lies halfway between cells (3, 3) and
// (4, 4). A side under 5 lacks the second cell, and the board's own position is used.
Vec3 SquareController::CrossCentre() const {
    const OneSquare* first = Cell(3, 3);
    const OneSquare* last = Cell(4, 4);
    if (!first || !last) return gameObject().position();
    return (first->gameObject().position() + last->gameObject().position()) * 0.5f;
}

// Sweeps the whole board because the last target is not remembered; cells that were not lit are
// unaffected.
void SquareController::SetCollorNoBoom() {
    const int n = Side();
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            if (OneSquare* cell = Cell(r, c)) cell->setColorNoBoom();
        }
    }
}

// Frees the cell in all three places that track it: the cell itself, the saved game and, if one is
// bound, the engine, which takes the column before the row.
void SquareController::FreeForBomb(OneSquare& cell, int r, int c) {
    cell.IsBlock = false;
    platform::Prefs::SetInt(CellKey(r, c), -1);
    const BoardContext* context = platform::Bound<BoardContext>();
    if (GameTessaroCore::Backend* engine = context ? context->EngineFacade() : nullptr) {
        engine->SetFreeSquareOnBoard(c, r, true);
    }
}

void SquareController::DestroyCross() {
    lisDestroy.clear();
    const int n = Side();
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            // Keeps two full rows and two full columns: on a side of 8 that is 16 + 16 - 4 = 28
            // cells.
            if (j != 3 && j != 4 && i != 3 && i != 4) continue;
            OneSquare* cell = Cell(i, j);
            if (!cell || !cell->IsBlock) continue;
            // Collects just the cells that were occupied in this call; the list is emptied at the
            // start.
            lisDestroy.emplace_back(cell);
            FreeForBomb(*cell, i, j);
            cell->AnimationEat();
        }
    }
}

void SquareController::Destroy3x3Matrix(int x, int y) {
    // -1 is the row CheckBoomPosition returns for a point off the board.
    if (x == -1) return;
    for (int a = x - 1; a <= x + 1; ++a) {
        for (int b = y - 1; b <= y + 1; ++b) {
            OneSquare* cell = Cell(a, b);
            if (!cell || !cell->IsBlock) continue;
            // Has to come before ResetSquareColor, which clears the image of free cells only.
            FreeForBomb(*cell, a, b);
            // The routine runs on the board and draws from colorBoomSquare, so clearing the cell's
            // own image next does not take the picture from the flying copy.
            StartRoutine(cell->SetEatBomAnimation());
            ResetSquareColor();
        }
    }
}

}  // namespace plinkora
