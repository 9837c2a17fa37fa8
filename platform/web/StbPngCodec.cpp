/*
 * Turns PNG bytes into a Pixmap and back through stb. Decode reads the size from the header first,
 * so a picture over the limit is turned down before memory is spent on its pixels. A Pixmap keeps
 * each pixel as one number with red in the top byte and alpha in the lowest, while stb works on
 * separate bytes in the order red, green, blue, alpha, so both directions convert. On failure the
 * methods set error and return nothing.
 */
#include "platform/web/StbPngCodec.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <limits>
#include <memory>

#include "platform/media/PngHeader.h"

namespace platform {
namespace {

// stb passes back the context it was given, here the string that collects the encoded bytes.
void AppendTo(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                               static_cast<std::size_t>(size));
}

}  // namespace

std::optional<Pixmap> StbPngCodec::Decode(std::string_view bytes, PixelSize maxSize,
                                          std::string& error) {
    const std::optional<PixelSize> size = PngHeader::Size(bytes);
    if (!size) {
        error = "not a PNG picture";
        return std::nullopt;
    }
    if (size->width > maxSize.width || size->height > maxSize.height) {
        error = "the picture is " + std::to_string(size->width) + " x " +
                std::to_string(size->height) + " pixels, more than " +
                std::to_string(maxSize.width) + " x " + std::to_string(maxSize.height);
        return std::nullopt;
    }
    // stb takes the length as an int, so a larger one would not survive the cast below.
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        error = "the picture is damaged: too many bytes";
        return std::nullopt;
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    // The final 4 asks for four channels whatever the file holds, so a grey picture arrives as
    // RGBA too. The deleter frees stb's buffer on every way out.
    const std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> rgba(
        stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                              static_cast<int>(bytes.size()), &width, &height, &channels, 4),
        &stbi_image_free);
    if (!rgba) {
        error = std::string("the picture is damaged: ") + stbi_failure_reason();
        return std::nullopt;
    }
    if (width != size->width || height != size->height) {
        error = "the picture could not be converted: its size differs from its header's";
        return std::nullopt;
    }
    Pixmap pixmap(width, height);
    const stbi_uc* p = rgba.get();
    for (std::uint32_t& pixel : pixmap.pixels) {
        // Shifts give the same number on any byte order: 0x11, 0x22, 0x33, 0xFF become 0x112233FF.
        pixel = std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 |
                std::uint32_t{p[3]};
        p += 4;
    }
    return pixmap;
}

std::optional<std::string> StbPngCodec::Encode(const Pixmap& pixmap, std::string& error) {
    // The pixel count must match the sides, because stb reads width times height pixels from the
    // buffer made here.
    if (pixmap.width <= 0 || pixmap.height <= 0 ||
        pixmap.pixels.size() != static_cast<std::size_t>(pixmap.width) * pixmap.height) {
        error = "the picture has no pixels";
        return std::nullopt;
    }
    std::string rgba(pixmap.pixels.size() * 4, '\0');
    std::size_t at = 0;
    for (const std::uint32_t pixel : pixmap.pixels) {
        rgba[at++] = static_cast<char>(pixel >> 24);
        rgba[at++] = static_cast<char>(pixel >> 16);
        rgba[at++] = static_cast<char>(pixel >> 8);
        rgba[at++] = static_cast<char>(pixel);
    }
    return EncodeRgba(reinterpret_cast<const unsigned char*>(rgba.data()), pixmap.width,
                      pixmap.height, error);
}

std::optional<std::string> StbPngCodec::EncodeRgba(const unsigned char* rgba, int width, int height,
                                                   std::string& error) {
    // The last limit keeps the row length, width * 4, within an int.
    if (!rgba || width <= 0 || height <= 0 || width > std::numeric_limits<int>::max() / 4) {
        error = "the picture has no pixels";
        return std::nullopt;
    }
    std::string out;
    if (stbi_write_png_to_func(&AppendTo, &out, width, height, 4, rgba, width * 4) == 0) {
        error = "the picture could not be encoded";
        return std::nullopt;
    }
    return out;
}

}  // namespace platform
