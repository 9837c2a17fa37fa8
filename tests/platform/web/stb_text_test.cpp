// The browser's text against the desktop's: stb_truetype over the same DejaVu fonts must
// give every string the box SDL_ttf gives it, and put its ink where SDL_ttf puts it, so a
// label that fits in the window fits in the page.
#include "platform/web/StbTextRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/TtfText.h"

namespace platform {
namespace {

struct Ttf {
    Ttf() { ok = TTF_Init() == 0; }
    ~Ttf() {
        fonts[0].reset();
        fonts[1].reset();
        if (ok) TTF_Quit();
    }
    TTF_Font* Font(bool bold, int pixelSize) {
        auto& font = fonts[bold ? 1 : 0];
        if (!font) {
            font.reset(TTF_OpenFont(
                bold ? StbTextRasterizer::kBoldFont : StbTextRasterizer::kRegularFont, 32));
            if (font) TTF_SetFontHinting(font.get(), TTF_HINTING_LIGHT);
        }
        if (font) TTF_SetFontSize(font.get(), pixelSize);
        return font.get();
    }
    bool ok = false;
    std::unique_ptr<TTF_Font, decltype(&TTF_CloseFont)> fonts[2]{{nullptr, &TTF_CloseFont},
                                                                 {nullptr, &TTF_CloseFont}};
};

// The desktop's rendering exactly as its text cache asks for it.
SDL_Surface* DesktopText(TTF_Font* font, const std::string& text, TextAlign align) {
    const SDL_Color white{255, 255, 255, 255};
    if (text.find('\n') == std::string::npos)
        return TTF_RenderUTF8_Blended(font, text.c_str(), white);
    TTF_SetFontWrappedAlign(font, align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                  : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                              : TTF_WRAPPED_ALIGN_CENTER);
    return TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, 0);
}

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// Texts of the game and the awkward cases: overhangs (j, f, y), wide letters, digits, quotes,
// Latin-1 and symbols, control characters, breaks at either end, and malformed UTF-8.
const std::vector<std::string> kTexts = {
    "Plinkora",
    "Loading...",
    "Score: 1234",
    "Best Score",
    "0123456789",
    "Not being saved: the browser's storage is full",
    "Video not available now. Wait a second and Try again!",
    "you have to watch until ending video",
    "jump fly gj",
    "AV To Wa WAVE",
    "\"Quoted\" 'x' (1/2) _under_",
    "x\xc3\x97y caf\xc3\xa9 \xe2\x98\x85",
    "x\ty",
    "a\rb",
    "Reviewing the game...",
    "Score\n12345",
    "Game\nOver\nTry again",
    "ab  \nc",
    "\nb",
    "a\n",
    "a\n\n",
    "bad \xff\xfe utf-8 \xe2\x82",
};

TEST(StbTextRasterizer, HasTheDesktopFontMetricsAtEverySize) {
    Ttf ttf;
    ASSERT_TRUE(ttf.ok);
    StbTextRasterizer stb;
    for (const bool bold : {false, true}) {
        for (int px = 1; px <= StbTextRasterizer::kMaxPixelSize; ++px) {
            TTF_Font* font = ttf.Font(bold, px);
            ASSERT_NE(font, nullptr);
            const auto m = stb.FontMetrics(px, bold);
            ASSERT_TRUE(m);
            SCOPED_TRACE(std::to_string(px) + (bold ? " bold" : " regular"));
            EXPECT_EQ(m->ascent, TTF_FontAscent(font));
            EXPECT_EQ(m->descent, TTF_FontDescent(font));
            EXPECT_EQ(m->height, TTF_FontHeight(font));
            EXPECT_EQ(m->lineSkip, TTF_FontLineSkip(font));
        }
    }
    EXPECT_FALSE(stb.FontMetrics(0, false));
    EXPECT_FALSE(stb.FontMetrics(StbTextRasterizer::kMaxPixelSize + 1, true));
}

// Every text at sizes from the renderer's smallest (16 pixels) to the title's, in both
// faces: a box at most a pixel off either way, and exactly the desktop's for nearly all;
// FreeType's hinting moves a few outlines at a few sizes by a pixel where stb does not.
TEST(StbTextRasterizer, LaysEveryTextOutInTheDesktopsBox) {
    Ttf ttf;
    ASSERT_TRUE(ttf.ok);
    StbTextRasterizer stb;
    int cases = 0;
    int exactWidth = 0;
    int exactHeight = 0;
    for (const bool bold : {false, true}) {
        for (int px = 16; px <= 230; px += 7) {
            TTF_Font* font = ttf.Font(bold, px);
            for (const std::string& text : kTexts) {
                SCOPED_TRACE("\"" + text + "\" at " + std::to_string(px) + (bold ? " bold" : ""));
                const Surface desktop(DesktopText(font, text, TextAlign::Center), &SDL_FreeSurface);
                ASSERT_TRUE(desktop);
                const auto measured = stb.BoxSize(text, px, bold);
                const auto bitmap = stb.Coverage(text, px, bold, TextAlign::Center);
                ASSERT_TRUE(measured && bitmap);
                EXPECT_EQ(bitmap->width, measured->width);
                EXPECT_EQ(bitmap->height, measured->height);
                EXPECT_LE(std::abs(measured->width - desktop->w), 1) << measured->width;
                EXPECT_LE(std::abs(measured->height - desktop->h), 1) << measured->height;
                ++cases;
                if (measured->width == desktop->w) ++exactWidth;
                if (measured->height == desktop->h) ++exactHeight;
            }
        }
    }
    EXPECT_GE(exactWidth * 100, cases * 99) << exactWidth << " of " << cases << " as wide";
    EXPECT_GE(exactHeight * 100, cases * 97) << exactHeight << " of " << cases << " as tall";
    EXPECT_FALSE(stb.BoxSize("", 20, false));
    EXPECT_FALSE(stb.Coverage("", 20, false, TextAlign::Left));
}

struct Ink {
    int left = 1 << 20;
    int right = -1;
    int top = 1 << 20;
    int bottom = -1;
};

// The ink's box in each band of `pitch` rows.
template <class AlphaAt>
std::vector<Ink> InkPerLine(int width, int height, int pitch, AlphaAt alpha) {
    std::vector<Ink> lines(static_cast<std::size_t>(height / pitch));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (alpha(x, y) < 64) continue;
            Ink& ink = lines[static_cast<std::size_t>(std::min(y / pitch, height / pitch - 1))];
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
        }
    }
    return lines;
}

// Where the glyphs land: the baseline, the pen and each line's alignment put the ink of
// every line within a pixel or two of the desktop's (two rasterisers never agree to the
// pixel on anti-aliased edges).
TEST(StbTextRasterizer, PutsTheInkWhereTheDesktopPutsIt) {
    Ttf ttf;
    ASSERT_TRUE(ttf.ok);
    StbTextRasterizer stb;
    const std::vector<std::string> texts = {"Plinkora",       "Score: 1234",
                                            "jump fly gj",    "Game\nOver\nTry again",
                                            "Best\nScore 12", "ab  \nc"};
    for (const TextAlign align : {TextAlign::Left, TextAlign::Center, TextAlign::Right}) {
        for (const bool bold : {false, true}) {
            for (const int px : {16, 33, 75, 150, 211}) {
                TTF_Font* font = ttf.Font(bold, px);
                for (const std::string& text : texts) {
                    SCOPED_TRACE("\"" + text + "\" at " + std::to_string(px) +
                                 (bold ? " bold" : "") + " align " +
                                 std::to_string(static_cast<int>(align)));
                    Surface desktop(DesktopText(font, text, align), &SDL_FreeSurface);
                    ASSERT_TRUE(desktop);
                    Surface rgba(SDL_ConvertSurfaceFormat(desktop.get(), SDL_PIXELFORMAT_RGBA32, 0),
                                 &SDL_FreeSurface);
                    const auto bitmap = stb.Coverage(text, px, bold, align);
                    ASSERT_TRUE(bitmap);
                    const int pitch = text.find('\n') == std::string::npos ? TTF_FontHeight(font)
                                                                           : TTF_FontLineSkip(font);
                    const auto theirs = InkPerLine(rgba->w, rgba->h, pitch, [&](int x, int y) {
                        return static_cast<const Uint8*>(rgba->pixels)[y * rgba->pitch + x * 4 + 3];
                    });
                    const auto ours =
                        InkPerLine(bitmap->width, bitmap->height, pitch, [&](int x, int y) {
                            return bitmap->alpha[static_cast<std::size_t>(y * bitmap->width + x)];
                        });
                    ASSERT_EQ(ours.size(), theirs.size());
                    const int slack = px >= 100 ? 2 : 1;
                    for (std::size_t l = 0; l < ours.size(); ++l) {
                        SCOPED_TRACE("line " + std::to_string(l));
                        EXPECT_NEAR(ours[l].left, theirs[l].left, slack);
                        EXPECT_NEAR(ours[l].right, theirs[l].right, slack);
                        EXPECT_NEAR(ours[l].top, theirs[l].top, slack);
                        EXPECT_NEAR(ours[l].bottom, theirs[l].bottom, slack);
                    }
                }
            }
        }
    }
}

// The measure texts break their lines by: the desktop's own measure, within a pixel, so a
// label breaks where it breaks in the window; nothing for what cannot be drawn.
TEST(StbTextRasterizer, MeasuresAsTheDesktopMeasures) {
    TtfText desktop;
    StbTextRasterizer page;
    int cases = 0;
    int exact = 0;
    for (const bool bold : {false, true}) {
        for (int px = 16; px <= 230; px += 19) {
            for (const std::string& text : kTexts) {
                SCOPED_TRACE("\"" + text + "\" at " + std::to_string(px) + (bold ? " bold" : ""));
                const Vec2 want = desktop.Measure(text, px, bold);
                const Vec2 got = page.Measure(text, px, bold);
                EXPECT_LE(std::abs(got.x - want.x), 1.0f) << got.x << " for " << want.x;
                EXPECT_EQ(got.y, want.y);
                ++cases;
                if (got.x == want.x) ++exact;
            }
        }
    }
    EXPECT_GE(exact * 100, cases * 99) << exact << " of " << cases << " as wide";
    // The interface's pixmap is the coverage as white's alpha.
    const auto coverage = page.Coverage("Score\n12", 40, true, TextAlign::Right);
    const auto pixmap = page.Rasterise("Score\n12", 40, true, TextAlign::Right);
    ASSERT_TRUE(coverage && pixmap);
    ASSERT_EQ(pixmap->width, coverage->width);
    ASSERT_EQ(pixmap->height, coverage->height);
    for (std::size_t i = 0; i < pixmap->pixels.size(); ++i)
        ASSERT_EQ(pixmap->pixels[i], 0xffffff00u | coverage->alpha[i]) << i;
    for (const auto& [text, px] : std::vector<std::pair<std::string, int>>{
             {"", 20}, {"x", 0}, {"x", StbTextRasterizer::kMaxPixelSize + 1}}) {
        EXPECT_EQ(page.Measure(text, px, false).x, 0.0f);
        EXPECT_EQ(page.Measure(text, px, false).y, 0.0f);
    }
}

TEST(StbTextRasterizer, AMissingFontDrawsNothingAndSaysSoOnce) {
    StbTextRasterizer stb("/nonexistent/regular.ttf", StbTextRasterizer::kBoldFont);
    EXPECT_FALSE(stb.Coverage("Plinkora", 32, false, TextAlign::Center));
    EXPECT_FALSE(stb.BoxSize("Plinkora", 32, false));
    EXPECT_TRUE(stb.Coverage("Plinkora", 32, true, TextAlign::Center));
}

}  // namespace
}  // namespace platform
