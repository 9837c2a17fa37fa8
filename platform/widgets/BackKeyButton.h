#pragma once

#include <functional>

#include "platform/scene/Cloneable.h"

namespace platform {

// The Escape key on a close control: while a tap would reach the button on its object
// (nothing above it, so its panel or dialog is the top one), Escape presses it as a tap
// does; otherwise Escape goes on to others and, unused, is the back key. `open`, when set,
// also has to hold (the quit dialog's Stay only while the dialog is not already leaving).
class BackKeyButton : public Cloneable<BackKeyButton> {
public:
    std::function<bool()> open;

    bool HandlesKeys() const override { return true; }
    bool OnKey(Key key) override;
};

}  // namespace platform
