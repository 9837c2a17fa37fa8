/*
 * Turns PNG bytes into a pixmap and a pixmap into PNG bytes, in memory, through SDL_image. Decode
 * reads the size from the fixed header and checks it against the caller's limit before the decoder
 * runs, then converts the result to the pixmap's layout and copies it row by row. Encode wraps the
 * pixels in a surface and saves it to a custom stream whose callbacks append to a string. Both
 * leave error untouched on success.
 */
#include "platform/media/PngCodec.h"

#include <SDL_image.h>

#include <array>
#include <cstring>

#include "platform/media/SdlHandles.h"

namespace platform {
namespace {

constexpr std::array<unsigned char, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// Signature, IHDR length and type, width and height.
constexpr std::size_t kHeaderBytes = 24;

// Reads four bytes, highest first, without a bounds check, so callers must have tested the length.
// The bytes 00 00 02 80 give 640. The cast to unsigned char stops a byte of 0x80 or more from
// being sign-extended over the higher bits.
std::uint32_t BigEndian(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// An SDL stream that appends whatever is written to a string.
std::size_t AppendToString(SDL_RWops* stream, const void* data, std::size_t size,
                           std::size_t count) {
    // Encode stored the address of its string here. The return value counts items, not bytes, as
    // SDL expects; anything less than count would mean a failed write.
    auto* out = static_cast<std::string*>(stream->hidden.unknown.data1);
    out->append(static_cast<const char*>(data), size * count);
    return count;
}

// Output can only be appended, so every seek reports failure.
Sint64 NoSeek(SDL_RWops*, Sint64, int) {
    return -1;
}

// Frees only the stream object; the string it wrote to belongs to Encode.
int CloseStream(SDL_RWops* stream) {
    SDL_FreeRW(stream);
    return 0;
}

}  // namespace

bool PngCodec::LooksLikePng(std::string_view bytes) {
    // The length test comes first, so the comparisons after it, and the reads up to byte 24 in
    // HeaderSize, stay within the data.
    return bytes.size() >= kHeaderBytes &&
           std::memcmp(bytes.data(), kSignature.data(), kSignature.size()) == 0 &&
           bytes.substr(12, 4) == "IHDR";
}

std::optional<PixelSize> PngCodec::HeaderSize(std::string_view bytes) {
    if (!LooksLikePng(bytes)) return std::nullopt;
    const std::uint32_t width = BigEndian(bytes, 16);
    const std::uint32_t height = BigEndian(bytes, 20);
    // The format allows up to 2^31 - 1; anything wider is a damaged header.
    if (width == 0 || height == 0 || width > 0x7fffffffu || height > 0x7fffffffu)
        return std::nullopt;
    // The range check above makes both casts to int exact.
    return PixelSize{static_cast<int>(width), static_cast<int>(height)};
}

std::optional<Pixmap> PngCodec::Decode(std::string_view bytes, PixelSize maxSize,
                                       std::string& error) {
    const std::optional<PixelSize> size = HeaderSize(bytes);
    if (!size) {
        error = "not a PNG picture";
        return std::nullopt;
    }
    // The limit is inclusive: a picture of exactly maxSize passes. Refusing here avoids allocating
    // memory for the pixels.
    if (size->width > maxSize.width || size->height > maxSize.height) {
        error = "the picture is " + std::to_string(size->width) + " x " +
                std::to_string(size->height) + " pixels, more than " +
                std::to_string(maxSize.width) + " x " + std::to_string(maxSize.height);
        return std::nullopt;
    }
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!stream) {
        error = std::string("the picture could not be read: ") + SDL_GetError();
        return std::nullopt;
    }
    // The argument 1 hands the stream to SDL_image, which closes it on failure too, so no path
    // below frees it.
    SurfacePtr loaded(IMG_LoadTyped_RW(stream, 1, "PNG"));
    if (!loaded) {
        error = std::string("the picture is damaged: ") + IMG_GetError();
        return std::nullopt;
    }
    // PNG files may be grey, indexed or without alpha; after this each pixel is one 32-bit
    // 0xRRGGBBAA value, as in a pixmap.
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA8888, 0));
    if (!rgba || rgba->w != size->width || rgba->h != size->height) {
        error = std::string("the picture could not be converted: ") + SDL_GetError();
        return std::nullopt;
    }
    Pixmap pixmap(rgba->w, rgba->h);
    if (SDL_MUSTLOCK(rgba.get())) SDL_LockSurface(rgba.get());
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are copied singly because the pitch may include padding after the pixels, while
        // pixmap rows have none.
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) +
                          static_cast<std::size_t>(y) * rgba->pitch;
        std::memcpy(&pixmap.at(0, y), row, static_cast<std::size_t>(rgba->w) * 4);
    }
    if (SDL_MUSTLOCK(rgba.get())) SDL_UnlockSurface(rgba.get());
    return pixmap;
}

std::optional<std::string> PngCodec::Encode(const Pixmap& pixmap, std::string& error) {
    // SDL is given only a pointer and dimensions, so a pixel buffer of another length would be
    // read past its end or cut short.
    if (pixmap.width <= 0 || pixmap.height <= 0 ||
        pixmap.pixels.size() != static_cast<std::size_t>(pixmap.width) * pixmap.height) {
        error = "the picture has no pixels";
        return std::nullopt;
    }
    // The surface borrows the pixmap's pixels, so the pixmap must outlive it. The const_cast only
    // satisfies SDL's signature, as saving just reads them.
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(pixmap.pixels.data()), pixmap.width, pixmap.height, 32,
        pixmap.width * 4, SDL_PIXELFORMAT_RGBA8888));
    if (!surface) {
        error = std::string("the picture could not be prepared: ") + SDL_GetError();
        return std::nullopt;
    }
    std::string out;
    SDL_RWops* stream = SDL_AllocRW();
    if (!stream) {
        error = std::string("the picture could not be encoded: ") + SDL_GetError();
        return std::nullopt;
    }
    stream->type = SDL_RWOPS_UNKNOWN;
    stream->write = &AppendToString;
    stream->seek = &NoSeek;
    stream->close = &CloseStream;
    // The stream writes into this local string, so it must be closed before the function returns;
    // the final 1 in the save call does that. After a failure any partial output is dropped.
    stream->hidden.unknown.data1 = &out;
    if (IMG_SavePNG_RW(surface.get(), stream, 1) != 0) {
        error = std::string("the picture could not be encoded: ") + IMG_GetError();
        return std::nullopt;
    }
    return out;
}

}  // namespace platform
