/*
 * Checks PngCodec by encoding small generated pictures and decoding them again, whole or with
 * their bytes altered. Encoded supplies the PNG bytes, which the tests then cut, patch or extend
 * at fixed offsets of the PNG layout. Refusals are judged by the error text, and a flaw that can
 * be worked around by the pixels, the log and the captured stderr.
 */
#include "platform/png/PngCodec.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#include "tests/platform/media/LogListener.h"

namespace platform {
namespace {

// The bytes of a pixel depend on x, on y, on neither and on their sum, so swapped axes or channels
// show up in a comparison. Pixel (2, 3) holds 80, 90, 0x80 and 40, from the highest byte down.
Pixmap Gradient(int width, int height) {
    Pixmap pixmap(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            pixmap.at(x, y) = static_cast<std::uint32_t>((x * 40) << 24 | (y * 30) << 16 |
                                                         0x80u << 8 | (x + y) * 8);
    }
    return pixmap;
}

// ASSERT_TRUE cannot be used in a function that returns a value, so a failed encoding is reported
// and an empty string returned.
std::string Encoded(const Pixmap& pixmap) {
    std::string error;
    const auto png = PngCodec().Encode(pixmap, error);
    EXPECT_TRUE(png) << error;
    return png.value_or("");
}

TEST(PngCodec, EncodesAndDecodesEveryPixelWithItsAlpha) {
    const Pixmap picture = Gradient(6, 5);
    const std::string png = Encoded(picture);
    EXPECT_TRUE(PngCodec::LooksLikePng(png));
    EXPECT_EQ(PngCodec::HeaderSize(png), (PixelSize{6, 5}));
    std::string error;
    const auto decoded = PngCodec().Decode(png, {6, 5}, error);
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
        // Width and height are big-endian at offsets 16 and 20, after the 8-byte signature and the
        // chunk's length and type. 0x00011170 is 65536 + 4464 = 70000. The header's checksum no
        // longer matches, yet the error must name the size.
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
    // The encoded picture is 8 x 4, so each bound of 7 or 3 is one too small. 45 bytes keep the
    // signature and header (33 bytes) and 12 more, so the size passes and decoding itself fails.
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
        EXPECT_FALSE(PngCodec().Decode(c.bytes, c.bound, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(PngCodec().Encode(Pixmap{}, error));
}

// What body writes to the process's stderr, by any means (a library's own fprintf too).
std::string Stderr(const std::function<void()>& body) {
    // Flushing before each switch of descriptor 2 keeps earlier output out of the capture and the
    // body's own output in it.
    std::fflush(stderr);
    const int saved = ::dup(2);
    std::FILE* capture = std::tmpfile();
    ::dup2(::fileno(capture), 2);
    body();
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    std::rewind(capture);
    std::string text;
    // An int, since EOF must stay distinct from the byte 0xFF.
    for (int c; (c = std::fgetc(capture)) != EOF;)
        text += static_cast<char>(c);
    std::fclose(capture);
    return text;
}

// A flaw libpng works around is the log's to tell, once a run, never a raw line on stderr;
// the picture is decoded all the same.
TEST(PngCodec, AFlawedPictureIsDecodedAndItsFlawLoggedOnce) {
    const Pixmap picture = Gradient(6, 5);
    std::string png = Encoded(picture);
    // A text chunk after the header, its checksum wrong: libpng warns and skips it.
    const std::string text = "Comment";
    // The length byte is 7 + 5 = 12: "Comment", a zero byte and "flaw". The explicit counts keep
    // zero bytes that would otherwise end the literal.
    std::string chunk = std::string("\0\0\0", 3) + static_cast<char>(text.size() + 5) + "tEXt" +
                        text + std::string(1, '\0') + "flaw" + std::string(4, '\0');
    // 33 is the 8-byte signature plus the 25-byte header chunk.
    png.insert(33, chunk);
    test::LogListener log;
    // Keeps the log's own warning off stderr, so whatever is captured was written there directly.
    Log::SetStderrLevel(LogLevel::Error);
    std::optional<Pixmap> decoded;
    const std::string raw = Stderr([&] {
        std::string error;
        for (int i = 0; i < 2; ++i) {
            decoded = PngCodec().Decode(png, {64, 64}, error);
            EXPECT_TRUE(decoded) << error;
        }
    });
    Log::SetStderrLevel(LogLevel::Warning);
    EXPECT_EQ(raw, "");
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->pixels, picture.pixels);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "a PNG picture has a flaw (tEXt: CRC error)"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

}  // namespace
}  // namespace platform
