/*
 * Draws a frame's list of items as textured quads, and skips the drawing when the canvas already
 * shows the same list at the same size. Render measures the canvas, then Draw walks the list:
 * sprites gather in quads and go out in batches from the atlas texture, while texts come from the
 * text cache. The atlas arrives whole through Upload, or through Prepare followed by UploadSlice
 * until that returns true. Whatever changes the picture without changing the list must clear the
 * flag shown, or the next Render leaves the old picture standing.
 */
#include "platform/web/WebRenderer.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <optional>
#include <vector>

#include "platform/media/TextureAtlas.h"
#include "platform/system/Log.h"
#include "platform/web/StbPngCodec.h"
#include "platform/web/StbTextRasterizer.h"
#include "platform/web/WebGraphics.h"
#include "platform/web/WebTextCache.h"
#include "platform/widgets/Sprite.h"

namespace platform {
namespace {

constexpr std::size_t kTextCacheCapacity = 256;
constexpr int kMaxAtlasSide = 4096;
// A band this tall of a 2048-wide atlas is about 2 MB to convert and send up.
constexpr int kRowsPerSlice = 256;

float Unit(float v) {
    // The comparison is false for NaN, so a broken colour channel becomes 0.
    return v > 0 ? std::min(v, 1.0f) : 0.0f;
}

bool Finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

}  // namespace

struct WebRenderer::Impl {
    WebGraphics& graphics;
    WebTextCache text;

    int atlasTexture = 0;
    std::optional<TextureAtlas> atlas;
    // While there is no atlas, every sprite samples this all-white square and so appears as a
    // plain rectangle in its own colour.
    AtlasRect white{0, 0, TextureAtlas::kWhiteSide, TextureAtlas::kWhiteSide};
    float texelW = 1.0f / TextureAtlas::kWhiteSide;
    float texelH = 1.0f / TextureAtlas::kWhiteSide;
    int maxAtlasSide = kMaxAtlasSide;
    // The book last uploaded, to upload again should the browser drop the textures.
    const PictureBook* book = nullptr;

    Letterbox layout;
    PixelSize output;
    Vec2 canvas = Letterbox::kCanvas;
    Color clear = Color::Black();

    DrawList lastItems;
    // The texts of lastItems laid end to end. The items' views point into it, so it must not
    // change without renewing them.
    std::string lastText;
    std::vector<std::size_t> lastOffsets;
    bool haveFrame = false;
    bool shown = false;
    bool held = false;
    PixelSize shownOutput;
    int presented = 0;

    std::vector<Quad> quads;
    std::vector<std::uint8_t> band;

    // An atlas that is built but not yet fully uploaded. Its pixels stay in memory until the last
    // slice is up; stagedRows counts the rows already sent.
    std::optional<TextureAtlas> staged;
    int stagedTexture = 0;
    int stagedRows = 0;

    Impl(WebGraphics& g, StbTextRasterizer& t) : graphics(g), text(g, t, kTextCacheCapacity) {}

    bool MakeWhiteTexture();
    bool FillBand(int texture, const Pixmap& px, int first, int rows);
    bool SetAtlas(TextureAtlas built);
    void Install(TextureAtlas built, int texture);
    void Refresh();
    void Draw(const DrawList& items);
    void QueueSprite(const DrawItem& item);
    void FlushSprites();
    void DrawText(const DrawItem& item);
    void Keep(const DrawList& items);
};

// Makes the texture that stands in for the atlas; with atlas empty, QueueSprite uses the white
// region for each sprite. The new texture is complete before the old one is deleted, so on failure
// the earlier atlas stays in use.
bool WebRenderer::Impl::MakeWhiteTexture() {
    const int side = TextureAtlas::kWhiteSide;
    const int texture = graphics.CreateTexture(side, side);
    const std::vector<std::uint8_t> pixels(static_cast<std::size_t>(side) * side * 4, 255);
    if (!texture || !graphics.FillRows(texture, 0, side, pixels.data())) {
        Log::Error("the plain-rectangle texture could not be made");
        if (texture) graphics.DeleteTexture(texture);
        return false;
    }
    if (atlasTexture) graphics.DeleteTexture(atlasTexture);
    atlasTexture = texture;
    white = {0, 0, side, side};
    texelW = texelH = 1.0f / side;
    atlas.reset();
    return true;
}

// The painter's 0xRRGGBBAA pixels as the RGBA bytes the page takes.
bool WebRenderer::Impl::FillBand(int texture, const Pixmap& px, int first, int rows) {
    const std::size_t count = static_cast<std::size_t>(px.width) * rows;
    band.resize(count * 4);
    const std::uint32_t* from = px.pixels.data() + static_cast<std::size_t>(first) * px.width;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t p = from[i];
        // Shifts give the same byte order on every machine: 0x11223344 becomes 11, 22, 33, 44.
        band[i * 4] = static_cast<std::uint8_t>(p >> 24);
        band[i * 4 + 1] = static_cast<std::uint8_t>(p >> 16);
        band[i * 4 + 2] = static_cast<std::uint8_t>(p >> 8);
        band[i * 4 + 3] = static_cast<std::uint8_t>(p);
    }
    return graphics.FillRows(texture, first, rows, band.data());
}

bool WebRenderer::Impl::SetAtlas(TextureAtlas built) {
    const Pixmap& px = built.pixels();
    const int texture = graphics.CreateTexture(px.width, px.height);
    if (!texture) {
        Log::Error("the picture atlas texture could not be made");
        return false;
    }
    for (int row = 0; row < px.height; row += kRowsPerSlice) {
        if (!FillBand(texture, px, row, std::min(kRowsPerSlice, px.height - row))) {
            Log::Error("the picture atlas could not be uploaded");
            graphics.DeleteTexture(texture);
            return false;
        }
    }
    Install(std::move(built), texture);
    return true;
}

void WebRenderer::Impl::Install(TextureAtlas built, int texture) {
    const Pixmap& px = built.pixels();
    Log::Info("picture atlas: " + std::to_string(px.width) + " x " + std::to_string(px.height));
    // px refers to the pixels that ReleasePixels lets go, so the sizes are read first.
    texelW = 1.0f / px.width;
    texelH = 1.0f / px.height;
    built.ReleasePixels();
    if (atlasTexture) graphics.DeleteTexture(atlasTexture);
    atlasTexture = texture;
    white = built.WhiteRegion();
    atlas = std::move(built);
    shown = false;
}

void WebRenderer::Impl::Refresh() {
    output = graphics.Refresh();
    layout = Letterbox::Fit(canvas, output);
}

void WebRenderer::Impl::QueueSprite(const DrawItem& item) {
    const Color& c = item.color;
    // A NaN fill passes through min and then fails the test below, which is written as "not
    // greater than" for that reason.
    const float fill = std::min(item.fill, 1.0f);
    if (!(c.a > 0) || !(fill > 0) || !Finite(item.center) || !Finite(item.size)) return;
    const float hw = std::fabs(item.size.x) * layout.scale * 0.5f;
    const float hh = std::fabs(item.size.y) * layout.scale * 0.5f;
    if (!(hw > 0) || !(hh > 0) || !std::isfinite(item.rotation)) return;

    const AtlasRect region = atlas ? atlas->Region(item.sprite) : white;
    // Corners in the item's own frame (pixels, y down); fill keeps the left part, and a
    // negative size mirrors the item about its centre. Counter-clockwise on screen.
    const float left = -hw;
    // With hw 40 and fill 0.25 the right edge is -40 + 80 * 0.25 = -20. The texture's right edge
    // moves in by the same share, so the picture is cut and not squeezed.
    const float right = -hw + 2 * hw * fill;
    // The sign is applied after the cut: a mirrored item filled to a quarter still shows the
    // picture's left quarter, now on the right-hand side.
    const float sx = item.size.x < 0 ? -1.0f : 1.0f;
    const float sy = item.size.y < 0 ? -1.0f : 1.0f;
    const float rad = item.rotation * std::numbers::pi_v<float> / 180.0f;
    const float cs = std::cos(rad);
    const float sn = std::sin(rad);
    const Vec2 centre = layout.CanvasToWindow(item.center);
    auto corner = [&](float x, float y) {
        x *= sx;
        y *= sy;
        // With y pointing down this turns counter-clockwise: at 90 degrees the point (10, 0) lands
        // ten pixels above the centre.
        return Vec2{centre.x + x * cs + y * sn, centre.y - x * sn + y * cs};
    };
    const Vec2 p0 = corner(left, -hh);
    const Vec2 p1 = corner(right, -hh);
    const Vec2 p3 = corner(left, hh);
    quads.push_back({p0.x, p0.y, p1.x, p1.y, p3.x, p3.y, region.x * texelW, region.y * texelH,
                     (region.x + region.w * fill) * texelW, (region.y + region.h) * texelH,
                     Unit(c.r), Unit(c.g), Unit(c.b), Unit(c.a)});
}

void WebRenderer::Impl::FlushSprites() {
    if (quads.empty()) return;
    graphics.Draw(atlasTexture, quads.data(), quads.size());
    quads.clear();
}

void WebRenderer::Impl::DrawText(const DrawItem& item) {
    const Color& c = item.color;
    if (!(c.a > 0) || item.text.empty() || !Finite(item.center) || !Finite(item.size)) return;
    // Text scales with the window, but never below a size whose capitals (0.73 em in
    // DejaVu Sans) stand 11 pixels tall, however small the window.
    constexpr float kMinPixels = 16.0f;
    const float scaled = std::fabs(item.fontSize) * layout.scale;
    // The limits apply to the size before it is raised: a scaled size of 6 is drawn at 16, while
    // 0.4, NaN or anything above the cache's maximum is left out.
    if (!(scaled >= 0.5f) || scaled > WebTextCache::kMaxPixelSize) return;
    const float px = std::max(scaled, kMinPixels);
    const WebTextCache::Texture* t =
        text.Get(item.text, static_cast<int>(std::lround(px)), item.bold, item.align);
    if (!t) return;

    const Vec2 centre = layout.CanvasToWindow(item.center);
    const float boxW = std::fabs(item.size.x) * layout.scale;
    // The box only places the text and does not clip it. With the centre at 200, a box 100 wide
    // and a texture 60 wide, left is 170 when centred, 150 when left-aligned and 190 when
    // right-aligned.
    float left = centre.x - t->width * 0.5f;
    if (item.align == TextAlign::Left) left = centre.x - boxW * 0.5f;
    if (item.align == TextAlign::Right) left = centre.x + boxW * 0.5f - t->width;
    // Whole pixels keep the glyphs as sharp as they were rasterised.
    const float x = std::round(left);
    const float y = std::round(centre.y - t->height * 0.5f);
    const float w = static_cast<float>(t->width);
    const float h = static_cast<float>(t->height);
    Vec2 p0{x, y};
    Vec2 p1{x + w, y};
    Vec2 p3{x, y + h};
    if (item.rotation != 0 && std::isfinite(item.rotation)) {
        // About the item's centre, counter-clockwise, as the desktop turns its text.
        const float rad = item.rotation * std::numbers::pi_v<float> / 180.0f;
        const float cs = std::cos(rad);
        const float sn = std::sin(rad);
        auto turn = [&](Vec2 p) {
            const float dx = p.x - centre.x;
            const float dy = p.y - centre.y;
            return Vec2{centre.x + dx * cs + dy * sn, centre.y - dx * sn + dy * cs};
        };
        p0 = turn(p0);
        p1 = turn(p1);
        p3 = turn(p3);
    }
    const Quad quad{p0.x, p0.y, p1.x, p1.y,      p3.x,      p3.y,      0,
                    0,    1,    1,    Unit(c.r), Unit(c.g), Unit(c.b), Unit(c.a)};
    graphics.Draw(t->texture, &quad, 1);
}

// List order is drawing order, later items over earlier ones. Two sprites, a text and a sprite,
// all visible, make three draws; without the flush before the text, the first two sprites would be
// drawn over it.
void WebRenderer::Impl::Draw(const DrawList& items) {
    graphics.Begin(clear);
    // Runs of sprites go up as one batch; text, drawn from textures of its own, ends a run.
    for (const DrawItem& item : items) {
        if (item.kind == DrawItem::Kind::Text) {
            FlushSprites();
            DrawText(item);
        } else {
            QueueSprite(item);
        }
    }
    FlushSprites();
    graphics.End();
}

// Copies the list so that it outlives the caller's texts. It takes two passes because appending
// may move lastText, so the views are set once it has its full length. The list passed in must not
// be lastItems itself, whose texts the clearing would destroy.
void WebRenderer::Impl::Keep(const DrawList& items) {
    lastItems.assign(items.begin(), items.end());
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

WebRenderer::WebRenderer(WebGraphics& graphics, StbTextRasterizer& text)
    : impl_(std::make_unique<Impl>(graphics, text)) {
    // A reported side of 8192 still gives 4096, 2048 gives 2048, and 0 or less keeps the default.
    if (const int side = graphics.MaxTextureSide(); side > 0) {
        impl_->maxAtlasSide = std::min(kMaxAtlasSide, side);
    }
    impl_->MakeWhiteTexture();
    impl_->Refresh();
}

WebRenderer::~WebRenderer() {
    if (impl_->atlasTexture) impl_->graphics.DeleteTexture(impl_->atlasTexture);
    if (impl_->stagedTexture) impl_->graphics.DeleteTexture(impl_->stagedTexture);
}

// The address of book is kept to repeat the upload after a texture loss, so book must live as long
// as this renderer draws. Failure is not fatal: the sprites turn into plain rectangles and the
// result is false.
bool WebRenderer::Upload(const PictureBook& book) {
    impl_->shown = false;
    impl_->book = &book;
    std::optional<TextureAtlas> built = TextureAtlas::Build(book, impl_->maxAtlasSide);
    if (built && impl_->SetAtlas(std::move(*built))) return true;
    Log::Error("pictures are drawn as plain rectangles");
    impl_->MakeWhiteTexture();
    return false;
}

void WebRenderer::Prepare(const PictureBook& book) {
    impl_->staged = TextureAtlas::Build(book, impl_->maxAtlasSide);
}

// Does one step per call and returns false while more remain: the first call makes the texture,
// each later one fills a band. An atlas 2048 rows high takes 1 + 8 calls. Where a step fails, or
// no atlas is staged, Upload does the whole job at once and the result is true, so true means
// finished, not that the pictures are there.
bool WebRenderer::UploadSlice(const PictureBook& book) {
    Impl& m = *impl_;
    if (!m.staged) {
        Upload(book);
        return true;
    }
    const Pixmap& px = m.staged->pixels();
    if (!m.stagedTexture) {
        m.stagedTexture = m.graphics.CreateTexture(px.width, px.height);
        m.stagedRows = 0;
        if (!m.stagedTexture) {
            Log::Error("the picture atlas texture could not be made");
            m.staged.reset();
            Upload(book);
            return true;
        }
        return false;
    }
    const int rows = std::min(kRowsPerSlice, px.height - m.stagedRows);
    if (!m.FillBand(m.stagedTexture, px, m.stagedRows, rows)) {
        Log::Error("the picture atlas could not be uploaded");
        m.graphics.DeleteTexture(m.stagedTexture);
        m.stagedTexture = 0;
        m.staged.reset();
        Upload(book);
        return true;
    }
    m.stagedRows += rows;
    if (m.stagedRows < px.height) return false;
    TextureAtlas built = std::move(*m.staged);
    m.staged.reset();
    m.book = &book;
    m.Install(std::move(built), m.stagedTexture);
    // The texture now belongs to atlasTexture; if it were named here as well, it would be deleted
    // twice.
    m.stagedTexture = 0;
    return true;
}

bool WebRenderer::DrawsItems() const {
    return !impl_->held;
}

void WebRenderer::HoldFrames(bool hold) {
    impl_->held = hold;
}

void WebRenderer::Render(const DrawList& items) {
    Impl& m = *impl_;
    if (m.held || m.graphics.Hidden()) {
        // Makes the first frame after the hold or the hiding draw even if its list is unchanged.
        m.shown = false;
        return;
    }
    if (m.graphics.TexturesLost()) {
        Log::Warning("the browser dropped the canvas's pictures; they go up again");
        m.text.Forget();
        // The ids are zeroed and not deleted, because the textures behind them are gone and
        // MakeWhiteTexture deletes whatever id it finds here. A staged atlas still has its pixels,
        // so UploadSlice starts it again from row 0.
        m.atlasTexture = 0;
        m.stagedTexture = 0;
        m.stagedRows = 0;
        m.MakeWhiteTexture();
        if (m.book) Upload(*m.book);
        m.shown = false;
    }
    m.Refresh();
    if (m.shown && m.output == m.shownOutput && items == m.lastItems) return;
    m.Draw(items);
    m.Keep(items);
    m.shown = true;
    m.shownOutput = m.output;
    // Counts drawn frames only; skipped ones and the redraw for a screenshot are not included.
    ++m.presented;
}

bool WebRenderer::SaveScreenshot(const std::string& path) {
    Impl& m = *impl_;
    if (!m.haveFrame) {
        Log::Error("no frame has been rendered yet: " + path + " was not written");
        return false;
    }
    // The last list is drawn afresh at the present size just before the reading, so the pixels
    // belong to this draw and fit m.output.
    m.Refresh();
    m.Draw(m.lastItems);
    std::vector<std::uint8_t> rgba;
    if (!m.graphics.ReadPixels(m.output, rgba) ||
        rgba.size() != static_cast<std::size_t>(m.output.width) * m.output.height * 4) {
        Log::Error("the frame could not be read back");
        return false;
    }
    std::string error;
    const std::optional<std::string> png =
        StbPngCodec::EncodeRgba(rgba.data(), m.output.width, m.output.height, error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!png || !(out << *png) || !out.flush()) {
        Log::Error("the screenshot could not be written to " + path + (png ? "" : ": " + error));
        return false;
    }
    Log::Info("screenshot written to " + path);
    return true;
}

Vec2 WebRenderer::WindowToCanvas(Vec2 pixels) const {
    return impl_->layout.WindowToCanvas(pixels);
}

Vec2 WebRenderer::WindowExtent() const {
    return impl_->layout.WindowExtent(impl_->output);
}

void WebRenderer::SetCanvas(Vec2 canvas) {
    impl_->canvas = canvas;
    impl_->Refresh();
    impl_->shown = false;
}

// Keeps WindowToCanvas right between frames. It leaves shown alone, since Render compares the
// output size itself.
void WebRenderer::RefreshLayout() {
    impl_->Refresh();
}

const Letterbox& WebRenderer::layout() const {
    return impl_->layout;
}

PixelSize WebRenderer::OutputSize() const {
    return impl_->output;
}

void WebRenderer::SetClearColor(Color color) {
    // Setting the same colour every frame must not defeat the skipping in Render.
    if (!(color == impl_->clear)) impl_->shown = false;
    impl_->clear = color;
}

void WebRenderer::Invalidate() {
    impl_->shown = false;
}

int WebRenderer::presentedFrames() const {
    return impl_->presented;
}

WebRenderer::TextStats WebRenderer::textStats() const {
    const WebTextCache::Stats& s = impl_->text.stats();
    return {static_cast<int>(impl_->text.size()), s.hits, s.rasterised, s.evicted};
}

}  // namespace platform
