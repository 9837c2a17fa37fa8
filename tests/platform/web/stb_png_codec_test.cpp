// The browser's PNG codec against the desktop's: the same pixels from every kind of PNG a
// promotion picture may come as, the same refusals with the same reasons, and pictures that
// each codec reads back from the other.
#include "platform/web/StbPngCodec.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "platform/png/PngCodec.h"

namespace platform {
namespace {

// A file that cannot be opened gives an empty string and a failed expectation, but the test runs
// on, so callers still assert on the decode. Without PLINKORA_SOURCE_DIR the working directory has
// to be the source root.
std::string Fixture(const std::string& name) {
    const char* root = std::getenv("PLINKORA_SOURCE_DIR");
    const std::filesystem::path path =
        std::filesystem::path(root ? root : ".") / "tests/platform/web/data" / name;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    EXPECT_FALSE(bytes.str().empty()) << path;
    return bytes.str();
}

// Red steps by 40 a column, green by 30 a row and alpha by 8 along the diagonal, so swapped
// channels or axes show: pixel (1, 2) is 0x283C8018. Pixel (0, 0) has blue 0x80 under alpha 0,
// which a codec that premultiplies would lose.
Pixmap Gradient(int width, int height) {
    Pixmap pixmap(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            pixmap.at(x, y) = static_cast<std::uint32_t>((x * 40) << 24 | (y * 30) << 16 |
                                                         0x80u << 8 | (x + y) * 8);
    }
    return pixmap;
}

// SDL_image's reading of a file, as 0xRRGGBBAA pixels.
std::optional<Pixmap> SdlImageDecode(const std::string& png) {
    // The final 1 makes IMG_Load_RW close the stream, even when loading fails. The stream reads
    // `png` in place, without a copy.
    SDL_Surface* loaded =
        IMG_Load_RW(SDL_RWFromConstMem(png.data(), static_cast<int>(png.size())), 1);
    if (!loaded) return std::nullopt;
    // RGBA8888 is a packed 32-bit value with red in the top byte on either endianness, so whole
    // words copy straight into a Pixmap. Palette and grey surfaces are expanded here too.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA8888, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return std::nullopt;
    Pixmap pixmap(rgba->w, rgba->h);
    for (int y = 0; y < rgba->h; ++y) {
        // `pitch` counts bytes and may include padding after the last pixel, so the row is found
        // in bytes before the cast.
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch);
        for (int x = 0; x < rgba->w; ++x)
            pixmap.at(x, y) = row[x];
    }
    SDL_FreeSurface(rgba);
    return pixmap;
}

TEST(StbPngCodec, DecodesEveryKindOfPngAsTheDesktopDoes) {
    for (const char* name : {"rgba8.png", "palette.png", "grey.png", "grey-alpha.png"}) {
        SCOPED_TRACE(name);
        const std::string png = Fixture(name);
        std::string error;
        const auto desktop = PngCodec().Decode(png, {64, 64}, error);
        ASSERT_TRUE(desktop) << error;
        const auto browser = StbPngCodec().Decode(png, {64, 64}, error);
        ASSERT_TRUE(browser) << error;
        // Size is compared apart from the pixels: 2 x 8 and 4 x 4 pictures can hold the same 16
        // values.
        EXPECT_EQ(browser->width, desktop->width);
        EXPECT_EQ(browser->height, desktop->height);
        EXPECT_EQ(browser->pixels, desktop->pixels);
    }
}

// 16-bit pictures, interlaced or not, as SDL_image (and ImageMagick) read them: the top byte
// of every sample.
TEST(StbPngCodec, DecodesSixteenBitPngAsSdlImageDoes) {
    for (const char* name : {"rgba16.png", "interlaced-rgb.png"}) {
        SCOPED_TRACE(name);
        const std::string png = Fixture(name);
        std::string error;
        const auto reference = SdlImageDecode(png);
        ASSERT_TRUE(reference) << IMG_GetError();
        // A sample of 0x12FF must come out as 0x12; scaling by 255/65535 with rounding would give
        // 0x13.
        const auto browser = StbPngCodec().Decode(png, {64, 64}, error);
        ASSERT_TRUE(browser) << error;
        EXPECT_EQ(browser->width, reference->width);
        EXPECT_EQ(browser->height, reference->height);
        EXPECT_EQ(browser->pixels, reference->pixels);
    }
}

TEST(StbPngCodec, EachReadsWhatTheOtherWrites) {
    const Pixmap picture = Gradient(9, 7);
    std::string error;
    const auto ours = StbPngCodec().Encode(picture, error);
    ASSERT_TRUE(ours) << error;
    const auto theirs = PngCodec().Encode(picture, error);
    ASSERT_TRUE(theirs) << error;
    for (const std::string* png : {&*ours, &*theirs}) {
        EXPECT_EQ(PngCodec::HeaderSize(*png), (PixelSize{9, 7}));
        const auto byDesktop = PngCodec().Decode(*png, {9, 7}, error);
        const auto byBrowser = StbPngCodec().Decode(*png, {9, 7}, error);
        ASSERT_TRUE(byDesktop && byBrowser) << error;
        EXPECT_EQ(byDesktop->pixels, picture.pixels);
        EXPECT_EQ(byBrowser->pixels, picture.pixels);
    }
}

TEST(StbPngCodec, RefusesWhatTheDesktopRefusesForTheSameReason) {
    std::string error;
    const std::string png = StbPngCodec().Encode(Gradient(8, 4), error).value_or("");
    ASSERT_FALSE(png.empty()) << error;
    std::string vast = png;
    // The header claims 70000 x 70000 pixels; the file stays small.
    for (const std::size_t at : {16u, 20u}) {
        // Width and height are big-endian words at offsets 16 and 20: 0x00011170 is 65536 + 4464 =
        // 70000. The header's checksum is left as it was, yet the reason expected below is the
        // size, not damage.
        vast[at] = 0;
        vast[at + 1] = 1;
        vast[at + 2] = 0x11;
        vast[at + 3] = 0x70;
    }
    std::string corrupt = png;
    corrupt[png.size() / 2] ^= 0x5a;
    struct Case {
        const char* what;
        std::string bytes;
        PixelSize bound;
        const char* error;
    };
    // The 8 x 4 picture breaks each tight bound on one side only. Eight bytes are just the
    // signature; 45 also hold the 25-byte header chunk, the next chunk's length and type and four
    // bytes more, so that cut counts as damage.
    const Case cases[] = {
        {"empty", "", {64, 64}, "not a PNG"},
        {"text", "GIF89a and then some more bytes", {64, 64}, "not a PNG"},
        {"signature only", png.substr(0, 8), {64, 64}, "not a PNG"},
        {"wider than allowed", png, {7, 64}, "the picture is 8 x 4 pixels, more than 7 x 64"},
        {"taller than allowed", png, {64, 3}, "more than 64 x 3"},
        {"vast header", vast, {4096, 4096}, "70000 x 70000"},
        {"cut short", png.substr(0, 45), {64, 64}, "damaged"},
        {"a byte flipped", corrupt, {64, 64}, "damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string desktopError;
        EXPECT_FALSE(PngCodec().Decode(c.bytes, c.bound, desktopError));
        std::string browserError;
        EXPECT_FALSE(StbPngCodec().Decode(c.bytes, c.bound, browserError));
        EXPECT_NE(browserError.find(c.error), std::string::npos) << browserError;
        EXPECT_NE(desktopError.find(c.error), std::string::npos) << desktopError;
    }
    EXPECT_FALSE(StbPngCodec().Encode(Pixmap{}, error));
    EXPECT_EQ(error, "the picture has no pixels");
    // Fifteen pixels for a 4 x 4 size: an encoder that went by the size alone would read past the
    // end of the vector.
    Pixmap torn(4, 4);
    torn.pixels.pop_back();
    EXPECT_FALSE(StbPngCodec().Encode(torn, error));
}

}  // namespace
}  // namespace platform
