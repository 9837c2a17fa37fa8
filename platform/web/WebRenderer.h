#pragma once

#include <memory>
#include <string>

#include "platform/media/Letterbox.h"
#include "platform/scene/Renderer.h"

namespace platform {

class StbTextRasterizer;
class WebGraphics;

// The page's canvas: the 1080 x 1920 canvas (or the landscape one) letterboxed at one uniform
// scale over the whole canvas element, drawn from one texture atlas in batches of sprites,
// as the desktop's window is drawn: the same sprite geometry, tints, fills and mirroring,
// text at the exact pixel size (never below 16 pixels) from a cache of textures. The element
// is drawn at the device's pixel ratio, so it stays crisp on a phone. Nothing is drawn while
// the page is hidden or when the items, the canvas's size and the bars' colour are those
// already shown; a WebGL context the browser took away and gave back gets its pictures again.
class WebRenderer final : public Renderer {
public:
    struct TextStats {
        int cached = 0;
        int hits = 0;
        int rasterised = 0;
        int evicted = 0;
    };

    WebRenderer(WebGraphics& graphics, StbTextRasterizer& text);
    ~WebRenderer() override;
    WebRenderer(const WebRenderer&) = delete;
    WebRenderer& operator=(const WebRenderer&) = delete;

    bool Upload(const PictureBook& book) override;
    // Packs the book off the main thread; UploadSlice then fills its texture a band of rows
    // a frame while the current atlas keeps being drawn.
    void Prepare(const PictureBook& book) override;
    bool UploadSlice(const PictureBook& book) override;
    void Render(const DrawList& items) override;
    // A held frame needs no draw list.
    bool DrawsItems() const override;
    // Draws the last frame again, reads the canvas back and writes it as PNG.
    bool SaveScreenshot(const std::string& path) override;
    // Canvas pixels (device pixels from the element's top-left) to canvas units.
    Vec2 WindowToCanvas(Vec2 pixels) const override;
    Vec2 WindowExtent() const override;
    void SetCanvas(Vec2 canvas) override;

    // Re-reads the element's size (the browser window changed, or the phone turned).
    void RefreshLayout();
    const Letterbox& layout() const;
    PixelSize OutputSize() const;
    // Colour of the bars beside the canvas.
    void SetClearColor(Color color);
    // While held, frames are not drawn, as while the page is hidden: a run that drives many
    // frames per animation frame shows only its last.
    void HoldFrames(bool hold);
    // The next Render draws again, whatever it draws.
    void Invalidate();
    int presentedFrames() const;
    TextStats textStats() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
