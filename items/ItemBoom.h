#pragma once

#include "platform/i18n/Translations.h"
#include "platform/input/PointerEventData.h"
#include "platform/routines/Routine.h"
#include "platform/scene/Cloneable.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Math.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"

namespace plinkora {

class ItemInit;

// The bomb (item 1), on its button next to the button's ItemInit. A tap spends a stored
// bomb on the cross of rows 3 and 4 and columns 3 and 4, or with none stored asks for a
// rewarded video that sets one off. A drag that starts on the button with a bomb stored
// carries the bomb over the board, lighting the 3×3 target around the nearest cell; letting
// go over a target with a filled cell clears that block and spends the bomb. Letting go
// anywhere else puts the bomb back, and over a target with nothing to clear a short notice
// says so.
class ItemBoom : public platform::Cloneable<ItemBoom> {
public:
    platform::Vec3 vtMouse;
    platform::Handle<platform::Image> iconBomb;
    platform::Handle<platform::GameObject> effect;
    // The bomb a drag carries: the button's own icon, back on the button when let go.
    platform::Handle<platform::GameObject> dragBomb;
    // The short notice shown where a bomb let go over nothing to clear; hidden at rest.
    platform::Handle<platform::Text> notice;
    static constexpr const char* kNothingToClear = platform::N_("Nothing to clear here");

    void Start() override;
    void RemapReferences(const platform::CloneMap& map) override;

    bool HandlesPointerEvents() const override { return true; }
    void OnBeginDrag(const platform::PointerEventData&) override;
    void OnDrag(const platform::PointerEventData&) override {
        if (dragging_) OnDragBoom();
    }
    void OnEndDrag(const platform::PointerEventData&) override { Release(); }

    // Aiming by keys, as a drag from the button does: BeginAim picks the bomb up (false when
    // the button carries none), AimAt holds it over a board position, Release lets go there
    // and CancelAim puts it back.
    bool BeginAim();
    void AimAt(platform::Vec3 at);
    void Release();
    void CancelAim();
    bool aiming() const { return dragging_; }

    // The button's click: a stored bomb goes off at once, otherwise the video is asked for.
    // A click that ends a drag is the drag's.
    void OnClickBoom();

    void OnUseBoom();
    void OnBoom();
    void OnVideoFailed();
    void OncLickBoom();
    void OnDragBoom();
    void WatchVideoReward();
    platform::Routine IEUsingBoom();

private:
    ItemInit* Button() const;
    // A clear makes room: tray pieces drawn as not fitting are looked at again.
    static void RefreshTray();
    void PutBombBack(bool animated);
    // The icon and the explosion go off over the middle of the cross the bomb clears.
    void OverTheCross();
    platform::Routine ShowNotice(platform::Vec3 at);

    platform::Vec3 restLocal_;
    bool dragging_ = false;
    int notices_ = 0;
};

}  // namespace plinkora
