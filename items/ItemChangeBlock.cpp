/*
 * Turns a finished video into a new deal of letters. Item3 starts the video, whose outcome leads
 * to ChangeBlock or OnVideoFailed. WatchVideoReward is a separate path that adds to the stock.
 */
#include "items/ItemChangeBlock.h"

#include "context/Context.h"
#include "gameplay/GameController.h"
#include "items/ItemController.h"
#include "items/ItemInit.h"
#include "items/RewardedVideo.h"
#include "platform/routines/Time.h"
#include "platform/system/Bound.h"
#include "shell_base/SoundController.h"

namespace plinkora {

namespace {

constexpr int kChange = 0;

}  // namespace

void ItemChangeBlock::Item3() {
    Context::isUsingItem = true;
    // The outcome may come after this call has returned, so each callback tests the handle before
    // using the object.
    auto self = handle<ItemChangeBlock>();
    RewardedVideo::Show(
        "itemChangeBlock",
        [self] {
            if (self) self->ChangeBlock();
        },
        [self] {
            if (self) self->OnVideoFailed();
        });
}

void ItemChangeBlock::ChangeBlock() {
    if (GameController* game = GameController::GameControllerIns.get()) {
        // Spent before the button's UseItem below, whose refresh reads the stored count: a stock
        // of 1 is already 0 there.
        ItemController::UseItem(kChange);
        if (SoundController* sound = SoundController::SoundControlerIns.get()) {
            sound->PlayItemSound();
        }
        game->GameCtr(GameController::DealMode::kChangeTray);
    }
    if (ItemInit* button = GetComponent<ItemInit>()) button->UseItem();
    Context::timeStartAds = platform::Time::unscaledTime();
}

void ItemChangeBlock::OnVideoFailed() {
    if (RewardedVideo* video = platform::Bound<RewardedVideo>()) video->ShowBanner();
}

void ItemChangeBlock::WatchVideoReward() {
    // The 1 is added to the stock, not stored as the new count.
    ItemController::SetItemNumber(kChange, 1);
    if (ItemInit* button = GetComponent<ItemInit>()) button->OnButton();
}

}  // namespace plinkora
