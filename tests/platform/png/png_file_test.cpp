/*
 * Writes small pixmaps to PNG files in a temporary folder and checks what lands on disk. The good
 * case reads the file back through SDL_image and compares every pixel in one fixed 32-bit layout.
 * The other case checks that a path which cannot be written gives false.
 */
#include "platform/png/PngFile.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>

#include "tests/support/TempDir.h"

// A pixmap written as PNG reads back with the same channels, straight alpha included.
namespace {

TEST(PngFile, WritesEveryChannelInPlace) {
    const plinkora_test::TempDir dir;
    platform::Pixmap pm(3, 2);
    // Each value reads 0xRRGGBBAA: 0x12345678 is red 0x12, green 0x34, blue 0x56, alpha 0x78, so
    // swapped channels show up.
    const std::uint32_t pixels[] = {0xFF000000u, 0x00FF0080u, 0x0000FFFFu,
                                    0x12345678u, 0xFFFFFF00u, 0x80808040u};
    std::memcpy(pm.pixels.data(), pixels, sizeof pixels);
    const std::string path = (dir / "p.png").string();
    ASSERT_TRUE(platform::PngFile::Write(pm, path));

    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, 3);
    EXPECT_EQ(rgba->h, 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            // Rows are stepped by pitch, since a surface may pad them beyond w * 4 bytes.
            const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
            std::uint32_t p = 0;
            std::memcpy(&p, row + x * 4, 4);
            EXPECT_EQ(p, pixels[y * 3 + x]) << x << "," << y;
        }
    }
    SDL_FreeSurface(rgba);
}

TEST(PngFile, AFolderThatDoesNotExistIsRefused) {
    const plinkora_test::TempDir dir;
    EXPECT_FALSE(platform::PngFile::Write(platform::Pixmap(2, 2), (dir / "no/p.png").string()));
}

}  // namespace
