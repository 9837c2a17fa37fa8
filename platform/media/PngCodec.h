#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/media/Letterbox.h"
#include "platform/widgets/Sprite.h"

namespace platform {

// PNG files to pictures and back. Only a PNG whose header names a size within the caller's
// bound is decoded at all, so a small file claiming a vast picture costs nothing.
class PngCodec {
public:
    // Whether bytes start with the PNG signature and an IHDR chunk.
    static bool LooksLikePng(std::string_view bytes);
    // The width and height the header names; nullopt when it is not a PNG header.
    static std::optional<PixelSize> HeaderSize(std::string_view bytes);
    // The picture, or nullopt with the reason in error: not a PNG, larger than maxSize on
    // either side, or damaged.
    static std::optional<Pixmap> Decode(std::string_view bytes, PixelSize maxSize,
                                        std::string& error);
    // The picture as PNG bytes; nullopt with the reason in error.
    static std::optional<std::string> Encode(const Pixmap& pixmap, std::string& error);
};

}  // namespace platform
