#include "gameplay/PieceController.h"

#include <string>

#include "board/OneSquare.h"
#include "board/PieceManager.h"
#include "board/SquareController.h"
#include "gameplay/GameController.h"
#include "gameplay/GameItems.h"
#include "gameplay/ScoreManager.h"
#include "platform/input/Input.h"
#include "platform/motion/Tweens.h"
#include "platform/prefs/Prefs.h"
#include "platform/routines/Wait.h"
#include "platform/system/Bound.h"
#include "platform/system/Log.h"
#include "platform/widgets/Image.h"
#include "services/SavedGameKeys.h"
#include "shell_base/SoundController.h"

namespace plinkora {

namespace {

using platform::Vec3;

// How far above the pointer a dragged piece floats, so the finger does not hide it.
constexpr float kLiftAbovePointer = 120.0f;
constexpr float kCellGap = 0.8f;

platform::Image* CellImage(const platform::Handle<platform::GameObject>& cell) {
    return cell ? cell->GetComponent<platform::Image>() : nullptr;
}

}  // namespace

void PieceController::Start() {
    StartRoutine(StorePositionAtEndOfFrame());
}

platform::Routine PieceController::StorePositionAtEndOfFrame() {
    co_await platform::EndOfFrame();
    // A piece first woken by its own deal already stands at its shape's rest position, not
    // at the slot: it keeps the slot the controller gave it.
    if (!built_) PositionThis = gameObject().position();
}

void PieceController::OnApplicationPause(bool paused) {
    // The input layer normally cuts the drag short itself; this covers one it did not see.
    if (paused) CancelMove();
}

void PieceController::RemapReferences(const platform::CloneMap& map) {
    for (auto& cell : listOnePiece)
        map.Remap(cell);
    map.Remap(grabArea);
}

void PieceController::OnPointerDown(const platform::PointerEventData&) {
    dragged_ = false;
    BeginMovePiece();
}

void PieceController::OnBeginDrag(const platform::PointerEventData&) {
    dragged_ = true;
    if (!isChoose) BeginMovePiece();
}

void PieceController::OnPointerUp(const platform::PointerEventData&) {
    // A drag ends with its own event; a press that never moved leaves the piece in its slot.
    if (!dragged_) CancelMove();
}

void PieceController::SetPositionFirst(float vtPosFirstPieceX) {
    PositionThis = Vec3{vtPosFirstPieceX, gameObject().position().y, 0.0f};
}

void PieceController::InitPosition(int stt) {
    NumberStt = stt;
    const float pitch = SizeOnePiecese + kCellGap;
    // The board lands the matrix centre [2][2] on the cell under the piece's reference point,
    // so the grid is centred there for whatever cell size the layout chose: the dragged
    // cells then sit exactly over the preview.
    FirstPosChir = Vec3{-2.0f * pitch, 2.0f * pitch, 0.0f};
    for (int i = 0; i < 5; ++i) {
        for (int j = 0; j < 5; ++j) {
            OnePieceMatrixPosition[i][j] =
                Vec3{FirstPosChir.x + pitch * j, FirstPosChir.y - pitch * i, 0.0f};
        }
    }
}

void PieceController::InitBlock(platform::Sprite sp, char number, bool move) {
    isChoose = false;
    placing_ = false;
    built_ = true;
    lifted_ = false;
    listOnePiece.clear();
    // The rebuilt cells are opaque, so the piece reads as placeable until the next check.
    canPut = true;

    numberBlock = number;
    const auto& catalogue = GameTessaroCore::DataMatrix::PiecesesDic;
    const auto entry = catalogue.find(number);
    if (entry == catalogue.end()) {
        platform::Log::Error(std::string("Tray piece asked for unknown letter '") + number + "'");
        matrixBlock = {};
        posCenterPiece = {};
        PositionStartPiece = PositionThis;
    } else {
        const auto& piece = entry->second;
        matrixBlock = piece.matrix;
        const float half = SizeOnePiecese / 2.0f;
        PositionStartPiece = Vec3{PositionThis.x - piece.StartPos[1] * half,
                                  PositionThis.y + piece.StartPos[0] * half, 0.0f};
        posCenterPiece = platform::Vec2{piece.StartPos[1] * half, piece.StartPos[0] * half};
    }

    if (grabArea && sizeScalePiecese > 0.0f) {
        const Vec3 offset = PositionThis - PositionStartPiece;
        grabArea->localPosition = {offset.x / sizeScalePiecese, offset.y / sizeScalePiecese, 0.0f};
    }
    if (move) MoveStartPiece(PositionStartPiece);
    SpOnepiece = sp;

    PieceManager* pool = PieceManager::PiceManagerIns.get();
    for (int i = 0; i < 5 && pool; ++i) {
        for (int j = 0; j < 5; ++j) {
            if (matrixBlock[i][j] != 1) continue;
            platform::GameObject* cell = pool->UseOnePiece();
            if (!cell) continue;
            cell->SetParent(&gameObject(), false);
            cell->localPosition = OnePieceMatrixPosition[i][j];
            cell->SetLocalScale(1.0f);
            if (auto* image = cell->GetComponent<platform::Image>()) {
                image->sprite = sp;
                image->color = platform::Color::White();
            }
            listOnePiece.emplace_back(cell);
        }
    }

    gameObject().SetLocalScale(sizeScalePiecese);
    gameObject().SetPosition(PositionStartPiece);
}

void PieceController::MoveStartPiece(Vec3 vtPos) {
    platform::DoPath(gameObject(),
                     {Vec3{vtPos.x, vtPos.y - PosYAniMoveStart, vtPos.z},
                      Vec3{vtPos.x, vtPos.y + 50.0f, vtPos.z}, vtPos},
                     0.3f);
}

void PieceController::FollowPointer() {
    isChoose = true;
    if (GameController* game = GameController::GameControllerIns.get()) {
        game->spSquare = SpOnepiece;
    }
    const platform::Vec2 pointer = platform::Input::pointerPosition();
    vtMouse = Vec3{pointer.x, pointer.y, 0.0f};
    gameObject().SetPosition(Vec3{vtMouse.x - posCenterPiece.x - IndexVt * SizeOnePiecese * 0.5f,
                                  vtMouse.y + kLiftAbovePointer, 0.0f});
}

void PieceController::BeginMovePiece() {
    // A piece already accepted by the board is on its way out of the tray.
    if (placing_) return;
    // The entry path or a return still running would drag the piece back each frame.
    platform::DoKill(gameObject());
    FollowPointer();
    platform::DoScale(gameObject(), 1.0f, 0.1f);
    for (const auto& cell : listOnePiece)
        platform::DoScale(cell, 0.9f, 0.1f);
}

void PieceController::HoldAt(Vec3 position) {
    if (placing_) return;
    if (!isChoose) {
        platform::DoKill(gameObject());
        platform::DoScale(gameObject(), 1.0f, 0.1f);
        for (const auto& cell : listOnePiece)
            platform::DoScale(cell, 0.9f, 0.1f);
    }
    isChoose = true;
    if (GameController* game = GameController::GameControllerIns.get()) {
        game->spSquare = SpOnepiece;
    }
    gameObject().SetPosition(position);
    LiftCells(true);
    CheckPosPieceAndSquare(SpChoseSquare, false);
}

void PieceController::LiftCells(bool lifted) {
    if (lifted == lifted_) return;
    lifted_ = lifted;
    const Vec3 lift{0.0f, lifted ? kKeyLift * SizeOnePiecese : 0.0f, 0.0f};
    // The cells were built row by row over the matrix's filled entries.
    std::size_t k = 0;
    for (int i = 0; i < 5; ++i) {
        for (int j = 0; j < 5 && k < listOnePiece.size(); ++j) {
            if (matrixBlock[i][j] != 1) continue;
            if (platform::GameObject* cell = listOnePiece[k++].get()) {
                cell->localPosition = OnePieceMatrixPosition[i][j] + lift;
            }
        }
    }
}

void PieceController::MovePiece() {
    if (placing_) return;
    FollowPointer();
    CheckPosPieceAndSquare(SpChoseSquare, false);
}

void PieceController::EndMove() {
    if (placing_ || !isChoose) return;
    isChoose = false;
    LiftCells(false);
    if (GameItems* items = platform::Bound<GameItems>();
        items && items->CheckPositionCanUseItem(gameObject().position())) {
        StartRoutine(DelayIteam1x1(items->SingleCellButtonPosition()));
        return;
    }
    CheckPutPiece();
}

void PieceController::CancelMove() {
    if (placing_ || !isChoose) return;
    isChoose = false;
    LiftCells(false);
    if (SquareController* board = SquareController::SquareControllerIns.get()) {
        board->ResetSquareColor();
    }
    platform::Log::Info("Return");
    // The growth to board size may still be under way, and must not outlast the return.
    platform::DoKill(gameObject());
    for (const auto& cell : listOnePiece)
        platform::DoKill(cell);
    ReturnToSlot();
}

void PieceController::CheckPutPiece() {
    SquareController* board = SquareController::SquareControllerIns.get();
    if (board && board->CheckPosition(gameObject().position(), matrixBlock)) {
        platform::Log::Info("Drop");
        CheckPosPieceAndSquare(SpOnepiece, true);
        return;
    }
    platform::Log::Info("Return");
    ReturnToSlot();
}

void PieceController::ReturnToSlot() {
    platform::DoScale(gameObject(), sizeScalePiecese, 0.1f);
    platform::DoMove(gameObject(), PositionStartPiece, 0.1f);
    for (const auto& cell : listOnePiece)
        platform::DoScale(cell, 1.0f, 0.1f);
}

void PieceController::CheckPosPieceAndSquare(platform::Sprite sp, bool IsBlocked) {
    SquareController* board = SquareController::SquareControllerIns.get();
    if (!board || !board->CheckPosition(gameObject().position(), matrixBlock)) return;
    board->checkMatrixBlock(matrixBlock, sp, IsBlocked, NumberSPrite);
    if (!IsBlocked) return;
    placing_ = true;
    if (SoundController* sound = SoundController::SoundControlerIns.get()) sound->PlayPutSound();
    platform::DoMove(gameObject(), board->GetPosChosenPutPiece(), 0.01f);
    StartRoutine(DelayPutPiece());
}

platform::Routine PieceController::DelayPutPiece() {
    GameController* game = GameController::GameControllerIns.get();
    SquareController* board = SquareController::SquareControllerIns.get();
    if (game && board) {
        const int row = static_cast<int>(board->SquareChangeColor.x);
        const int column = static_cast<int>(board->SquareChangeColor.y);
        game->CheckEat(this, row, column);
        if (ScoreManager* score = ScoreManager::ScoreManagerIns.get(); score && game->BackEnd) {
            score->UpdateScore(game->BackEnd->GetScore());
        }
        const platform::Vec2 text = game->PositionEatText();
        if (text.x != -1.0f) {
            const int r = static_cast<int>(text.x);
            const int c = static_cast<int>(text.y);
            if (OneSquare* cell = board->MatrixSquare[r][c].get()) {
                board->DelayTextEat(cell->gameObject().position());
            }
        }
    }
    // The slot is stored empty in the drop's own frame, with its cells and score: the store
    // commits once per frame and must never hold the piece both on the board and in the tray.
    const bool trayEmptied = StoreSlotEmpty();
    co_await platform::WaitForSeconds(0.01f);

    // A drop quicker than the lift's growth would have it finish on the parked piece, and on
    // the cells the pool hands to the next deal.
    platform::DoKill(gameObject());
    for (const auto& cell : listOnePiece)
        platform::DoKill(cell);
    gameObject().SetPosition(
        Vec3{PositionStartPiece.x, PositionStartPiece.y - PosYAniMoveStart, PositionStartPiece.z});
    gameObject().SetActive(false);
    gameObject().SetLocalScale(sizeScalePiecese);
    placing_ = false;
    AfterLeavingTray(trayEmptied, true);
}

bool PieceController::StoreSlotEmpty() {
    platform::Prefs::SetInt(SavedGameKeys::PieceActive(NumberStt), 0);
    platform::Prefs::SetInt(SavedGameKeys::PiecePicture(NumberStt), -1);
    PieceCount = 0;
    for (int i = 0; i < 3; ++i) {
        if (platform::Prefs::GetInt(SavedGameKeys::PieceActive(i)) == 0) ++PieceCount;
    }
    return PieceCount == 3;
}

void PieceController::AfterLeavingTray(bool trayEmptied, bool checkRemaining) {
    GameController* game = GameController::GameControllerIns.get();
    if (game && checkRemaining) game->CheckGameOver();
    if (!trayEmptied) return;
    PieceCount = 0;
    if (PieceManager* pool = PieceManager::PiceManagerIns.get(); pool && game) {
        for (const auto& piece : game->ListPiece) {
            if (piece) pool->NotUseOnePiece(piece->listOnePiece);
        }
    }
    if (game) {
        game->GameCtr(GameController::DealMode::kNextTriple);
        game->CheckGameOver();
    }
}

platform::Routine PieceController::DelayIteam1x1(Vec3 ItemPos) {
    // No new drag while the piece shrinks away; its rebuild as "." lets go again.
    placing_ = true;
    platform::DoScale(gameObject(), 0.0f, 0.1f);
    co_await platform::WaitForSeconds(0.1f);
    if (GameController* game = GameController::GameControllerIns.get()) {
        game->ChangOneBlock(this, '.');
    }
    placing_ = false;
    gameObject().SetPosition(ItemPos);
    platform::DoScale(gameObject(), sizeScalePiecese, 0.1f);
    platform::DoMove(gameObject(), PositionStartPiece, 0.15f);
}

void PieceController::CanPutPiece(bool IsContineu) {
    if (canPut == IsContineu) return;
    const platform::Color target =
        IsContineu ? platform::Color::White() : platform::Color::White().WithAlpha(0.3f);
    for (const auto& cell : listOnePiece) {
        if (platform::Image* image = CellImage(cell)) platform::DoColor(image, target, 0.4f);
    }
    canPut = IsContineu;
}

void PieceController::SetColorCanPutIntoBoard(bool canPut) {
    const float t = canPut ? 1.0f : 0.23529412f;
    std::vector<platform::Image*> images;
    for (int i = 0; i < gameObject().childCount(); ++i) {
        platform::GameObject* child = gameObject().GetChild(i);
        if (child != grabArea.get()) child->GetComponentsInChildren(images, true);
    }
    for (platform::Image* image : images)
        image->color = platform::Color{t, t, t, 1.0f};
}

void PieceController::HoldBlock() {
    gameObject().SetPosition(PositionStartPiece);
    gameObject().SetActive(false);
    gameObject().SetLocalScale(sizeScalePiecese);
    AfterLeavingTray(StoreSlotEmpty(), false);
}

}  // namespace plinkora
