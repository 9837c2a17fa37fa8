#pragma once

#include <optional>

#include "platform/input/PlatformEvent.h"
#include "platform/scene/Cloneable.h"
#include "platform/scene/Handle.h"
#include "platform/system/KeepAwake.h"

namespace plinkora {

class ItemBoom;

// The items by keys, while their buttons take a tap: B picks the bomb up to aim its 3×3
// target with the arrows (starting mid-board), Enter or Space sets it off, Escape puts it
// back; with no bomb stored B taps the button, which asks for the video. C taps the change
// of tray. (X, the single cell, acts on the held piece: see KeyboardTray.)
class ItemKeys : public platform::Cloneable<ItemKeys> {
public:
    platform::Handle<ItemBoom> boom;
    platform::Handle<platform::GameObject> changeButton;

    void RemapReferences(const platform::CloneMap& map) override;
    void Update() override;
    bool HandlesKeys() const override { return true; }
    bool OnKey(platform::Key key) override;

    bool aiming() const;
    int targetRow() const { return row_; }
    int targetColumn() const { return column_; }

private:
    void Aim();

    int row_ = 0;
    int column_ = 0;
    // Taken while the bomb is aimed, which keys do without a press.
    std::optional<platform::KeepAwake> awake_;
};

}  // namespace plinkora
