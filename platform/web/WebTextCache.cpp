/*
 * Get looks a string up by text, size, weight and alignment. A hit moves its entry to the front of
 * the list; a miss drops the back one when full, adds an entry and lets Rasterise make its
 * texture. The index's keys view characters owned by the list's entries, so an entry has to
 * outlive its key.
 */
#include "platform/web/WebTextCache.h"

#include <functional>
#include <vector>

#include "platform/system/Log.h"

namespace platform {

std::size_t WebTextCache::KeyHash::operator()(const KeyView& k) const {
    std::size_t h = std::hash<std::string_view>{}(k.text);
    h ^= static_cast<std::size_t>(k.pixelSize) * 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    // The shifts bind tighter than the |, so bold lands in bit 1 and the alignment starts at bit
    // 3.
    h ^= static_cast<std::size_t>(k.bold) << 1 | static_cast<std::size_t>(k.align) << 3;
    return h;
}

// A capacity of 0 becomes 1, so the eviction in Get always finds an entry at the back.
WebTextCache::WebTextCache(WebGraphics& graphics, StbTextRasterizer& text, std::size_t capacity)
    : graphics_(graphics), text_(text), capacity_(capacity > 0 ? capacity : 1) {}

WebTextCache::~WebTextCache() {
    for (const Entry& e : entries_) {
        if (e.texture.texture) graphics_.DeleteTexture(e.texture.texture);
    }
}

// Failed entries go too, so their strings get a new attempt; the counters in stats_ carry on.
void WebTextCache::Forget() {
    index_.clear();
    entries_.clear();
}

bool WebTextCache::Rasterise(Entry& e) {
    const std::optional<TextBitmap> bitmap = text_.Coverage(e.text, e.pixelSize, e.bold, e.align);
    if (!bitmap) return false;
    const int texture = graphics_.CreateTexture(bitmap->width, bitmap->height);
    if (!texture) {
        Log::Error("a text texture could not be made");
        return false;
    }
    // All bytes start at 255 and only each fourth is replaced: a coverage of 128 becomes 255, 255,
    // 255, 128.
    std::vector<std::uint8_t> rgba(bitmap->alpha.size() * 4, 255);
    for (std::size_t i = 0; i < bitmap->alpha.size(); ++i)
        rgba[i * 4 + 3] = bitmap->alpha[i];
    if (!graphics_.FillRows(texture, 0, bitmap->height, rgba.data())) {
        graphics_.DeleteTexture(texture);
        Log::Error("a text texture could not be filled");
        return false;
    }
    e.texture = {texture, bitmap->width, bitmap->height};
    return true;
}

const WebTextCache::Texture* WebTextCache::Get(std::string_view text, int pixelSize, bool bold,
                                               TextAlign align) {
    if (text.empty() || pixelSize < 1 || pixelSize > kMaxPixelSize) return nullptr;
    // Alignment only shapes text of several lines; one line is the same texture for all.
    if (text.find('\n') == std::string_view::npos) align = TextAlign::Center;
    const KeyView key{text, pixelSize, bold, align};
    if (auto it = index_.find(key); it != index_.end()) {
        // Splicing relinks the node without copying it, so the iterator and the text view in the
        // index stay valid.
        entries_.splice(entries_.begin(), entries_, it->second);
        ++stats_.hits;
        return it->second->texture.texture ? &it->second->texture : nullptr;
    }
    if (entries_.size() >= capacity_) {
        const Entry& last = entries_.back();
        // The index entry goes before the list entry, because both keys compared here view
        // last.text.
        index_.erase(KeyView{last.text, last.pixelSize, last.bold, last.align});
        if (last.texture.texture) graphics_.DeleteTexture(last.texture.texture);
        entries_.pop_back();
        ++stats_.evicted;
    }
    entries_.push_front(Entry{std::string(text), pixelSize, bold, align, {}});
    Entry& e = entries_.front();
    // The key views the entry's own string, as the caller's text may be gone after this call.
    index_.emplace(KeyView{e.text, e.pixelSize, e.bold, e.align}, entries_.begin());
    ++stats_.rasterised;
    // A failure is remembered as an entry without a texture, so it is not retried and
    // logged every frame.
    return Rasterise(e) ? &e.texture : nullptr;
}

}  // namespace platform
