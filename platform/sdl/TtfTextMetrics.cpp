/*
 * Measures text with SDL_ttf without drawing it. Measure asks Impl::Font for the font at the
 * wanted size, takes the widest line as the width and adds up the line heights. Fonts are opened
 * on first use and kept, one per weight, until the destructor closes them ahead of TTF_Quit.
 */
#include "platform/sdl/TtfTextMetrics.h"

#include <algorithm>
#include <string>

#include "platform/sdl/SdlHandles.h"
#include "platform/sdl/TextCache.h"
#include "platform/system/Log.h"

namespace platform {

struct TtfTextMetrics::Impl {
    bool ready = false;
    FontPtr fonts[2];
    bool failed[2] = {false, false};
    int sizes[2] = {0, 0};

    TTF_Font* Font(bool bold, int pixelSize) {
        const int i = bold ? 1 : 0;
        if (!ready || failed[i]) return nullptr;
        if (!fonts[i]) {
            const char* path = bold ? TextCache::kBoldFont : TextCache::kRegularFont;
            fonts[i].reset(TTF_OpenFont(path, pixelSize));
            if (!fonts[i]) {
                // Later calls for this weight return null at once, so the file is not tried or
                // logged again.
                failed[i] = true;
                Log::Error(std::string("font ") + path + " could not be opened (" + TTF_GetError() +
                           "); its text is not measured");
                return nullptr;
            }
            TTF_SetFontHinting(fonts[i].get(), TTF_HINTING_LIGHT);
            sizes[i] = pixelSize;
        }
        if (sizes[i] != pixelSize) {
            // sizes keeps the old value on failure, so the next call at this size tries again.
            if (TTF_SetFontSize(fonts[i].get(), pixelSize) != 0) return nullptr;
            sizes[i] = pixelSize;
        }
        return fonts[i].get();
    }
};

TtfTextMetrics::TtfTextMetrics() : impl_(std::make_unique<Impl>()) {
    impl_->ready = TTF_Init() == 0;
    if (!impl_->ready) Log::Error(std::string("text cannot be measured: ") + TTF_GetError());
}

TtfTextMetrics::~TtfTextMetrics() {
    for (FontPtr& font : impl_->fonts)
        font.reset();
    // SDL_ttf counts its initialisations, so only one that succeeded is given back.
    if (impl_->ready) TTF_Quit();
}

Vec2 TtfTextMetrics::Measure(std::string_view text, int pixelSize, bool bold) {
    if (text.empty() || pixelSize < 1 || pixelSize > TextCache::kMaxPixelSize) return {};
    TTF_Font* font = impl_->Font(bold, pixelSize);
    if (!font) return {};
    // Lines under each other as the window's wrapped rendering sets them.
    int widest = 0;
    int lines = 0;
    std::size_t at = 0;
    while (true) {
        const std::size_t end = text.find('\n', at);
        const std::string line(
            text.substr(at, end == std::string_view::npos ? text.npos : end - at));
        int w = 0;
        int h = 0;
        // A line that is empty or cannot be measured adds no width but still counts towards the
        // height.
        if (!line.empty() && TTF_SizeUTF8(font, line.c_str(), &w, &h) == 0)
            widest = std::max(widest, w);
        ++lines;
        if (end == std::string_view::npos) break;
        at = end + 1;
    }
    // A single line is just the font height; with height 15 and skip 18, two lines make 33.
    const int height = TTF_FontHeight(font) + TTF_FontLineSkip(font) * (lines - 1);
    return {static_cast<float>(widest), static_cast<float>(height)};
}

}  // namespace platform
