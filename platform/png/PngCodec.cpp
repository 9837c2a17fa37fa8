/*
 * Converts PNG bytes to a Pixmap and back, each pixel packed into 32 bits with red in the top byte
 * and alpha in the lowest. Decoding reads the header, applies the caller's size limit and only
 * then starts libpng; encoding unpacks the pixels and has libpng write to memory. A refusal
 * returns nullopt with the reason in error, while a warning goes to the log once the picture is
 * done.
 */
#include "platform/png/PngCodec.h"

#include <png.h>

#include <cstdint>
#include <vector>

#include "platform/media/PngHeader.h"
#include "platform/system/Log.h"

namespace platform {
namespace {

// A flaw libpng worked around (a damaged side chunk, an odd colour profile) goes to the
// log, once per kind of flaw in a run: the picture is shown all the same.
void Warn(const png_image& image) {
    if ((image.warning_or_error & PNG_IMAGE_WARNING) != 0 && image.message[0] != '\0')
        Log::WarningOnce(std::string("a PNG picture has a flaw (") + image.message + ")");
}

}  // namespace

bool PngCodec::LooksLikePng(std::string_view bytes) {
    return PngHeader::LooksLikePng(bytes);
}

std::optional<PixelSize> PngCodec::HeaderSize(std::string_view bytes) {
    return PngHeader::Size(bytes);
}

std::optional<Pixmap> PngCodec::Decode(std::string_view bytes, PixelSize maxSize,
                                       std::string& error) {
    const std::optional<PixelSize> size = HeaderSize(bytes);
    if (!size) {
        error = "not a PNG picture";
        return std::nullopt;
    }
    // Judged from the header alone, so an oversized picture is refused before libpng starts or a
    // buffer is allocated. A picture exactly as large as maxSize passes.
    if (size->width > maxSize.width || size->height > maxSize.height) {
        error = "the picture is " + std::to_string(size->width) + " x " +
                std::to_string(size->height) + " pixels, more than " +
                std::to_string(maxSize.width) + " x " + std::to_string(maxSize.height);
        return std::nullopt;
    }
    // libpng's simplified reader: its warnings come back in the image, never on stderr.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        error = std::string("the picture is damaged: ") + image.message;
        png_image_free(&image);
        return std::nullopt;
    }
    // Makes libpng convert whatever the file holds to four 8-bit channels. It has to precede
    // PNG_IMAGE_SIZE, which depends on it: 2 x 3 pixels need 24 bytes.
    image.format = PNG_FORMAT_RGBA;
    // The pixmap is sized from the header and rgba from libpng, and the copy loop indexes both, so
    // the two must agree.
    if (static_cast<int>(image.width) != size->width ||
        static_cast<int>(image.height) != size->height) {
        error = "the picture is damaged: its size changed while it was read";
        png_image_free(&image);
        return std::nullopt;
    }
    std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        error = std::string("the picture is damaged: ") + image.message;
        png_image_free(&image);
        return std::nullopt;
    }
    Warn(image);
    Pixmap pixmap(size->width, size->height);
    for (std::size_t i = 0; i < pixmap.pixels.size(); ++i) {
        const std::uint8_t* p = &rgba[i * 4];
        // Bytes 12 34 56 FF (hex) become 0x123456FF. Each is widened before its shift, as a red of
        // 0x80 or more shifted by 24 would overflow an int.
        pixmap.pixels[i] =
            std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
    }
    return pixmap;
}

std::optional<std::string> PngCodec::Encode(const Pixmap& pixmap, std::string& error) {
    // libpng reads as many bytes as width and height call for, so the pixel count must match them.
    // The product is taken in size_t, where large sides do not overflow an int.
    if (pixmap.width <= 0 || pixmap.height <= 0 ||
        pixmap.pixels.size() != static_cast<std::size_t>(pixmap.width) * pixmap.height) {
        error = "the picture has no pixels";
        return std::nullopt;
    }
    std::vector<std::uint8_t> rgba(pixmap.pixels.size() * 4);
    for (std::size_t i = 0; i < pixmap.pixels.size(); ++i) {
        const std::uint32_t p = pixmap.pixels[i];
        rgba[i * 4] = static_cast<std::uint8_t>(p >> 24);
        rgba[i * 4 + 1] = static_cast<std::uint8_t>(p >> 16);
        rgba[i * 4 + 2] = static_cast<std::uint8_t>(p >> 8);
        rgba[i * 4 + 3] = static_cast<std::uint8_t>(p);
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(pixmap.width);
    image.height = static_cast<png_uint_32>(pixmap.height);
    image.format = PNG_FORMAT_RGBA;
    // The first call sizes the output, the second fills it.
    png_alloc_size_t bytes = 0;
    if (!png_image_write_to_memory(&image, nullptr, &bytes, 0, rgba.data(), 0, nullptr)) {
        error = std::string("the picture could not be encoded: ") + image.message;
        return std::nullopt;
    }
    std::string out(bytes, '\0');
    if (!png_image_write_to_memory(&image, out.data(), &bytes, 0, rgba.data(), 0, nullptr)) {
        error = std::string("the picture could not be encoded: ") + image.message;
        return std::nullopt;
    }
    // The second call took bytes as the buffer's capacity and set it to the length written.
    out.resize(bytes);
    Warn(image);
    return out;
}

}  // namespace platform
