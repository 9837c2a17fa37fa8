#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/media/PictureCodec.h"

namespace platform {

// The desktop's picture codec, through libpng's simplified reader and writer.
class PngCodec final : public PictureCodec {
public:
    // Whether bytes start with the PNG signature and an IHDR chunk.
    static bool LooksLikePng(std::string_view bytes);
    // The width and height the header names; nullopt when it is not a PNG header.
    static std::optional<PixelSize> HeaderSize(std::string_view bytes);

    std::optional<Pixmap> Decode(std::string_view bytes, PixelSize maxSize,
                                 std::string& error) override;
    std::optional<std::string> Encode(const Pixmap& pixmap, std::string& error) override;
};

}  // namespace platform
