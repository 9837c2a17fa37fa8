#pragma once

#include <array>
#include <vector>

#include "engine/DataMatrix.h"
#include "platform/input/PointerEventData.h"
#include "platform/routines/Routine.h"
#include "platform/scene/Cloneable.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Math.h"
#include "platform/widgets/Sprite.h"
#include "shell_base/BoardLayout.h"

namespace plinkora {

// A tray piece: its shape drawn with single-cell objects borrowed from the cell pool. It
// rests in its slot at tray scale, follows the pointer at full size while dragged, asks the
// board view to preview and accept the drop, and hands an accepted drop to the game
// controller. The piece object carries a hit-testing image over its tray area so a drag can
// start on it; the begin-drag, drag and end-drag events drive BeginMovePiece, MovePiece and
// EndMove.
class PieceController : public platform::Cloneable<PieceController> {
public:
    using Matrix = GameTessaroCore::DataMatrix::Matrix;
    using CellList = std::vector<platform::Handle<platform::GameObject>>;

    platform::Vec3 FirstPosChir{-132.0f, 132.0f, 0.0f};
    std::array<std::array<platform::Vec3, 5>, 5> OnePieceMatrixPosition{};
    platform::Vec3 PositionStartPiece;
    platform::Vec3 PositionThis;
    platform::Sprite SpOnepiece;
    platform::Sprite SpChoseSquare;
    int NumberSPrite = 0;
    char numberBlock = '.';
    int PieceCount = 0;
    int NumberStt = 0;
    // Cell edge length S and the tray scale; the layout component sets them before any
    // component starts.
    static inline float& SizeOnePiecese = BoardLayout::cellSize;
    static inline float& sizeScalePiecese = BoardLayout::trayScale;
    CellList listOnePiece;
    bool isChoose = false;
    Matrix matrixBlock{};
    platform::Vec3 vtMouse;
    // Horizontal drag offset in half cells, set per piece by the scene.
    int IndexVt = 0;
    platform::Vec2 posCenterPiece;
    float PosYAniMoveStart = 400.0f;
    bool canPut = true;
    // A hit area over the whole tray slot, so a press anywhere on the slot's plate takes the
    // piece; it is kept centred on the slot whatever the piece's shape.
    platform::Handle<platform::GameObject> grabArea;

    void Start() override;
    void OnApplicationPause(bool paused) override;
    void RemapReferences(const platform::CloneMap& map) override;

    bool HandlesPointerEvents() const override { return true; }
    // A press lifts the piece at once; a drag then carries it, and a release without one
    // puts it back.
    void OnPointerDown(const platform::PointerEventData&) override;
    void OnPointerUp(const platform::PointerEventData&) override;
    void OnBeginDrag(const platform::PointerEventData&) override;
    void OnDrag(const platform::PointerEventData&) override { MovePiece(); }
    void OnEndDrag(const platform::PointerEventData&) override { EndMove(); }
    void OnCancelDrag(const platform::PointerEventData&) override { CancelMove(); }

    void SetPositionFirst(float vtPosFirstPieceX);
    void InitPosition(int stt);
    void InitBlock(platform::Sprite sp, char number, bool move);
    void MoveStartPiece(platform::Vec3 vtPos);

    void BeginMovePiece();
    // Keyboard play: lifts the piece as a press does, or keeps it lifted, and holds its
    // reference point at a board position, with the preview a drag there would show. Its
    // cells are drawn lifted off the cells they would land on, as a dragged piece floats
    // over its preview, until it is let go.
    void HoldAt(platform::Vec3 position);
    // How far above its landing cells a piece held by keys is drawn, in cells.
    static constexpr float kKeyLift = 0.35f;
    bool held() const { return isChoose; }
    void MovePiece();
    void EndMove();
    // A drag cut short before any release: back to the slot, the board untouched.
    void CancelMove();
    void CheckPutPiece();
    virtual void CheckPosPieceAndSquare(platform::Sprite sp, bool IsBlocked);
    platform::Routine DelayPutPiece();
    platform::Routine DelayIteam1x1(platform::Vec3 ItemPos);

    void CanPutPiece(bool IsContineu);
    void SetColorCanPutIntoBoard(bool canPut);
    void HoldBlock();

protected:
    // Stores the slot empty and counts the empty slots; true when all three are empty, which
    // the stored tray itself then records as a request for the next triple.
    bool StoreSlotEmpty();
    // Once the tray is empty, returns every tray cell to the pool and requests the next
    // triple. A drop checks for game over on the pieces left; a held piece does not.
    void AfterLeavingTray(bool trayEmptied, bool checkRemaining);

private:
    platform::Routine StorePositionAtEndOfFrame();
    void FollowPointer();
    void ReturnToSlot();
    // Cells on their grid positions, or that far above them.
    void LiftCells(bool lifted);

    // Set from the board's acceptance of a drop until the piece is parked: no new drag.
    bool placing_ = false;
    // A drag has begun since the last press.
    bool dragged_ = false;
    bool built_ = false;
    bool lifted_ = false;
};

}  // namespace plinkora
