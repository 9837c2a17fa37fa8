#pragma once

#include "platform/scene/Cloneable.h"

namespace platform {

// Sizes its object, which stands at the canvas's centre, to cover the whole window rather
// than the canvas alone: backgrounds and shades then reach the window's edges whatever its
// shape. Without a window it is the canvas's size.
class FillWindow : public Cloneable<FillWindow> {
public:
    void OnEnable() override { Fit(); }
    void Update() override { Fit(); }

private:
    void Fit();
};

}  // namespace platform
