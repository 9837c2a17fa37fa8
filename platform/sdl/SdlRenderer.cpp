#include "platform/sdl/SdlRenderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <thread>
#include <vector>

#include "platform/files/TargetFile.h"
#include "platform/media/DirtyRegion.h"
#include "platform/media/FrameDiff.h"
#include "platform/media/FramePacer.h"
#include "platform/media/TextureAtlas.h"
#include "platform/png/PngCodec.h"
#include "platform/sdl/OpenGlProbe.h"
#include "platform/sdl/SdlHandles.h"
#include "platform/sdl/SdlSubsystem.h"
#include "platform/sdl/TextCache.h"
#include "platform/sdl/TtfText.h"
#include "platform/system/Log.h"
#include "platform/widgets/Sprite.h"
#include "platform/widgets/TextLayout.h"

namespace platform {
namespace {

constexpr std::size_t kTextCacheCapacity = 256;
constexpr int kMaxAtlasSide = 4096;
constexpr float kWindowFraction = 0.9f;
// While nothing on screen changes, frames come at most this often.
constexpr double kIdlePeriod = 1.0 / 60.0;
// While only decorations move, this often: the player drives nothing, and a drifting cloud
// or a twinkle needs no more. Input ends the wait at once.
constexpr double kDecorationPeriod = 1.0 / 20.0;
// A hidden window draws nothing and sleeps on its events, waking this often (milliseconds)
// so the game still takes in a deal a worker has finished.
constexpr int kHiddenWakeMs = 250;
// How long a window put at a remembered place waits for the window manager's frame.
constexpr Uint64 kSettleMs = 1000;
// How long the window waits to learn whether the display's OpenGL is a software one.
constexpr std::chrono::milliseconds kProbeTimeout{3000};

Uint8 Channel(float v) {
    if (!(v > 0)) return 0;
    return static_cast<Uint8>(std::lround(std::min(v, 1.0f) * 255));
}

bool Finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// The pixels a rectangle turned by degrees about pivot may touch: its corners' box, with a
// pixel's margin for the rounding and the filtering at its edges.
PixelRect TurnedBox(float left, float top, float right, float bottom, float degrees, Vec2 pivot) {
    constexpr float kMargin = 2.0f;
    float x0 = left;
    float y0 = top;
    float x1 = right;
    float y1 = bottom;
    if (degrees != 0.0f) {
        const float rad = degrees * std::numbers::pi_v<float> / 180.0f;
        const float cs = std::cos(rad);
        const float sn = std::sin(rad);
        x0 = y0 = std::numeric_limits<float>::max();
        x1 = y1 = std::numeric_limits<float>::lowest();
        for (const Vec2 corner :
             {Vec2{left, top}, Vec2{right, top}, Vec2{right, bottom}, Vec2{left, bottom}}) {
            const float dx = corner.x - pivot.x;
            const float dy = corner.y - pivot.y;
            const float x = pivot.x + dx * cs + dy * sn;
            const float y = pivot.y - dx * sn + dy * cs;
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
        }
    }
    static constexpr float kFar = 1 << 24;
    auto cut = [](float v) { return static_cast<int>(std::clamp(v, -kFar, kFar)); };
    return {cut(std::floor(x0 - kMargin)), cut(std::floor(y0 - kMargin)),
            cut(std::ceil(x1 + kMargin)), cut(std::ceil(y1 + kMargin))};
}

std::string SdlError(const char* what) {
    return std::string(what) + ": " + SDL_GetError();
}

// SDL's video drivers that show a window, in SDL's order of preference: not offscreen,
// dummy, nor evdev (the dummy driver reading the console's input devices).
std::string VisibleDrivers() {
    std::string list;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const std::string name = SDL_GetVideoDriver(i);
        if (name == "offscreen" || name == "dummy" || name == "evdev") continue;
        list += (list.empty() ? "" : ",") + name;
    }
    return list;
}

// The hints read when SDL's video starts: who the program is, which drivers may show it,
// and a screensaver that may start (AllowScreenSaver holds it off).
void DescribeProgram(const SdlRendererOptions& options) {
    SDL_SetHint(SDL_HINT_APP_NAME, "Plinkora");
    if (!options.appId.empty()) {
        SDL_setenv("SDL_VIDEO_X11_WMCLASS", options.appId.c_str(), 0);
        SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", options.appId.c_str(), 0);
    }
    if (!SDL_GetHint(SDL_HINT_VIDEODRIVER)) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, VisibleDrivers().c_str());
    }
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
}

std::vector<WindowPlace::Area> UsableScreens() {
    std::vector<WindowPlace::Area> screens;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect r{};
        if (SDL_GetDisplayUsableBounds(i, &r) == 0) screens.push_back({r.x, r.y, r.w, r.h});
    }
    return screens;
}

void SetIcon(SDL_Window* window, const Pixmap& icon) {
    // SDL copies the pixels; the surface only lends them.
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(icon.pixels.data()), icon.width, icon.height, 32, icon.width * 4,
        SDL_PIXELFORMAT_RGBA8888));
    if (!surface) {
        Log::Warning(SdlError("the window's icon could not be made"));
        return;
    }
    SDL_SetWindowIcon(window, surface.get());
}

}  // namespace

struct SdlRenderer::Impl {
    SdlSubsystem video{SDL_INIT_VIDEO};
    WindowPtr window;
    RendererPtr renderer;
    TexturePtr atlasTexture;
    // The window's own fonts when it was given none; the cache's textures go first.
    std::unique_ptr<TextRasteriser> ownText;
    std::unique_ptr<TextCache> text;
    std::optional<TextureAtlas> atlas;
    AtlasRect white{0, 0, TextureAtlas::kWhiteSide, TextureAtlas::kWhiteSide};

    Letterbox layout;
    PixelSize output;
    // The window's place when last neither fullscreen nor maximised.
    WindowPlace::Area normal;
    // A remembered place still to be taken once the window manager has framed the window,
    // until settleBy (SDL ticks).
    std::optional<WindowPlace::Area> settle;
    Uint64 settleBy = 0;
    bool wasNormal = true;
    bool manageScreenSaver = true;
    Vec2 canvas = Letterbox::kCanvas;
    Color clear = Color::Black();
    FramePacer pacer;

    // The last frame, kept with its own copy of the texts, so a screenshot can draw it again.
    DrawList lastItems;
    std::string lastText;
    std::vector<std::size_t> lastOffsets;
    bool haveFrame = false;
    // What the window shows was drawn from lastItems at this size; false once anything
    // else may have touched it (exposed, resized, hidden, new pictures or bar colour).
    bool shown = false;
    PixelSize shownOutput;
    bool presentedLast = false;
    // The last frame presented differed from the one before in decorations alone.
    bool looksOnly = false;
    int presented = 0;
    // SDL's software renderer draws straight into the window's pixels, which keep what was
    // drawn: a frame that differs in a few places is drawn again there alone. lastBounds
    // holds the pixels each of lastItems may have touched.
    bool keepsPixels = false;
    std::vector<PixelRect> lastBounds;
    std::vector<PixelRect> bounds;
    int partial = 0;

    // Texture coordinates per atlas pixel.
    float texelW = 1.0f / TextureAtlas::kWhiteSide;
    float texelH = 1.0f / TextureAtlas::kWhiteSide;
    // The sprites waiting to be drawn in one batch; kept between frames so drawing
    // allocates nothing once they have grown.
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    bool geometryFailed = false;

    // The largest atlas side, read once on the main thread so Prepare may run elsewhere.
    int maxAtlasSide = kMaxAtlasSide;
    // A prepared atlas on its way to the screen, and the rows of it already uploaded.
    std::optional<TextureAtlas> staged;
    TexturePtr stagedTexture;
    int stagedRows = 0;

    bool MakeWhiteTexture();
    bool SetAtlas(TextureAtlas built);
    void Install(TextureAtlas built, TexturePtr texture);
    void Refresh();
    void Draw(const DrawList& items);
    bool DrawChanges(const DrawList& items, const FrameDiff& diff);
    void DrawItemAt(const DrawList& items, std::size_t k);
    PixelRect SpriteBounds(const DrawItem& item) const;
    void QueueSprite(const DrawItem& item);
    void FlushSprites();
    PixelRect DrawText(const DrawItem& item);
    void Keep(const DrawList& items);
    bool Hidden() const;
    void TrackPlace();
    void SettlePlace();
};

bool SdlRenderer::Impl::Hidden() const {
    return (SDL_GetWindowFlags(window.get()) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) != 0;
}

void SdlRenderer::Impl::TrackPlace() {
    constexpr Uint32 kNotNormal =
        SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN;
    const bool isNormal = (SDL_GetWindowFlags(window.get()) & kNotNormal) == 0;
    // Back from fullscreen or maximised, the window goes where it last stood, whatever the
    // window manager recalls of a window that opened so.
    if (isNormal && !wasNormal) {
        settle = normal;
        settleBy = SDL_GetTicks64() + kSettleMs;
    }
    wasNormal = isNormal;
    if (!isNormal || settle) return;
    SDL_GetWindowPosition(window.get(), &normal.x, &normal.y);
    SDL_GetWindowSize(window.get(), &normal.width, &normal.height);
}

void SdlRenderer::Impl::SettlePlace() {
    if (!settle) return;
    // A window manager puts its frame where the window was asked to be, so the window
    // itself lands lower by the title bar; once SDL knows the frame, it moves the window.
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    const bool framed = SDL_GetWindowBordersSize(window.get(), &top, &left, &bottom, &right) == 0 &&
                        (top > 0 || left > 0);
    if (!framed && SDL_GetTicks64() < settleBy) return;
    if (framed) {
        // Frame and all on the screen, the title bar where the player can take hold of it.
        SDL_Rect usable{};
        const int display = SDL_GetWindowDisplayIndex(window.get());
        if (display >= 0 && SDL_GetDisplayUsableBounds(display, &usable) == 0) {
            const WindowPlace::Area inside{usable.x + left, usable.y + top, usable.w - left - right,
                                           usable.h - top - bottom};
            const WindowPlace::Area fitted =
                WindowPlace{*settle}.Fit({inside}, kMinimumSize.width, kMinimumSize.height).normal;
            if (fitted.width != settle->width || fitted.height != settle->height) {
                SDL_SetWindowSize(window.get(), fitted.width, fitted.height);
            }
            settle = fitted;
        }
        SDL_SetWindowPosition(window.get(), settle->x, settle->y);
    }
    settle.reset();
}

bool SdlRenderer::Impl::MakeWhiteTexture() {
    const int side = TextureAtlas::kWhiteSide;
    atlasTexture.reset(SDL_CreateTexture(renderer.get(), SDL_PIXELFORMAT_RGBA8888,
                                         SDL_TEXTUREACCESS_STATIC, side, side));
    if (!atlasTexture) {
        Log::Error(SdlError("the plain-rectangle texture could not be made"));
        return false;
    }
    std::vector<Uint32> pixels(static_cast<std::size_t>(side) * side, 0xFFFFFFFFu);
    if (SDL_UpdateTexture(atlasTexture.get(), nullptr, pixels.data(), side * 4) != 0) {
        Log::Error(SdlError("the plain-rectangle texture could not be filled"));
        return false;
    }
    SDL_SetTextureBlendMode(atlasTexture.get(), SDL_BLENDMODE_BLEND);
    white = {0, 0, side, side};
    texelW = texelH = 1.0f / side;
    atlas.reset();
    return true;
}

bool SdlRenderer::Impl::SetAtlas(TextureAtlas built) {
    const Pixmap& px = built.pixels();
    TexturePtr texture(SDL_CreateTexture(renderer.get(), SDL_PIXELFORMAT_RGBA8888,
                                         SDL_TEXTUREACCESS_STATIC, px.width, px.height));
    if (!texture) {
        Log::Error(SdlError("the picture atlas texture could not be made"));
        return false;
    }
    if (SDL_UpdateTexture(texture.get(), nullptr, px.pixels.data(), px.width * 4) != 0) {
        Log::Error(SdlError("the picture atlas could not be uploaded"));
        return false;
    }
    Install(std::move(built), std::move(texture));
    return true;
}

void SdlRenderer::Impl::Install(TextureAtlas built, TexturePtr texture) {
    const Pixmap& px = built.pixels();
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    Log::Info("picture atlas: " + std::to_string(px.width) + " x " + std::to_string(px.height));
    texelW = 1.0f / px.width;
    texelH = 1.0f / px.height;
    built.ReleasePixels();
    shown = false;
    atlasTexture = std::move(texture);
    white = built.WhiteRegion();
    atlas = std::move(built);
}

void SdlRenderer::Impl::Refresh() {
    int w = 0;
    int h = 0;
    if (SDL_GetRendererOutputSize(renderer.get(), &w, &h) != 0) {
        Log::Warning(SdlError("the window's size could not be read"));
        return;
    }
    output = {w, h};
    layout = Letterbox::Fit(canvas, output);
    TrackPlace();
}

PixelRect SdlRenderer::Impl::SpriteBounds(const DrawItem& item) const {
    if (!Finite(item.center) || !Finite(item.size) || !std::isfinite(item.rotation)) return {};
    const Vec2 centre = layout.CanvasToWindow(item.center);
    const float hw = std::fabs(item.size.x) * layout.scale * 0.5f;
    const float hh = std::fabs(item.size.y) * layout.scale * 0.5f;
    return TurnedBox(centre.x - hw, centre.y - hh, centre.x + hw, centre.y + hh, item.rotation,
                     centre);
}

void SdlRenderer::Impl::QueueSprite(const DrawItem& item) {
    const Color& c = item.color;
    const float fill = std::min(item.fill, 1.0f);
    if (!(c.a > 0) || !(fill > 0) || !Finite(item.center) || !Finite(item.size)) return;
    const float hw = std::fabs(item.size.x) * layout.scale * 0.5f;
    const float hh = std::fabs(item.size.y) * layout.scale * 0.5f;
    if (!(hw > 0) || !(hh > 0) || !std::isfinite(item.rotation)) return;

    const AtlasRect region = atlas ? atlas->Region(item.sprite) : white;
    const float u0 = region.x * texelW;
    const float v0 = region.y * texelH;
    const float u1 = (region.x + region.w * fill) * texelW;
    const float v1 = (region.y + region.h) * texelH;

    // Corners in the item's own frame (pixels, y down); fill keeps the left part, and a
    // negative size mirrors the item about its centre.
    const float left = -hw;
    const float right = -hw + 2 * hw * fill;
    const float sx = item.size.x < 0 ? -1.0f : 1.0f;
    const float sy = item.size.y < 0 ? -1.0f : 1.0f;
    // Counter-clockwise on screen, with y pointing down.
    const float rad = item.rotation * std::numbers::pi_v<float> / 180.0f;
    const float cs = std::cos(rad);
    const float sn = std::sin(rad);
    const Vec2 centre = layout.CanvasToWindow(item.center);
    const SDL_Color tint{Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
    auto corner = [&](float x, float y, float u, float v) {
        x *= sx;
        y *= sy;
        return SDL_Vertex{{centre.x + x * cs + y * sn, centre.y - x * sn + y * cs}, tint, {u, v}};
    };
    const int base = static_cast<int>(vertices.size());
    vertices.push_back(corner(left, -hh, u0, v0));
    vertices.push_back(corner(right, -hh, u1, v0));
    vertices.push_back(corner(right, hh, u1, v1));
    vertices.push_back(corner(left, hh, u0, v1));
    for (int k : {0, 1, 2, 0, 2, 3})
        indices.push_back(base + k);
}

void SdlRenderer::Impl::FlushSprites() {
    if (vertices.empty()) return;
    if (SDL_RenderGeometry(renderer.get(), atlasTexture.get(), vertices.data(),
                           static_cast<int>(vertices.size()), indices.data(),
                           static_cast<int>(indices.size())) != 0 &&
        !geometryFailed) {
        geometryFailed = true;
        Log::Error(SdlError("sprites could not be drawn"));
    }
    vertices.clear();
    indices.clear();
}

PixelRect SdlRenderer::Impl::DrawText(const DrawItem& item) {
    const Color& c = item.color;
    if (!(c.a > 0) || item.text.empty() || !Finite(item.center) || !Finite(item.size)) return {};
    const int px = TextLayout::PixelSize(item.fontSize, layout.scale);
    if (px <= 0 || px > TextCache::kMaxPixelSize) return {};
    const TextCache::Texture* t = text->Get(item.text, px, item.bold, item.align);
    if (!t) return {};

    const Vec2 centre = layout.CanvasToWindow(item.center);
    const float boxW = std::fabs(item.size.x) * layout.scale;
    float left = centre.x - t->width * 0.5f;
    if (item.align == TextAlign::Left) left = centre.x - boxW * 0.5f;
    if (item.align == TextAlign::Right) left = centre.x + boxW * 0.5f - t->width;
    // Whole pixels keep the glyphs as sharp as they were rasterised.
    const SDL_FRect dst{std::round(left), std::round(centre.y - t->height * 0.5f),
                        static_cast<float>(t->width), static_cast<float>(t->height)};

    SDL_SetTextureColorMod(t->texture, Channel(c.r), Channel(c.g), Channel(c.b));
    SDL_SetTextureAlphaMod(t->texture, Channel(c.a));
    const PixelRect touched =
        TurnedBox(dst.x, dst.y, dst.x + dst.w, dst.y + dst.h, item.rotation, centre);
    if (item.rotation == 0) {
        SDL_RenderCopyF(renderer.get(), t->texture, nullptr, &dst);
        return touched;
    }
    const SDL_FPoint pivot{centre.x - dst.x, centre.y - dst.y};
    SDL_RenderCopyExF(renderer.get(), t->texture, nullptr, &dst, -item.rotation, &pivot,
                      SDL_FLIP_NONE);
    return touched;
}

// Runs of sprites go to the GPU as one batch of triangles; text, drawn from textures of its
// own, ends a run.
void SdlRenderer::Impl::DrawItemAt(const DrawList& items, std::size_t k) {
    const DrawItem& item = items[k];
    if (item.kind == DrawItem::Kind::Text) {
        FlushSprites();
        bounds[k] = DrawText(item);
    } else {
        bounds[k] = SpriteBounds(item);
        QueueSprite(item);
    }
}

void SdlRenderer::Impl::Draw(const DrawList& items) {
    SDL_SetRenderDrawColor(renderer.get(), Channel(clear.r), Channel(clear.g), Channel(clear.b),
                           255);
    SDL_RenderClear(renderer.get());
    bounds.assign(items.size(), PixelRect{});
    for (std::size_t k = 0; k < items.size(); ++k)
        DrawItemAt(items, k);
    FlushSprites();
}

// Draws again only where the items differ from those the window keeps, or says false when
// that would not pay: a text that is new (its pixels are known once it is drawn) or
// changes over most of the window.
bool SdlRenderer::Impl::DrawChanges(const DrawList& items, const FrameDiff& diff) {
    DirtyRegion region(output);
    for (const std::size_t k : diff.gone())
        region.Add(lastBounds[k]);
    bounds.assign(items.size(), PixelRect{});
    for (std::size_t k = 0; k < items.size(); ++k) {
        const std::size_t was = diff.source()[k];
        if (was != FrameDiff::kNone) {
            bounds[k] = lastBounds[was];
        } else if (items[k].kind == DrawItem::Kind::Text) {
            return false;
        } else {
            bounds[k] = SpriteBounds(items[k]);
            region.Add(bounds[k]);
        }
    }
    if (region.MostOfTheWindow()) return false;
    SDL_SetRenderDrawBlendMode(renderer.get(), SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer.get(), Channel(clear.r), Channel(clear.g), Channel(clear.b),
                           255);
    for (const PixelRect& part : region.parts()) {
        const SDL_Rect clip{part.x0, part.y0, part.x1 - part.x0, part.y1 - part.y0};
        SDL_RenderSetClipRect(renderer.get(), &clip);
        SDL_RenderFillRect(renderer.get(), &clip);
        for (std::size_t k = 0; k < items.size(); ++k) {
            // Drawing an item again also tells its pixels, the same as before.
            if (bounds[k].Overlaps(part)) DrawItemAt(items, k);
        }
        FlushSprites();
    }
    SDL_RenderSetClipRect(renderer.get(), nullptr);
    return true;
}

void SdlRenderer::Impl::Keep(const DrawList& items) {
    lastItems.assign(items.begin(), items.end());
    lastBounds.swap(bounds);
    lastText.clear();
    lastOffsets.clear();
    for (const DrawItem& item : items) {
        lastOffsets.push_back(lastText.size());
        lastText.append(item.text);
    }
    for (std::size_t i = 0; i < lastItems.size(); ++i) {
        lastItems[i].text = std::string_view(lastText).substr(lastOffsets[i], items[i].text.size());
    }
    haveFrame = true;
}

SdlRenderer::SdlRenderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SdlRenderer::~SdlRenderer() = default;

std::unique_ptr<SdlRenderer> SdlRenderer::Open(const SdlRendererOptions& options) {
    // Batching is only on by default when SDL picks the driver itself; ask for it always.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (!options.driver.empty()) SDL_SetHint(SDL_HINT_RENDER_DRIVER, options.driver.c_str());
    const bool manageScreenSaver = !SDL_getenv("SDL_VIDEO_ALLOW_SCREENSAVER");
    DescribeProgram(options);
    // Asked before SDL starts here, answered while the window opens.
    std::optional<OpenGlProbe> probe;
    if (options.driver.empty()) probe.emplace();

    auto impl = std::make_unique<Impl>();
    if (!impl->video.ok()) {
        Log::Error("the window cannot open, SDL video did not start: " + impl->video.error());
        return nullptr;
    }
    impl->manageScreenSaver = manageScreenSaver;

    WindowPlace::Area at{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.window.width,
                         options.window.height};
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.place) {
        const WindowPlace fitted =
            options.place->Fit(UsableScreens(), kMinimumSize.width, kMinimumSize.height);
        at = fitted.normal;
        if (fitted.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        if (fitted.maximized) flags |= SDL_WINDOW_MAXIMIZED;
    } else if (at.width <= 0 || at.height <= 0) {
        SDL_Rect usable{};
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
            const PixelSize size =
                Letterbox::FitWindow(Letterbox::kCanvas, {usable.w, usable.h}, kWindowFraction);
            at.width = size.width;
            at.height = size.height;
        } else {
            Log::Warning(SdlError("the display's size could not be read"));
            at.width = 540;
            at.height = 960;
        }
    }
    impl->window.reset(SDL_CreateWindow("Plinkora", at.x, at.y, at.width, at.height, flags));
    if (!impl->window) {
        Log::Error(SdlError("the window could not be opened"));
        return nullptr;
    }
    impl->normal = at;
    impl->wasNormal = (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED)) == 0;
    const PixelSize size{at.width, at.height};

    std::string driver = options.driver;
    if (probe) {
        const std::optional<std::string> gl = probe->Answer(kProbeTimeout);
        if (gl && OpenGlProbe::IsSoftware(*gl)) {
            Log::Info("the display's OpenGL is drawn by the processor (" + *gl +
                      "): SDL's software renderer draws the window");
            driver = "software";
        }
    }
    // SDL would otherwise show a software renderer's frames through an OpenGL texture.
    if (driver == "software") SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!driver.empty()) SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver.c_str());

    const Uint32 vsync = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    for (Uint32 flags : {vsync, Uint32{0}, Uint32{SDL_RENDERER_SOFTWARE}}) {
        impl->renderer.reset(SDL_CreateRenderer(impl->window.get(), -1, flags));
        if (impl->renderer) break;
        Log::Warning(SdlError("a renderer could not be made, trying another"));
    }
    if (!impl->renderer) {
        Log::Error(SdlError("no renderer for the window"));
        return nullptr;
    }
    // Only now: making the renderer may make the window anew (for OpenGL), which forgets
    // its minimum size and its icon.
    SDL_SetWindowMinimumSize(impl->window.get(), kMinimumSize.width, kMinimumSize.height);
    if (!options.icon.pixels.empty()) SetIcon(impl->window.get(), options.icon);
    if (options.place && (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED)) == 0) {
        impl->settle = at;
        impl->settleBy = SDL_GetTicks64() + kSettleMs;
    }
    if (SDL_RendererInfo info{};
        SDL_GetRendererInfo(impl->renderer.get(), &info) == 0 && info.max_texture_width > 0) {
        impl->maxAtlasSide =
            std::min({kMaxAtlasSide, info.max_texture_width, info.max_texture_height});
    }
    if (!impl->MakeWhiteTexture()) return nullptr;
    if (SDL_RendererInfo info{}; SDL_GetRendererInfo(impl->renderer.get(), &info) == 0) {
        impl->keepsPixels = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }
    TextRasteriser* fonts = options.text;
    if (!fonts) {
        impl->ownText = std::make_unique<TtfText>();
        fonts = impl->ownText.get();
    }
    impl->text = std::make_unique<TextCache>(impl->renderer.get(), kTextCacheCapacity, *fonts);
    impl->pacer.SetTarget(options.frameRateTarget);
    impl->Refresh();

    std::unique_ptr<SdlRenderer> r(new SdlRenderer(std::move(impl)));
    Log::Info("window " + std::to_string(size.width) + " x " + std::to_string(size.height) + ", " +
              std::to_string(r->OutputSize().width) + " x " +
              std::to_string(r->OutputSize().height) + " pixels, renderer " + r->DriverName());
    return r;
}

bool SdlRenderer::Upload(const PictureBook& book) {
    impl_->shown = false;
    std::optional<TextureAtlas> built = TextureAtlas::Build(book, impl_->maxAtlasSide);
    if (built && impl_->SetAtlas(std::move(*built))) return true;
    Log::Error("pictures are drawn as plain rectangles");
    impl_->MakeWhiteTexture();
    return false;
}

void SdlRenderer::Prepare(const PictureBook& book) {
    impl_->staged = TextureAtlas::Build(book, impl_->maxAtlasSide);
}

bool SdlRenderer::UploadSlice(const PictureBook& book) {
    // A band this tall of a 2048-wide atlas is about 2 MB, a few milliseconds to copy.
    constexpr int kRowsPerSlice = 256;
    Impl& m = *impl_;
    if (!m.staged) {
        Upload(book);
        return true;
    }
    const Pixmap& px = m.staged->pixels();
    if (!m.stagedTexture) {
        m.stagedTexture.reset(SDL_CreateTexture(m.renderer.get(), SDL_PIXELFORMAT_RGBA8888,
                                                SDL_TEXTUREACCESS_STATIC, px.width, px.height));
        m.stagedRows = 0;
        if (!m.stagedTexture) {
            Log::Error(SdlError("the picture atlas texture could not be made"));
            m.staged.reset();
            Upload(book);
            return true;
        }
        return false;
    }
    const int rows = std::min(kRowsPerSlice, px.height - m.stagedRows);
    const SDL_Rect band{0, m.stagedRows, px.width, rows};
    const std::uint32_t* first =
        px.pixels.data() + static_cast<std::size_t>(m.stagedRows) * px.width;
    if (SDL_UpdateTexture(m.stagedTexture.get(), &band, first, px.width * 4) != 0) {
        Log::Error(SdlError("the picture atlas could not be uploaded"));
        m.stagedTexture.reset();
        m.staged.reset();
        Upload(book);
        return true;
    }
    m.stagedRows += rows;
    if (m.stagedRows < px.height) return false;
    TextureAtlas built = std::move(*m.staged);
    m.staged.reset();
    m.Install(std::move(built), std::move(m.stagedTexture));
    return true;
}

void SdlRenderer::Render(const DrawList& items) {
    Impl& m = *impl_;
    m.presentedLast = false;
    m.looksOnly = false;
    if (m.Hidden()) {
        m.shown = false;
        return;
    }
    m.SettlePlace();
    m.Refresh();
    bool drawn = false;
    if (m.shown && m.output == m.shownOutput) {
        const FrameDiff diff(m.lastItems, items);
        if (diff.same()) return;
        m.looksOnly = diff.looksOnly();
        drawn = m.keepsPixels && m.DrawChanges(items, diff);
        if (drawn) ++m.partial;
    }
    if (!drawn) m.Draw(items);
    m.Keep(items);
    SDL_RenderPresent(m.renderer.get());
    m.shown = true;
    m.shownOutput = m.output;
    m.presentedLast = true;
    ++m.presented;
}

void SdlRenderer::Invalidate() {
    impl_->shown = false;
}

int SdlRenderer::presentedFrames() const {
    return impl_->presented;
}

int SdlRenderer::partlyDrawnFrames() const {
    return impl_->partial;
}

bool SdlRenderer::SaveScreenshot(const std::string& path) {
    Impl& m = *impl_;
    if (!m.haveFrame) {
        Log::Error("no frame has been rendered yet: " + path + " was not written");
        return false;
    }
    m.Draw(m.lastItems);
    // Read back as 0xRRGGBBAA pixels, the painter's own form, and written through the one
    // writer of user-named files.
    Pixmap shot(m.output.width, m.output.height);
    if (SDL_RenderReadPixels(m.renderer.get(), nullptr, SDL_PIXELFORMAT_RGBA8888,
                             shot.pixels.data(), m.output.width * 4) != 0) {
        Log::Error(SdlError("the frame could not be read back"));
        return false;
    }
    std::string error;
    const std::optional<std::string> png = PngCodec().Encode(shot, error);
    if (!png || !TargetFile::Replace(path, *png, error)) {
        Log::Error("the screenshot is not written: " + error);
        return false;
    }
    Log::Info("screenshot written to " + path);
    return true;
}

Vec2 SdlRenderer::WindowToCanvas(Vec2 pixels) const {
    return impl_->layout.WindowToCanvas(pixels);
}

float SdlRenderer::PixelScale() const {
    return impl_->layout.scale;
}

Vec2 SdlRenderer::WindowExtent() const {
    return impl_->layout.WindowExtent(impl_->output);
}

Vec2 SdlRenderer::PointsToCanvas(Vec2 points) const {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(impl_->window.get(), &w, &h);
    const PixelSize out = impl_->output;
    const float sx = w > 0 ? static_cast<float>(out.width) / w : 1.0f;
    const float sy = h > 0 ? static_cast<float>(out.height) / h : 1.0f;
    return WindowToCanvas({points.x * sx, points.y * sy});
}

void SdlRenderer::RefreshLayout() {
    impl_->Refresh();
}
void SdlRenderer::SetCanvas(Vec2 canvas) {
    impl_->canvas = canvas;
    impl_->Refresh();
    impl_->shown = false;
}

bool SdlRenderer::ResizeWindow(int width, int height) {
    SDL_SetWindowSize(impl_->window.get(), width, height);
    impl_->Refresh();
    impl_->shown = false;
    return true;
}

const Letterbox& SdlRenderer::layout() const {
    return impl_->layout;
}
PixelSize SdlRenderer::OutputSize() const {
    return impl_->output;
}

void SdlRenderer::ToggleFullscreen() {
    const bool on = IsFullscreen();
    if (SDL_SetWindowFullscreen(impl_->window.get(), on ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        Log::Warning(SdlError("fullscreen could not be switched"));
        return;
    }
    impl_->Refresh();
}

bool SdlRenderer::IsFullscreen() const {
    return (SDL_GetWindowFlags(impl_->window.get()) & SDL_WINDOW_FULLSCREEN) != 0;
}

WindowPlace SdlRenderer::Place() const {
    // A move or resize the frames have not polled yet (the game told to stop just after).
    SDL_PumpEvents();
    impl_->TrackPlace();
    const Uint32 flags = SDL_GetWindowFlags(impl_->window.get());
    return {impl_->normal, (flags & SDL_WINDOW_FULLSCREEN) != 0,
            (flags & SDL_WINDOW_MAXIMIZED) != 0};
}

void SdlRenderer::AllowScreenSaver(bool allowed) {
    if (!impl_->manageScreenSaver || allowed == (SDL_IsScreenSaverEnabled() == SDL_TRUE)) return;
    if (allowed) {
        SDL_EnableScreenSaver();
        Log::Info("the screensaver may start");
    } else {
        SDL_DisableScreenSaver();
        Log::Info("the screensaver is held off while the player watches");
    }
}

void SdlRenderer::SetFrameRateTarget(int framesPerSecond) {
    impl_->pacer.SetTarget(framesPerSecond);
}

void SdlRenderer::WaitForNextFrame() {
    Impl& m = *impl_;
    if (m.Hidden()) {
        SDL_WaitEventTimeout(nullptr, kHiddenWakeMs);
        return;
    }
    const double now = static_cast<double>(SDL_GetPerformanceCounter()) /
                       static_cast<double>(SDL_GetPerformanceFrequency());
    const double wait = m.pacer.Wait(now);
    if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    // A frame that showed nothing new, or only decorations moving, is followed by a longer
    // wait, which any input ends: the frames a player drives keep the full rate. A longer
    // wait only leaves the pacer behind, which restarts its rhythm.
    const double floor = !m.presentedLast ? kIdlePeriod : m.looksOnly ? kDecorationPeriod : 0.0;
    const int more = static_cast<int>(std::lround((floor - wait) * 1000.0));
    if (more > 0) SDL_WaitEventTimeout(nullptr, more);
}

void SdlRenderer::SetClearColor(Color color) {
    if (!(color == impl_->clear)) impl_->shown = false;
    impl_->clear = color;
}

std::string SdlRenderer::DriverName() const {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(impl_->renderer.get(), &info) != 0 || !info.name) return "unknown";
    return info.name;
}

SdlRenderer::TextStats SdlRenderer::textStats() const {
    const TextCache::Stats& s = impl_->text->stats();
    return {static_cast<int>(impl_->text->size()), s.hits, s.rasterised, s.evicted};
}

}  // namespace platform
