/*
 * Counts frames instead of drawing them; each upload replaces the remembered picture count, and a
 * screenshot request logs an error and fails.
 */
#include "platform/media/NullRenderer.h"

#include "platform/system/Log.h"
#include "platform/widgets/Sprite.h"

namespace platform {

bool NullRenderer::Upload(const PictureBook& book) {
    pictures_ = book.size();
    return true;
}

void NullRenderer::Render(const DrawList&) {
    ++frames_;
}

bool NullRenderer::SaveScreenshot(const std::string& path) {
    Log::Error("screenshots need a window: " + path + " was not written");
    return false;
}

}  // namespace platform
