/*
 * Checks PNG encoding and decoding in memory. A small gradient is encoded, then either decoded
 * again and compared pixel by pixel, or altered to see that decoding refuses it with a fitting
 * message.
 */
#include "platform/media/PngCodec.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

// Red follows x, green follows y and alpha follows both, so swapped axes or channels show up.
// Pixel (2, 1) is 0x501E8018. Pixel (0, 0) has alpha 0 but blue 0x80, so a codec that drops the
// colour of transparent pixels fails the comparison.
Pixmap Gradient(int width, int height) {
    Pixmap pixmap(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            pixmap.at(x, y) = static_cast<std::uint32_t>((x * 40) << 24 | (y * 30) << 16 |
                                                         0x80u << 8 | (x + y) * 8);
    }
    return pixmap;
}

std::string Encoded(const Pixmap& pixmap) {
    std::string error;
    const auto png = PngCodec::Encode(pixmap, error);
    EXPECT_TRUE(png) << error;
    return png.value_or("");
}

TEST(PngCodec, EncodesAndDecodesEveryPixelWithItsAlpha) {
    const Pixmap picture = Gradient(6, 5);
    const std::string png = Encoded(picture);
    EXPECT_TRUE(PngCodec::LooksLikePng(png));
    EXPECT_EQ(PngCodec::HeaderSize(png), (PixelSize{6, 5}));
    std::string error;
    const auto decoded = PngCodec::Decode(png, {6, 5}, error);
    ASSERT_TRUE(decoded) << error;
    EXPECT_EQ(decoded->width, 6);
    EXPECT_EQ(decoded->height, 5);
    EXPECT_EQ(decoded->pixels, picture.pixels);
}

TEST(PngCodec, RefusesWhatIsNotAPngWithinBoundsBeforeDecoding) {
    const std::string png = Encoded(Gradient(8, 4));
    std::string vast = png;
    // The header claims 70000 x 70000 pixels; the file stays small.
    for (const std::size_t at : {16u, 20u}) {
        // Width and height are big-endian at bytes 16 and 20 of a PNG: 0x00011170 is 70000.
        vast[at] = 0;
        vast[at + 1] = 1;
        vast[at + 2] = 0x11;
        vast[at + 3] = 0x70;
    }
    struct Case {
        const char* what;
        std::string bytes;
        PixelSize bound;
        const char* error;
    };
    // Each size bound is one pixel too small for the 8 x 4 picture. Cutting at 45 bytes keeps the
    // 33 bytes of signature and header, so the size check passes and the failure comes from the
    // missing data.
    const Case cases[] = {
        {"empty", "", {64, 64}, "not a PNG"},
        {"text", "GIF89a and then some more bytes", {64, 64}, "not a PNG"},
        {"signature only", png.substr(0, 8), {64, 64}, "not a PNG"},
        {"wider than allowed", png, {7, 64}, "more than 7 x 64"},
        {"taller than allowed", png, {64, 3}, "more than 64 x 3"},
        {"vast header", vast, {4096, 4096}, "70000 x 70000"},
        {"cut short", png.substr(0, 45), {64, 64}, "damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(PngCodec::Decode(c.bytes, c.bound, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(PngCodec::Encode(Pixmap{}, error));
}

}  // namespace
}  // namespace platform
