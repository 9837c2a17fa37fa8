#pragma once

#include <cstddef>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/scene/DrawList.h"
#include "platform/web/StbTextRasterizer.h"
#include "platform/web/WebGraphics.h"

namespace platform {

// Text rasterised by stb_truetype at the exact on-screen pixel size and kept as textures of
// the page's canvas, as the desktop's text cache keeps SDL textures: a string shown frame
// after frame is drawn from its texture, and the least recently used go first once
// `capacity` strings are held.
class WebTextCache {
public:
    static constexpr int kMaxPixelSize = StbTextRasterizer::kMaxPixelSize;

    struct Texture {
        int texture = 0;  // white text on transparent, to be tinted
        int width = 0;
        int height = 0;
    };
    struct Stats {
        int hits = 0;
        int rasterised = 0;
        int evicted = 0;
    };

    WebTextCache(WebGraphics& graphics, StbTextRasterizer& text, std::size_t capacity);
    ~WebTextCache();
    WebTextCache(const WebTextCache&) = delete;
    WebTextCache& operator=(const WebTextCache&) = delete;

    // The texture of the text at that pixel size; null for empty text, a size outside
    // 1..kMaxPixelSize, or when it cannot be made (remembered, so it is not retried).
    const Texture* Get(std::string_view text, int pixelSize, bool bold, TextAlign align);
    // Forgets every texture without freeing it: the browser dropped them all.
    void Forget();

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
    };

    bool Rasterise(Entry& entry);

    WebGraphics& graphics_;
    StbTextRasterizer& text_;
    std::size_t capacity_;
    std::list<Entry> entries_;  // most recently used first
    std::unordered_map<KeyView, std::list<Entry>::iterator, KeyHash> index_;
    Stats stats_;
};

}  // namespace platform
