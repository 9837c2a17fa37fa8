/*
 * Collects pictures put at run time and uploads them together: Put marks the book changed, and
 * Flush uploads the whole book once however many were added.
 */
#include "platform/LivePictures.h"

#include <utility>

#include "platform/Log.h"
#include "platform/Renderer.h"

namespace platform {
namespace {

LivePictures* bound = nullptr;

}  // namespace

Sprite LivePictures::Put(const std::string& name, Pixmap pixmap) {
    changed_ = true;
    return book_.Put(name, std::move(pixmap));
}

void LivePictures::Flush() {
    if (!changed_) return;
    changed_ = false;
    if (renderer_ && !renderer_->Upload(book_))
        Log::Error("the new pictures could not be uploaded");
}

// Returns the previous binding so that the caller can restore it.
LivePictures* LivePictures::Bind(LivePictures* pictures) {
    LivePictures* before = bound;
    bound = pictures;
    return before;
}

LivePictures* LivePictures::Bound() {
    return bound;
}

}  // namespace platform
