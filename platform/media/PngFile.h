#pragma once

#include <string>

#include "platform/Sprite.h"

namespace platform {

// Writes a pixmap (0xRRGGBBAA pixels, as the painter makes them) as a PNG file.
class PngFile {
public:
    // False, with a log line, when the file cannot be written.
    static bool Write(const Pixmap& pixmap, const std::string& path);
};

}  // namespace platform
