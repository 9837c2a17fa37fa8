#pragma once

#include <string>
#include <vector>

#include "platform/widgets/Sprite.h"

namespace platform {

class Renderer;

// Pictures that arrive while the app runs (downloaded ones). Each goes into the app's
// picture book under a name it keeps, so a picture that changes replaces the one before
// and the book stays bounded; the book goes up to the renderer again once at the end of a
// frame in which anything changed. The app's components use the one bound as
// platform::Bound<LivePictures>. Main thread only.
class LivePictures {
public:
    LivePictures(PictureBook& book, Renderer* renderer) : book_(book), renderer_(renderer) {}

    // The sprite now showing pixmap under name.
    Sprite Put(const std::string& name, Pixmap pixmap);
    // Uploads the book when a picture changed since the last flush. Should the book no
    // longer fit the renderer, the pictures put here become plain rectangles rather than
    // every picture of the game.
    void Flush();
    bool pending() const { return changed_; }

private:
    PictureBook& book_;
    Renderer* renderer_;
    bool changed_ = false;
    std::vector<std::string> names_;
};

}  // namespace platform
