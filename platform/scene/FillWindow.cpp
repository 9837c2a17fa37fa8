#include "platform/scene/FillWindow.h"

#include <cmath>

#include "platform/scene/Canvas.h"
#include "platform/scene/Renderer.h"
#include "platform/scene/Runtime.h"

namespace platform {

void FillWindow::Fit() {
    const Runtime* runtime = Runtime::CurrentOrNull();
    const Renderer* renderer = runtime ? runtime->renderer() : nullptr;
    const Vec2 extent = renderer ? renderer->WindowExtent() : Canvas::Size();
    const GameObject* parent = gameObject().parent();
    const Vec3 scale = parent ? parent->lossyScale() : Vec3{1, 1, 1};
    // A parent scaled to nothing shows nothing; its child keeps the size it had.
    if (scale.x == 0.0f || scale.y == 0.0f) return;
    gameObject().size = {extent.x / std::fabs(scale.x), extent.y / std::fabs(scale.y)};
}

}  // namespace platform
