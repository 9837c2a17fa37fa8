#include "platform/sdl/TextCache.h"

#include <functional>
#include <string>

#include "platform/system/Log.h"

namespace platform {

std::size_t TextCache::KeyHash::operator()(const KeyView& k) const {
    std::size_t h = std::hash<std::string_view>{}(k.text);
    h ^= static_cast<std::size_t>(k.pixelSize) * 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    h ^= static_cast<std::size_t>(k.bold) << 1 | static_cast<std::size_t>(k.align) << 3;
    return h;
}

TextCache::TextCache(SDL_Renderer* renderer, std::size_t capacity)
    : renderer_(renderer), capacity_(capacity > 0 ? capacity : 1) {
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_) Log::Error(std::string("text cannot be drawn: ") + TTF_GetError());
}

TextCache::~TextCache() {
    index_.clear();
    entries_.clear();
    for (FontPtr& f : fonts_)
        f.reset();
    if (ttfReady_) TTF_Quit();
}

TTF_Font* TextCache::Font(bool bold) {
    const int i = bold ? 1 : 0;
    if (fonts_[i] || fontFailed_[i] || !ttfReady_) return fonts_[i].get();
    const char* path = bold ? kBoldFont : kRegularFont;
    fonts_[i].reset(TTF_OpenFont(path, 32));
    if (!fonts_[i]) {
        fontFailed_[i] = true;
        Log::Error(std::string("font ") + path + " could not be opened (" + TTF_GetError() +
                   "); its text is not drawn");
        return nullptr;
    }
    TTF_SetFontHinting(fonts_[i].get(), TTF_HINTING_LIGHT);
    return fonts_[i].get();
}

bool TextCache::Rasterise(Entry& e) {
    TTF_Font* font = Font(e.bold);
    if (!font) return false;
    if (TTF_SetFontSize(font, e.pixelSize) != 0) {
        Log::Error(std::string("text size could not be set: ") + TTF_GetError());
        return false;
    }
    const SDL_Color white{255, 255, 255, 255};
    SurfacePtr surface;
    if (e.text.find('\n') != std::string::npos) {
        const int align = e.align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                          : e.align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                        : TTF_WRAPPED_ALIGN_CENTER;
        TTF_SetFontWrappedAlign(font, align);
        surface.reset(TTF_RenderUTF8_Blended_Wrapped(font, e.text.c_str(), white, 0));
    } else {
        surface.reset(TTF_RenderUTF8_Blended(font, e.text.c_str(), white));
    }
    if (!surface) {
        Log::Error(std::string("text could not be rasterised: ") + TTF_GetError());
        return false;
    }
    e.owner.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
    if (!e.owner) {
        Log::Error(std::string("text texture could not be made: ") + SDL_GetError());
        return false;
    }
    SDL_SetTextureBlendMode(e.owner.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(e.owner.get(), SDL_ScaleModeLinear);
    e.texture = {e.owner.get(), surface->w, surface->h};
    return true;
}

const TextCache::Texture* TextCache::Get(std::string_view text, int pixelSize, bool bold,
                                         TextAlign align) {
    if (text.empty() || pixelSize < 1 || pixelSize > kMaxPixelSize) return nullptr;
    // Alignment only shapes text of several lines; one line is the same texture for all.
    if (text.find('\n') == std::string_view::npos) align = TextAlign::Center;
    const KeyView key{text, pixelSize, bold, align};
    if (auto it = index_.find(key); it != index_.end()) {
        entries_.splice(entries_.begin(), entries_, it->second);
        ++stats_.hits;
        return it->second->owner ? &it->second->texture : nullptr;
    }
    if (entries_.size() >= capacity_) {
        const Entry& last = entries_.back();
        index_.erase(KeyView{last.text, last.pixelSize, last.bold, last.align});
        entries_.pop_back();
        ++stats_.evicted;
    }
    entries_.push_front(Entry{std::string(text), pixelSize, bold, align, {}, nullptr});
    Entry& e = entries_.front();
    index_.emplace(KeyView{e.text, e.pixelSize, e.bold, e.align}, entries_.begin());
    ++stats_.rasterised;
    // A failure is remembered as an entry without a texture, so it is not retried and
    // logged every frame.
    return Rasterise(e) ? &e.texture : nullptr;
}

}  // namespace platform
