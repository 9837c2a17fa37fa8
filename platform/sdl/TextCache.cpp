/*
 * Keeps rasterised strings as textures in a list ordered by last use, with a hash index leading
 * from text, size, weight and alignment to the list's nodes. Get tries the index first; on a miss
 * it drops the oldest entry if the list is full, adds a new one and has Rasterise fill it. The
 * index keys are views into strings the nodes own, so a key has to leave the index before its node
 * goes.
 */
#include "platform/sdl/TextCache.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <string>

#include "platform/system/Log.h"

namespace platform {

std::size_t TextCache::KeyHash::operator()(const KeyView& k) const {
    std::size_t h = std::hash<std::string_view>{}(k.text);
    h ^= static_cast<std::size_t>(k.pixelSize) * 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    // Weight sits at bit 1 and alignment starts at bit 3, so the two do not overlap.
    h ^= static_cast<std::size_t>(k.bold) << 1 | static_cast<std::size_t>(k.align) << 3;
    return h;
}

// A capacity of 0 becomes 1, so eviction in Get never meets an empty list.
TextCache::TextCache(SDL_Renderer* renderer, std::size_t capacity, TextRasteriser& text)
    : renderer_(renderer), capacity_(capacity > 0 ? capacity : 1), text_(text) {}

TextCache::~TextCache() {
    index_.clear();
    entries_.clear();
}

bool TextCache::Rasterise(Entry& e) {
    std::optional<Pixmap> pixmap = text_.Rasterise(e.text, e.pixelSize, e.bold, e.align);
    if (!pixmap) return false;
    // Back to the ARGB the font library draws in, so the texture is made as from its own
    // surface.
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, pixmap->width, pixmap->height, 32,
                                                      SDL_PIXELFORMAT_ARGB8888));
    if (!surface || SDL_LockSurface(surface.get()) != 0) {
        Log::Error(std::string("text could not be prepared: ") + SDL_GetError());
        return false;
    }
    for (int y = 0; y < pixmap->height; ++y) {
        auto* row = static_cast<std::uint8_t*>(surface->pixels) +
                    static_cast<std::ptrdiff_t>(y) * surface->pitch;
        for (int x = 0; x < pixmap->width; ++x) {
            const std::uint32_t rgba = pixmap->at(x, y);
            // Alpha moves from the lowest byte to the highest: 0x112233FF becomes 0xFF112233.
            const std::uint32_t argb = rgba >> 8 | rgba << 24;
            std::memcpy(row + static_cast<std::ptrdiff_t>(x) * 4, &argb, sizeof argb);
        }
    }
    SDL_UnlockSurface(surface.get());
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
        // splice relinks the node without copying it, so the index's iterator and text view stay
        // valid.
        entries_.splice(entries_.begin(), entries_, it->second);
        ++stats_.hits;
        return it->second->owner ? &it->second->texture : nullptr;
    }
    if (entries_.size() >= capacity_) {
        const Entry& last = entries_.back();
        // The erase hashes and compares the entry's own text, so it must come before pop_back
        // frees it.
        index_.erase(KeyView{last.text, last.pixelSize, last.bold, last.align});
        entries_.pop_back();
        ++stats_.evicted;
    }
    entries_.push_front(Entry{std::string(text), pixelSize, bold, align, {}, nullptr});
    Entry& e = entries_.front();
    // The key views the entry's copy of the text, as the caller's characters may be gone after
    // this call.
    index_.emplace(KeyView{e.text, e.pixelSize, e.bold, e.align}, entries_.begin());
    ++stats_.rasterised;
    // A failure is remembered as an entry without a texture, so it is not retried and
    // logged every frame.
    return Rasterise(e) ? &e.texture : nullptr;
}

}  // namespace platform
