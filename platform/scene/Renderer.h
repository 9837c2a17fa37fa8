#pragma once

#include <string>

#include "platform/scene/DrawList.h"
#include "platform/scene/Math.h"

namespace platform {

class PictureBook;

// The draw side of the frame: a window (SDL) or nothing at all (headless).
class Renderer {
public:
    virtual ~Renderer() = default;
    // Uploads every picture of the book; called once the book is complete.
    virtual bool Upload(const PictureBook& book) = 0;
    // A book completed while frames go on is uploaded in slices, so no frame waits for all
    // of it: Prepare packs the book and may run on a worker thread (it touches nothing that
    // drawing uses); then UploadSlice, on the main thread once a frame, moves a part of it
    // to the screen and says true once the new pictures are the ones drawn. By default the
    // whole book goes up in the first slice.
    virtual void Prepare(const PictureBook& book) { (void)book; }
    virtual bool UploadSlice(const PictureBook& book) {
        Upload(book);
        return true;
    }
    // Draws one frame of items, in order, and presents it.
    virtual void Render(const DrawList& items) = 0;
    // False for a renderer that never looks at the items: the runtime then builds no draw
    // list and hands it an empty one.
    virtual bool DrawsItems() const { return true; }
    // Writes the last rendered frame as PNG; false (with a log line) when it cannot.
    virtual bool SaveScreenshot(const std::string& path) = 0;
    // Window pixels to canvas units, through the letterbox.
    virtual Vec2 WindowToCanvas(Vec2 pixels) const = 0;
    // The whole window in canvas units, centred on the canvas (see Letterbox::WindowExtent).
    virtual Vec2 WindowExtent() const = 0;
    // Window pixels per canvas unit.
    virtual float PixelScale() const { return 1.0f; }
    // The canvas to letterbox from now on (the portrait reference canvas until then).
    virtual void SetCanvas(Vec2 canvas) = 0;
    // Resizes the window to width x height points, as a player dragging its edge would; the
    // canvas stays and the letterbox follows. False where there is no window to resize.
    virtual bool ResizeWindow(int width, int height) {
        (void)width;
        (void)height;
        return false;
    }
};

}  // namespace platform
