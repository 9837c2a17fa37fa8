#pragma once

#include "platform/media/Letterbox.h"
#include "platform/scene/Renderer.h"

namespace platform {

// The headless renderer: accepts every call and draws nothing. Pointer positions map as
// they would in a window of the canvas's size showing it at scale 1, until a script resizes
// the make-believe window; the window's extent then follows the letterbox as a real one's.
class NullRenderer final : public Renderer {
public:
    bool Upload(const PictureBook& book) override;
    void Render(const DrawList& items) override;
    bool DrawsItems() const override { return false; }
    // Always false: there is no frame to save without a window.
    bool SaveScreenshot(const std::string& path) override;
    Vec2 WindowToCanvas(Vec2 pixels) const override { return layout_.WindowToCanvas(pixels); }
    Vec2 WindowExtent() const override { return layout_.WindowExtent(window_); }
    float PixelScale() const override { return layout_.scale; }
    void SetCanvas(Vec2 canvas) override {
        window_ = {static_cast<int>(canvas.x), static_cast<int>(canvas.y)};
        layout_ = Letterbox::Fit(canvas, window_);
    }
    bool ResizeWindow(int width, int height) override {
        window_ = {width, height};
        layout_ = Letterbox::Fit(layout_.canvas, window_);
        return true;
    }

    int FramesRendered() const { return frames_; }
    int PicturesUploaded() const { return pictures_; }

private:
    PixelSize window_{1080, 1920};
    Letterbox layout_ = Letterbox::Fit(Letterbox::kCanvas, window_);
    int frames_ = 0;
    int pictures_ = 0;
};

}  // namespace platform
