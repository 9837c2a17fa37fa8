#pragma once

#include "platform/Renderer.h"
#include "platform/media/Letterbox.h"

namespace platform {

// The headless renderer: accepts every call and draws nothing. Pointer positions map as
// they would in a 1080 x 1920 window showing the canvas at scale 1.
class NullRenderer final : public Renderer {
public:
    bool Upload(const PictureBook& book) override;
    void Render(const DrawList& items) override;
    // Always false: there is no frame to save without a window.
    bool SaveScreenshot(const std::string& path) override;
    Vec2 WindowToCanvas(Vec2 pixels) const override { return layout_.WindowToCanvas(pixels); }
    Vec2 WindowExtent() const override { return layout_.canvas; }
    float PixelScale() const override { return layout_.scale; }
    void SetCanvas(Vec2 canvas) override {
        layout_ = Letterbox::Fit(canvas, {static_cast<int>(canvas.x), static_cast<int>(canvas.y)});
    }

    int FramesRendered() const { return frames_; }
    int PicturesUploaded() const { return pictures_; }

private:
    Letterbox layout_ = Letterbox::Fit(Letterbox::kCanvas, {1080, 1920});
    int frames_ = 0;
    int pictures_ = 0;
};

}  // namespace platform
