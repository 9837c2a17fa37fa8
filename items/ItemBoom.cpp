/*
 * Sets off the bomb in three ways: a tap with one stored, a tap with none that goes through
 * RewardedVideo, and a drag. Both taps clear the cross, while a drag clears the block around its
 * target. Each way spends the bomb, plays the sound, clears the board and only then tests the tray
 * again, because what fits depends on the cleared cells. The dragging_ flag ties the drag calls
 * together: BeginAim sets it, and Release and CancelAim clear it and do nothing when it is already
 * false.
 */
#include "items/ItemBoom.h"

#include <algorithm>

#include "board/SquareController.h"
#include "context/Context.h"
#include "gameplay/GameController.h"
#include "gameplay/PieceController.h"
#include "items/ItemController.h"
#include "items/ItemInit.h"
#include "items/RewardedVideo.h"
#include "platform/input/Input.h"
#include "platform/motion/Tweens.h"
#include "platform/routines/Time.h"
#include "platform/routines/Wait.h"
#include "platform/scene/Canvas.h"
#include "platform/system/Bound.h"
#include "platform/system/Log.h"
#include "platform/widgets/Button.h"
#include "shell_base/SoundController.h"

namespace plinkora {

namespace {

constexpr int kBomb = 1;

void PlayItemSound() {
    if (SoundController* sound = SoundController::SoundControlerIns.get()) sound->PlayItemSound();
}

platform::Vec3 Pointer() {
    const platform::Vec2 at = platform::Input::pointerPosition();
    return {at.x, at.y, 0.0f};
}

}  // namespace

void ItemBoom::Start() {
    // Every PutBombBack returns to this position, so it has to be read before the first drag moves
    // the bomb.
    if (dragBomb) restLocal_ = dragBomb->localPosition;
}

void ItemBoom::RemapReferences(const platform::CloneMap& map) {
    map.Remap(iconBomb);
    map.Remap(effect);
    map.Remap(dragBomb);
    map.Remap(notice);
}

ItemInit* ItemBoom::Button() const {
    return GetComponent<ItemInit>();
}

void ItemBoom::OnClickBoom() {
    // Holds as long as the click arrives before the drag's Release, which clears the flag.
    if (dragging_) return;
    if (ItemController::GetItemNumber(kBomb) >= 1) {
        OncLickBoom();
    } else {
        OnUseBoom();
    }
}

void ItemBoom::OnUseBoom() {
    Context::isUsingItem = true;
    // The callbacks hold a handle instead of this and test it when they run, since the item may be
    // gone by the time the video ends.
    auto self = handle<ItemBoom>();
    RewardedVideo::Show(
        "itemBoom",
        [self] {
            if (self) self->OnBoom();
        },
        [self] {
            if (self) self->OnVideoFailed();
        });
}

void ItemBoom::OnBoom() {
    StartRoutine(IEUsingBoom());
}

void ItemBoom::OnVideoFailed() {
    if (RewardedVideo* video = platform::Bound<RewardedVideo>()) video->ShowBanner();
}

void ItemBoom::OverTheCross() {
    const SquareController* board = SquareController::SquareControllerIns.get();
    if (!board) return;
    const platform::Vec3 centre = board->CrossCentre();
    if (iconBomb) iconBomb->gameObject().SetPosition(centre);
    if (effect) effect->SetPosition(centre);
}

platform::Routine ItemBoom::IEUsingBoom() {
    OverTheCross();
    if (iconBomb) iconBomb->gameObject().SetActive(true);
    // Real time, so the wait also runs out while game time is stopped or scaled.
    co_await platform::WaitForSecondsRealtime(1.0f);
    // The centre is read again after the second's wait, so the explosion follows a board that
    // moved meanwhile.
    OverTheCross();
    if (effect) effect->SetActive(true);
    ItemController::UseItem(kBomb);
    if (ItemInit* button = Button()) button->UseItem();
    PlayItemSound();
    if (SquareController* board = SquareController::SquareControllerIns.get()) {
        board->DestroyCross();
    }
    RefreshTray();
    Context::timeStartAds = platform::Time::unscaledTime();
}

void ItemBoom::OncLickBoom() {
    vtMouse = Pointer();
    // OnClickBoom has already checked the count, but this method is public and can be called
    // without it.
    if (ItemController::GetItemNumber(kBomb) <= 0) {
        platform::Log::Info("Show Video");
        return;
    }
    ItemController::UseItem(kBomb);
    PlayItemSound();
    OverTheCross();
    if (iconBomb) iconBomb->gameObject().SetActive(true);
    if (SquareController* board = SquareController::SquareControllerIns.get()) {
        board->DestroyCross();
    }
    RefreshTray();
    if (ItemInit* button = Button()) button->OnButton();
}

void ItemBoom::OnDragBoom() {
    vtMouse = Pointer();
    // The bomb is carried off to the side of the pointer: a pointer at (100, 200) puts it at (80,
    // 270). The target is found from the bomb's position, not the pointer's.
    AimAt({vtMouse.x - 20.0f, vtMouse.y + 70.0f, 0.0f});
}

void ItemBoom::AimAt(platform::Vec3 at) {
    if (ItemController::GetItemNumber(kBomb) <= 0 || !dragBomb) return;
    dragBomb->SetPosition(at);
    if (SquareController* board = SquareController::SquareControllerIns.get()) {
        const platform::Vec3 bomb = dragBomb->position();
        board->CheckBoomPosition({bomb.x, bomb.y});
    }
}

void ItemBoom::OnBeginDrag(const platform::PointerEventData&) {
    if (BeginAim()) OnDragBoom();
}

bool ItemBoom::BeginAim() {
    // A button marked used, or one with no bomb left, carries nothing.
    const ItemInit* button = Button();
    // A missing ItemInit or buttonItem counts as enabled; only a button that exists and is not
    // interactable blocks the drag.
    const bool enabled = !button || !button->buttonItem || button->buttonItem->interactable;
    dragging_ = enabled && ItemController::GetItemNumber(kBomb) >= 1;
    // Stops a return still running from an earlier PutBombBack(true), which would otherwise pull
    // the bomb away from the new drag.
    if (dragging_ && dragBomb) platform::DoKill(*dragBomb);
    return dragging_;
}

void ItemBoom::CancelAim() {
    if (!dragging_) return;
    // Once this is cleared, an OnEndDrag that still follows finds Release returning at once, so a
    // cancelled drag spends nothing.
    dragging_ = false;
    if (SquareController* board = SquareController::SquareControllerIns.get()) {
        board->SetCollorNoBoom();
    }
    PutBombBack(true);
}

void ItemBoom::Release() {
    if (!dragging_) return;
    dragging_ = false;
    SquareController* board = SquareController::SquareControllerIns.get();
    // A negative x means no target. It stays so when the board, the bomb or the stored count is
    // missing.
    platform::Vec2 target{-1.0f, -1.0f};
    if (board && dragBomb && ItemController::GetItemNumber(kBomb) >= 1) {
        const platform::Vec3 at = dragBomb->position();
        target = board->CheckBoomPosition({at.x, at.y});
    }
    // The target's dimming goes with the bomb, whether it went off or not.
    if (board) board->SetCollorNoBoom();
    // Past this test board and dragBomb are known to exist, because target can only have changed
    // inside the block that checked both. The code below uses them unchecked for that reason.
    if (target.x < 0.0f) {
        PutBombBack(true);
        return;
    }
    // A bomb spent on free cells would buy nothing.
    if (board->FilledAround(static_cast<int>(target.x), static_cast<int>(target.y)) == 0) {
        StartRoutine(ShowNotice(dragBomb->position()));
        PutBombBack(true);
        return;
    }
    ItemController::UseItem(kBomb);
    PlayItemSound();
    board->Destroy3x3Matrix(static_cast<int>(target.x), static_cast<int>(target.y));
    RefreshTray();
    if (ItemInit* button = Button()) button->OnButton();
    PutBombBack(false);
}

platform::Routine ItemBoom::ShowNotice(platform::Vec3 at) {
    platform::Text* text = notice.get();
    // Each notice takes a number and compares it after each wait. If notice 2 starts while notice
    // 1 is waiting, notice 1 sees 2 and leaves without fading or hiding the text now in use.
    if (!text) co_return;
    // A later notice takes over this one's text and its fading.
    const int shown = ++notices_;
    platform::GameObject& object = text->gameObject();
    // The fade runs on the text and the drift on its object, so both have to be stopped.
    platform::DoKill(text);
    platform::DoKill(object);
    text->text = kNothingToClear;
    // Kept inside the canvas whatever cell the bomb was let go over.
    const float half = std::max(0.0f, (platform::Canvas::Size().x - object.size.x) / 2.0f);
    object.SetPosition({std::clamp(at.x, -half, half), at.y, 0.0f});
    object.SetActive(true);
    text->color.a = 0.0f;
    platform::DoColor(text, text->color.WithAlpha(1.0f), 0.15f);
    // The drift lasts as long as the notice: 1.2 seconds of showing plus 0.4 of fading out.
    platform::DoMoveY(object, at.y + 40.0f, 1.6f);
    co_await platform::WaitForSeconds(1.2f);
    if (!notice || shown != notices_) co_return;
    platform::DoColor(text, text->color.WithAlpha(0.0f), 0.4f);
    co_await platform::WaitForSeconds(0.4f);
    // The handle is tested first because object refers to the notice's own game object, which may
    // have gone during the wait.
    if (notice && shown == notices_) object.SetActive(false);
}

void ItemBoom::PutBombBack(bool animated) {
    if (!dragBomb) return;
    if (animated) {
        platform::DoLocalMove(*dragBomb, restLocal_, 0.1f);
    } else {
        dragBomb->localPosition = restLocal_;
    }
}

void ItemBoom::RefreshTray() {
    GameController* game = GameController::GameControllerIns.get();
    if (!game) return;
    for (const auto& handle : game->ListPiece) {
        PieceController* piece = handle.get();
        if (piece && piece->gameObject().activeSelf()) {
            piece->CanPutPiece(game->CheckCanPutPiece(piece->numberBlock));
        }
    }
}

void ItemBoom::WatchVideoReward() {
    ItemController::SetItemNumber(kBomb, 1);
    if (ItemInit* button = Button()) button->OnButton();
}

}  // namespace plinkora
