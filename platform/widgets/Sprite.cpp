/*
 * Keeps named pictures in a vector whose positions are the sprite indices, so replacing pixels or
 * appending leaves earlier sprites of the book valid.
 */
#include "platform/widgets/Sprite.h"

#include <utility>

namespace platform {

// Does not check the name: after a duplicate, Find still returns the earlier picture.
Sprite PictureBook::Add(std::string name, Pixmap pixmap) {
    pictures_.push_back({std::move(name), std::move(pixmap)});
    return Sprite{static_cast<int>(pictures_.size()) - 1};
}

Sprite PictureBook::Put(std::string name, Pixmap pixmap) {
    const Sprite existing = Find(name);
    if (!existing) return Add(std::move(name), std::move(pixmap));
    pictures_[existing.index].pixmap = std::move(pixmap);
    return existing;
}

void PictureBook::Merge(PictureBook&& other) {
    for (Picture& picture : other.pictures_) {
        // The search covers pictures just moved in, so a name repeated in other is taken once.
        if (!Find(picture.name)) pictures_.push_back(std::move(picture));
    }
    other.pictures_.clear();
}

Sprite PictureBook::Find(const std::string& name) const {
    for (int i = 0; i < size(); ++i) {
        if (pictures_[i].name == name) return Sprite{i};
    }
    return Sprite{};
}

}  // namespace platform
