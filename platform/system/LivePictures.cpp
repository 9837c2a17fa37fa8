/*
 * Put stores a picture in the book and marks the book changed; Flush uploads the whole book once,
 * however many pictures were put.
 */
#include "platform/system/LivePictures.h"

#include <algorithm>
#include <utility>

#include "platform/scene/Renderer.h"
#include "platform/system/Log.h"

namespace platform {

Sprite LivePictures::Put(const std::string& name, Pixmap pixmap) {
    changed_ = true;
    if (std::find(names_.begin(), names_.end(), name) == names_.end()) names_.push_back(name);
    return book_.Put(name, std::move(pixmap));
}

void LivePictures::Flush() {
    if (!changed_) return;
    changed_ = false;
    if (!renderer_ || renderer_->Upload(book_)) return;
    Log::Error("the pictures added while running do not fit; they are drawn as plain rectangles");
    // Only names put through here are emptied, so the second upload still carries the book's other
    // pictures.
    for (const std::string& name : names_)
        book_.Put(name, Pixmap{});
    renderer_->Upload(book_);
}

}  // namespace platform
