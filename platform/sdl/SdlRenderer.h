#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/media/Letterbox.h"
#include "platform/scene/Renderer.h"
#include "platform/system/WindowPlace.h"
#include "platform/widgets/Sprite.h"
#include "platform/widgets/TextRasteriser.h"

namespace platform {

struct SdlRendererOptions {
    // Window size in screen points; zero sizes it to 90% of the display's usable height.
    PixelSize window{};
    bool vsync = true;
    // An SDL render driver ("opengl", "opengles2", "software"). Empty lets SDL choose, except
    // where the display's only OpenGL is drawn by the processor (Mesa's llvmpipe, say): SDL's
    // own software renderer then draws the window, for a fraction of the processor time,
    // threads and memory. "software" always draws straight to the window, never through
    // OpenGL.
    std::string driver{};
    // Frames per second held by WaitForNextFrame; 0 for no cap.
    int frameRateTarget = 60;
    // The desktop's name for the program (its desktop entry's), given to the window as its
    // X11 class and Wayland app id unless SDL_VIDEO_X11_WMCLASS or SDL_VIDEO_WAYLAND_WMCLASS
    // say otherwise; empty leaves SDL's own (the program's file name).
    std::string appId{};
    // The window's icon (straight alpha); empty leaves the window manager's default.
    Pixmap icon{};
    // Where the window last stood, fitted to the screens there are now; `window` is then
    // not used.
    std::optional<WindowPlace> place{};
    // What draws the texts (not owned, outliving the window); null: the window's own SDL_ttf.
    TextRasteriser* text = nullptr;
};

// The window: an SDL2 window titled "Plinkora" showing the 1080 x 1920 canvas letterboxed
// at one uniform scale, drawn from one texture atlas with SDL's render batching on. It is
// never smaller than kMinimumSize, a limit the window manager is told too. Unless
// SDL_VIDEODRIVER names drivers, SDL picks only among those that show a window: its
// offscreen, dummy and evdev drivers would run the game where nobody sees it. The screensaver may
// start while the game runs, except while AllowScreenSaver(false) holds it off.
//
// Pacing: Render presents the frame (which waits for the display's refresh when vsync is
// on); the loop then calls WaitForNextFrame, which sleeps just long enough to hold the
// frame-rate target when vsync is off or the display is faster than the target. After a
// frame that changed nothing it waits at least 1/60 s, after one in which only decorations
// moved 1/20 s, either wait ended by any input; while the window is hidden it waits on the
// window's events for up to a quarter of a second, so an idle game costs next to nothing.
class SdlRenderer final : public Renderer {
public:
    struct TextStats {
        int cached = 0;      // strings held as textures
        int hits = 0;        // draws served from a texture
        int rasterised = 0;  // strings rasterised
        int evicted = 0;     // least recently used strings let go
    };

    static constexpr PixelSize kMinimumSize{270, 480};

    // The window and its renderer; null, with a log line naming SDL's reason, when either
    // cannot be made (the caller falls back to the null renderer).
    static std::unique_ptr<SdlRenderer> Open(const SdlRendererOptions& options = {});
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Packs the book into one atlas texture. False, with a log line, when it cannot; every
    // sprite is then drawn as a plain rectangle of its colour.
    bool Upload(const PictureBook& book) override;
    // Packs the book into an atlas off the main thread, then fills its texture a band of
    // rows per slice while the current atlas keeps being drawn.
    void Prepare(const PictureBook& book) override;
    bool UploadSlice(const PictureBook& book) override;
    // Clears the window, draws the items in order over the whole window and presents;
    // nothing while the window is minimised or hidden, or when the items, the window's
    // size and the bars' colour are those already on screen.
    void Render(const DrawList& items) override;
    // The window's picture was lost (exposed): the next Render draws again.
    void Invalidate();
    int presentedFrames() const;
    // Of those, the frames drawn again only where they differed from the one before (with
    // SDL's software renderer, whose window keeps its pixels between frames).
    int partlyDrawnFrames() const;
    // Draws the last frame again, reads it back and writes the whole window as PNG.
    bool SaveScreenshot(const std::string& path) override;
    Vec2 WindowToCanvas(Vec2 pixels) const override;
    Vec2 WindowExtent() const override;
    float PixelScale() const override;
    void SetCanvas(Vec2 canvas) override;
    bool ResizeWindow(int width, int height) override;

    // Screen points, as SDL reports the mouse, to canvas units; they differ from pixels
    // only on high-density displays.
    Vec2 PointsToCanvas(Vec2 points) const;
    // Re-reads the output size after the window changed.
    void RefreshLayout();
    const Letterbox& layout() const;
    PixelSize OutputSize() const;

    // Desktop fullscreen on and off (F11).
    void ToggleFullscreen();
    bool IsFullscreen() const;
    // Where the window stands, to be remembered: the size and position it had when last
    // neither fullscreen nor maximised, and whether it is either now.
    WindowPlace Place() const;

    // Lets the screensaver start, or holds it off (a log line at each change). Nothing
    // when SDL_VIDEO_ALLOW_SCREENSAVER is set: the player's choice stands.
    void AllowScreenSaver(bool allowed);

    void SetFrameRateTarget(int framesPerSecond);
    void WaitForNextFrame();
    // Colour of the bars beside the canvas.
    void SetClearColor(Color color);

    std::string DriverName() const;
    TextStats textStats() const;

private:
    struct Impl;
    explicit SdlRenderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
