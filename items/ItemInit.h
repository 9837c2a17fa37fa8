#pragma once

#include "platform/scene/Cloneable.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"

namespace plinkora {

// The button of one item: its count, a video badge and a "used" overlay, enabled or not by
// the stored count. An item marked used stays disabled until the next initItem. The count
// shows the stored count (nothing at 0 or below) and the video badge shows only while the
// button's next use plays a video first: always for the change of tray, for the bomb once
// none is stored, never for the single cell.
class ItemInit : public platform::Cloneable<ItemInit> {
public:
    platform::Handle<platform::Text> txNumber;
    platform::Handle<platform::Image> ImVideo;
    platform::Handle<platform::Button> buttonItem;
    platform::Handle<platform::GameObject> imageUsed;
    // 0 change pieces, 1 bomb, 2 one cell.
    int number = 0;

    void RemapReferences(const platform::CloneMap& map) override;

    // The whole button from the stored count.
    void initItem();
    // Count text and video badge after the count changed; the enabled state stays.
    void OnButton();
    // Disabled with its overlay for the rest of the game.
    void UseItem();
    // Whether the next use of this item, with count stored, asks for a video first.
    bool NeedsVideo(int count) const;

private:
    // The count and the video badge from the stored count and the enabled state.
    void ShowCount();
};

}  // namespace plinkora
