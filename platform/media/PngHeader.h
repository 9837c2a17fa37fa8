#pragma once

#include <optional>
#include <string_view>

#include "platform/media/Letterbox.h"

namespace platform {

// What a PNG file's first bytes say, read the same by every picture codec so that each
// refuses the same files and bounds the same sizes before decoding anything.
class PngHeader {
public:
    // Whether bytes start with the PNG signature and an IHDR chunk.
    static bool LooksLikePng(std::string_view bytes);
    // The width and height the header names; nullopt when it is not a PNG header.
    static std::optional<PixelSize> Size(std::string_view bytes);
};

}  // namespace platform
