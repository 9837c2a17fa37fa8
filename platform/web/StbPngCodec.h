#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/media/PictureCodec.h"

namespace platform {

// The browser's picture codec: PNG bytes to pictures and back through stb_image, with the
// desktop codec's contract: the header's size is checked against the caller's bound before
// anything is decoded, and every failure comes back as nullopt with its reason.
class StbPngCodec final : public PictureCodec {
public:
    std::optional<Pixmap> Decode(std::string_view bytes, PixelSize maxSize,
                                 std::string& error) override;
    std::optional<std::string> Encode(const Pixmap& pixmap, std::string& error) override;
    // Rows of RGBA bytes as PNG (a screenshot read back from the canvas).
    static std::optional<std::string> EncodeRgba(const unsigned char* rgba, int width, int height,
                                                 std::string& error);
};

}  // namespace platform
