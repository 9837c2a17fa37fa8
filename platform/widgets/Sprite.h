#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// A sprite names one picture of the PictureBook; the default value is "no sprite".
struct Sprite {
    int index = -1;

    constexpr bool valid() const { return index >= 0; }
    constexpr explicit operator bool() const { return valid(); }
    constexpr bool operator==(const Sprite&) const = default;
};

// A CPU picture: width x height pixels, row 0 at the top, each pixel 0xRRGGBBAA.
struct Pixmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    Pixmap() = default;
    Pixmap(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, 0u) {}
    std::uint32_t& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Every picture the app draws, made at start-up; the renderer packs them into one atlas.
class PictureBook {
public:
    Sprite Add(std::string name, Pixmap pixmap);
    // Replaces the pixels of the picture of that name, or adds it when there is none, so a
    // picture that changes while the app runs keeps one sprite.
    Sprite Put(std::string name, Pixmap pixmap);
    // Moves in every picture of other whose name this book lacks; the sprites of this book
    // keep their indices, the new ones follow in other's order.
    void Merge(PictureBook&& other);
    // The sprite of that name, or an invalid sprite when none was added under it.
    Sprite Find(const std::string& name) const;
    const Pixmap& Get(Sprite sprite) const { return pictures_[sprite.index].pixmap; }
    const std::string& Name(Sprite sprite) const { return pictures_[sprite.index].name; }
    int size() const { return static_cast<int>(pictures_.size()); }

private:
    struct Picture {
        std::string name;
        Pixmap pixmap;
    };
    std::vector<Picture> pictures_;
};

}  // namespace platform
