// The browser build's PNG codec: stb_image in place of libpng, behind the same class the
// promotion, the screenshots and the icon painter call.
#include "platform/media/PngCodec.h"
#include "platform/web/StbPngCodec.h"

namespace platform {

std::optional<Pixmap> PngCodec::Decode(std::string_view bytes, PixelSize maxSize,
                                       std::string& error) {
    return StbPngCodec::Decode(bytes, maxSize, error);
}

std::optional<std::string> PngCodec::Encode(const Pixmap& pixmap, std::string& error) {
    return StbPngCodec::Encode(pixmap, error);
}

}  // namespace platform
