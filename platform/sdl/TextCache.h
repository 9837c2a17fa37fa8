#pragma once

#include <cstddef>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/scene/DrawList.h"
#include "platform/sdl/SdlHandles.h"
#include "platform/widgets/TextRasteriser.h"

namespace platform {

// Text rasterised (by the font back end, see TextRasteriser) at the exact on-screen pixel
// size, kept as textures so a string shown frame after frame is drawn from its texture
// instead of rasterised again. The least recently used entries go first once `capacity`
// strings are held.
class TextCache {
public:
    static constexpr int kMaxPixelSize = TextRasteriser::kMaxPixelSize;

    struct Texture {
        SDL_Texture* texture = nullptr;  // white text on transparent, to be tinted
        int width = 0;
        int height = 0;
    };
    struct Stats {
        int hits = 0;
        int rasterised = 0;
        int evicted = 0;
    };

    // text must outlive the cache.
    TextCache(SDL_Renderer* renderer, std::size_t capacity, TextRasteriser& text);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The texture of the text at that pixel size; null (after a log line) when it cannot be
    // drawn, and for empty text or a size outside 1..kMaxPixelSize. Lines
    // broken by '\n' are laid out under each other with the given alignment.
    const Texture* Get(std::string_view text, int pixelSize, bool bold, TextAlign align);

    std::size_t size() const { return entries_.size(); }
    const Stats& stats() const { return stats_; }

private:
    struct KeyView {
        std::string_view text;
        int pixelSize;
        bool bold;
        TextAlign align;
        bool operator==(const KeyView&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const KeyView& k) const;
    };
    struct Entry {
        std::string text;  // owns the characters the index's key points at
        int pixelSize;
        bool bold;
        TextAlign align;
        Texture texture;
        TexturePtr owner;
    };

    bool Rasterise(Entry& entry);

    SDL_Renderer* renderer_;
    std::size_t capacity_;
    TextRasteriser& text_;
    std::list<Entry> entries_;  // most recently used first
    std::unordered_map<KeyView, std::list<Entry>::iterator, KeyHash> index_;
    Stats stats_;
};

}  // namespace platform
