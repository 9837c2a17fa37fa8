#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/media/Letterbox.h"
#include "platform/widgets/Sprite.h"

namespace platform {

// PNG files to pictures and back, for the pictures that come from outside (the promotion's)
// and the ones the app keeps. A back end does the work (libpng on the desktop); every one
// decodes only a PNG whose header names a size within the caller's bound, so a small file
// claiming a vast picture costs nothing. The app's components use the one bound as
// platform::Bound<PictureCodec>.
class PictureCodec {
public:
    virtual ~PictureCodec() = default;
    // The picture (0xRRGGBBAA pixels), or nullopt with the reason in error: not a PNG,
    // larger than maxSize on either side, or damaged.
    virtual std::optional<Pixmap> Decode(std::string_view bytes, PixelSize maxSize,
                                         std::string& error) = 0;
    // The picture as PNG bytes; nullopt with the reason in error.
    virtual std::optional<std::string> Encode(const Pixmap& pixmap, std::string& error) = 0;
};

}  // namespace platform
