/*
 * Draws and measures text with two SDL_ttf fonts, regular and bold, each opened on first use and
 * then resized in place. Measure and Rasterise both get their font from Impl::Font, so they share
 * its size and hinting. Rasterise has SDL_ttf draw in white, then repacks the ARGB surface into
 * the pixmap's byte order.
 */
#include "platform/sdl/TtfText.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/sdl/SdlHandles.h"
#include "platform/system/Log.h"

namespace platform {

// Slot 0 is the regular font and slot 1 the bold one. sizes holds the size last set on each, so a
// repeated size costs no call to SDL_ttf.
struct TtfText::Impl {
    bool ready = false;
    FontPtr fonts[2];
    bool failed[2] = {false, false};
    int sizes[2] = {0, 0};

    // The font stays owned here, and the next call for the same weight may change its size, so the
    // pointer is for immediate use.
    TTF_Font* Font(bool bold, int pixelSize) {
        const int i = bold ? 1 : 0;
        if (!ready || failed[i]) return nullptr;
        if (!fonts[i]) {
            const char* path = bold ? kBoldFont : kRegularFont;
            fonts[i].reset(TTF_OpenFont(path, pixelSize));
            if (!fonts[i]) {
                // Only a failed opening is remembered, which stops retries and repeated log lines.
                // A failed size change leaves sizes as it was, so the next call tries again.
                failed[i] = true;
                Log::Error(std::string("font ") + path + " could not be opened (" + TTF_GetError() +
                           "); its text is neither drawn nor measured");
                return nullptr;
            }
            TTF_SetFontHinting(fonts[i].get(), TTF_HINTING_LIGHT);
            sizes[i] = pixelSize;
        }
        if (sizes[i] != pixelSize) {
            if (TTF_SetFontSize(fonts[i].get(), pixelSize) != 0) {
                Log::Error(std::string("text size could not be set: ") + TTF_GetError());
                return nullptr;
            }
            sizes[i] = pixelSize;
        }
        return fonts[i].get();
    }
};

TtfText::TtfText() : impl_(std::make_unique<Impl>()) {
    impl_->ready = TTF_Init() == 0;
    if (!impl_->ready) Log::Error(std::string("text cannot be drawn: ") + TTF_GetError());
}

TtfText::~TtfText() {
    // Fonts have to be closed before TTF_Quit; left to impl_'s own destruction they would be
    // closed after it.
    for (FontPtr& font : impl_->fonts)
        font.reset();
    if (impl_->ready) TTF_Quit();
}

Vec2 TtfText::Measure(std::string_view text, int pixelSize, bool bold) {
    if (text.empty() || pixelSize < 1 || pixelSize > kMaxPixelSize) return {};
    TTF_Font* font = impl_->Font(bold, pixelSize);
    if (!font) return {};
    // Lines under each other as the wrapped rendering sets them.
    int widest = 0;
    int lines = 0;
    std::size_t at = 0;
    // One pass per line, empty ones included: "a\n\nb" counts three lines, the middle one adding
    // height but no width.
    while (true) {
        const std::size_t end = text.find('\n', at);
        const std::string line(
            text.substr(at, end == std::string_view::npos ? text.npos : end - at));
        int w = 0;
        int h = 0;
        if (!line.empty() && TTF_SizeUTF8(font, line.c_str(), &w, &h) == 0)
            widest = std::max(widest, w);
        ++lines;
        if (end == std::string_view::npos) break;
        at = end + 1;
    }
    // The last line takes the font height and each line before it one line skip: height 20 and
    // skip 24 give 20 + 24 * 2 = 68 for three lines.
    const int height = TTF_FontHeight(font) + TTF_FontLineSkip(font) * (lines - 1);
    return {static_cast<float>(widest), static_cast<float>(height)};
}

std::optional<Pixmap> TtfText::Rasterise(std::string_view text, int pixelSize, bool bold,
                                         TextAlign align) {
    if (text.empty() || pixelSize < 1 || pixelSize > kMaxPixelSize) return std::nullopt;
    TTF_Font* font = impl_->Font(bold, pixelSize);
    if (!font) return std::nullopt;
    const std::string line(text);
    const SDL_Color white{255, 255, 255, 255};
    SurfacePtr surface;
    if (line.find('\n') != std::string::npos) {
        const int wrapped = align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                            : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                        : TTF_WRAPPED_ALIGN_CENTER;
        TTF_SetFontWrappedAlign(font, wrapped);
        // A wrap width of 0 breaks lines only at '\n', never for length.
        surface.reset(TTF_RenderUTF8_Blended_Wrapped(font, line.c_str(), white, 0));
    } else {
        surface.reset(TTF_RenderUTF8_Blended(font, line.c_str(), white));
    }
    if (surface && surface->format->format != SDL_PIXELFORMAT_ARGB8888)
        surface.reset(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!surface || SDL_LockSurface(surface.get()) != 0) {
        Log::Error(std::string("text could not be rasterised: ") + TTF_GetError());
        return std::nullopt;
    }
    Pixmap pixmap(surface->w, surface->h);
    for (int y = 0; y < surface->h; ++y) {
        // Rows are found by pitch, since a surface's rows may be padded beyond width * 4 bytes.
        const auto* row = static_cast<const std::uint8_t*>(surface->pixels) +
                          static_cast<std::ptrdiff_t>(y) * surface->pitch;
        for (int x = 0; x < surface->w; ++x) {
            std::uint32_t argb = 0;
            std::memcpy(&argb, row + static_cast<std::ptrdiff_t>(x) * 4, sizeof argb);
            // Alpha moves from the highest byte to the lowest: 0xFF112233 becomes 0x112233FF.
            pixmap.at(x, y) = argb << 8 | argb >> 24;
        }
    }
    SDL_UnlockSurface(surface.get());
    return pixmap;
}

}  // namespace platform
