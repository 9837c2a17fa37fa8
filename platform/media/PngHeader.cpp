/*
 * Reads the size a PNG claims from its first 24 bytes, before any pixel is decoded; Size asks
 * LooksLikePng first, which makes its fixed offsets 16 and 20 fall inside the data.
 */
#include "platform/media/PngHeader.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace platform {
namespace {

constexpr std::array<unsigned char, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// Signature, IHDR length and type, width and height.
constexpr std::size_t kHeaderBytes = 24;

// The cast to unsigned char stops bytes from 0x80 up being sign-extended into the higher bits.
// Bytes 00 00 01 02 give 258.
std::uint32_t BigEndian(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

}  // namespace

bool PngHeader::LooksLikePng(std::string_view bytes) {
    // The length is tested first because memcmp reads eight bytes whatever the view holds.
    return bytes.size() >= kHeaderBytes &&
           std::memcmp(bytes.data(), kSignature.data(), kSignature.size()) == 0 &&
           bytes.substr(12, 4) == "IHDR";
}

std::optional<PixelSize> PngHeader::Size(std::string_view bytes) {
    if (!LooksLikePng(bytes)) return std::nullopt;
    const std::uint32_t width = BigEndian(bytes, 16);
    const std::uint32_t height = BigEndian(bytes, 20);
    // The format allows up to 2^31 - 1; anything wider is a damaged header.
    if (width == 0 || height == 0 || width > 0x7fffffffu || height > 0x7fffffffu)
        return std::nullopt;
    return PixelSize{static_cast<int>(width), static_cast<int>(height)};
}

}  // namespace platform
