#pragma once

#include <string>

#include "platform/widgets/Sprite.h"

namespace platform {

// Writes a pixmap (0xRRGGBBAA pixels, as the painter makes them) as a PNG file.
class PngFile {
public:
    // The file is replaced whole, never written through a link or in place of a device;
    // false, with a log line, when it cannot be written.
    static bool Write(const Pixmap& pixmap, const std::string& path);
};

}  // namespace platform
