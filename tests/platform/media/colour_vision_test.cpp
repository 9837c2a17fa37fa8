// The piece colours for colour-blind players, and the symbols that tell pieces apart
// without colour at all.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/media/Pictures.h"
#include "tests/platform/media/ColourScience.h"
#include "tests/platform/media/PixelProbe.h"

namespace platform {
namespace {

using test::DeltaE2000;

// Pairs from Sharma, Wu and Dalal's CIEDE2000 test data, the hue and chroma corners among
// them, so the checks below measure with the published formula.
TEST(ColourScience, Ciede2000MatchesThePublishedTestData) {
    struct Pair {
        test::Lab p, q;
        double dE;
    };
    const Pair pairs[] = {
        {{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
        {{50, -1.3802, -84.2814}, {50, 0, -82.7485}, 1.0000},
        {{50, 0, 0}, {50, -1, 2}, 2.3669},
        {{50, 2.49, -0.001}, {50, -2.49, 0.0009}, 7.1792},
        {{50, -0.001, 2.49}, {50, 0.0009, -2.49}, 4.8045},
        {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
        {{22.7233, 20.0904, -46.694}, {23.0331, 14.973, -42.5619}, 2.0373},
        {{90.9257, -0.5406, -0.9208}, {88.6381, -0.8985, -0.7239}, 1.5381},
        {{2.0776, 0.0795, -1.135}, {0.9033, -0.0636, -0.5514}, 0.9082},
    };
    for (const Pair& pair : pairs) {
        EXPECT_NEAR(DeltaE2000(pair.p, pair.q), pair.dE, 1e-4);
        EXPECT_NEAR(DeltaE2000(pair.q, pair.p), pair.dE, 1e-4) << "not symmetric";
    }
}

// Threshold: a CIEDE2000 difference of 15 is several times what tells two colours apart
// side by side (about 2), enough for two small cells seen apart on the board.
constexpr double kApart = 15.0;

TEST(ColourVision, TheColourBlindPaletteStaysApartForEveryVision) {
    const struct {
        const char* name;
        const test::Matrix3* vision;
    } visions[] = {{"full colour vision", &test::kNormalVision},
                   {"protanopia", &test::kProtanopia},
                   {"deuteranopia", &test::kDeuteranopia}};
    const auto& palette = Pictures::ColourBlindPalette();
    for (const auto& [name, vision] : visions) {
        for (std::size_t i = 0; i < palette.size(); ++i) {
            for (std::size_t j = i + 1; j < palette.size(); ++j) {
                const double dE =
                    DeltaE2000(test::ToLab(test::Seen(*vision, test::LinearRgb(palette[i]))),
                               test::ToLab(test::Seen(*vision, test::LinearRgb(palette[j]))));
                EXPECT_GE(dE, kApart) << name << ": colours " << i << " and " << j;
            }
        }
    }
    // The game's own palette is why: two of its colours run together for these players.
    const auto& plain = Pictures::PiecePalette();
    double closest = 1e9;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        for (std::size_t j = i + 1; j < plain.size(); ++j) {
            closest = std::min(
                closest,
                DeltaE2000(
                    test::ToLab(test::Seen(test::kDeuteranopia, test::LinearRgb(plain[i]))),
                    test::ToLab(test::Seen(test::kDeuteranopia, test::LinearRgb(plain[j])))));
        }
    }
    EXPECT_LT(closest, kApart);
}

// Each marked cell is its plain cell with a symbol painted on it, and no two symbols cover
// the same pixels: the pieces are told apart by shape alone. The colour-blind cells carry
// the same symbols.
TEST(ColourVision, EveryColourCarriesItsOwnSymbol) {
    std::set<std::vector<bool>> shapes;
    for (int k = 0; k < Pictures::kPieceColors; ++k) {
        const std::string name = "cell_mark_" + std::to_string(k);
        SCOPED_TRACE(name);
        const Pixmap marked = Pictures::Paint(name);
        const Pixmap plain = Pictures::Paint("cell_" + std::to_string(k));
        const Pixmap safe = Pictures::Paint("cell_safe_" + std::to_string(k));
        ASSERT_EQ(marked.pixels.size(), plain.pixels.size());
        ASSERT_EQ(safe.pixels.size(), plain.pixels.size());
        std::vector<bool> shape(marked.pixels.size());
        int inked = 0;
        for (std::size_t i = 0; i < marked.pixels.size(); ++i) {
            shape[i] = marked.pixels[i] != plain.pixels[i];
            inked += shape[i] ? 1 : 0;
        }
        EXPECT_GT(inked, 400) << "hardly any symbol";
        EXPECT_LT(inked, static_cast<int>(marked.pixels.size()) / 4)
            << "the symbol hides the colour";
        EXPECT_TRUE(shapes.insert(shape).second) << "the same symbol as another colour";
        // Where the symbol is most solid it stands out from the face of the colour-blind
        // cell too.
        auto colour = [](std::uint32_t p) {
            const test::Rgba c = test::Rgba::Of(p);
            return Color::Rgba8(c.r, c.g, c.b);
        };
        std::size_t solid = 0;
        double most = -1;
        for (std::size_t i = 0; i < marked.pixels.size(); ++i) {
            const double d = test::ContrastRatio(colour(marked.pixels[i]), colour(plain.pixels[i]));
            if (d > most) {
                most = d;
                solid = i;
            }
        }
        EXPECT_GT(
            test::ContrastRatio(colour(safe.pixels[solid]), colour(safe.pixels[64 * 128 + 8 + 4])),
            1.8)
            << "cell_safe_" << k;
    }
}

}  // namespace
}  // namespace platform
