/*
 * Checks the painted pictures that the game draws with: their catalogue, sizes, colours and
 * opacity. Most tests share one book, filled once for the whole suite, and look pictures up in it
 * by name. They only read from it, so their order does not matter. The last test paints by name
 * directly, without the book.
 */
#include "platform/media/Pictures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "tests/platform/media/PixelProbe.h"

namespace platform {
namespace {

using test::Rgba;

// Straight-line distance between two colours in RGB, leaving alpha out. It runs from 0 to about
// 442, between black and white.
double Distance(Rgba a, Rgba b) {
    return std::sqrt(double(a.r - b.r) * (a.r - b.r) + double(a.g - b.g) * (a.g - b.g) +
                     double(a.b - b.b) * (a.b - b.b));
}

// Painting every picture is done once per suite rather than per test, so the book is a static
// pointer that the suite's set-up creates and its tear-down deletes.
class PicturesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        book_ = new PictureBook;
        Pictures::AddAll(*book_);
    }
    static void TearDownTestSuite() {
        delete book_;
        book_ = nullptr;
    }
    static const Pixmap& Get(const std::string& name) {
        const Sprite s = book_->Find(name);
        EXPECT_TRUE(s.valid()) << name;
        static const Pixmap kNone;
        return s.valid() ? book_->Get(s) : kNone;
    }
    static PictureBook* book_;
};
PictureBook* PicturesTest::book_ = nullptr;

TEST_F(PicturesTest, EveryCataloguedPictureIsPaintedOnceAtItsSize) {
    const auto catalogue = Pictures::Catalogue();
    // Equal counts, together with the unique names found below, rule out an extra picture as well
    // as a missing one.
    EXPECT_EQ(book_->size(), static_cast<int>(catalogue.size()));
    std::set<std::string_view> names;
    for (const auto& entry : catalogue) {
        SCOPED_TRACE(std::string(entry.name));
        EXPECT_TRUE(names.insert(entry.name).second) << "listed twice";
        const Pixmap& pm = Get(std::string(entry.name));
        EXPECT_EQ(pm.width, entry.size.width);
        EXPECT_EQ(pm.height, entry.size.height);
        EXPECT_EQ(pm.pixels.size(), static_cast<std::size_t>(pm.width) * pm.height);
        EXPECT_GT(test::Ink::Of(pm).coverage, 0.05) << "hardly anything painted";
    }
    // These names are spelled out because the loop above would still pass if a picture vanished
    // from both the catalogue and the book.
    for (const char* needed : {"cell_0",           "cell_6",         "cell_empty_day",
                               "cell_empty_night", "panel",          "panel_shadow",
                               "button_round",     "button_wide",    "icon_pause",
                               "icon_play",        "icon_home",      "icon_replay",
                               "icon_sound_on",    "icon_sound_off", "icon_continue",
                               "icon_day",         "icon_night",     "icon_change_pieces",
                               "icon_bomb",        "icon_one_cell",  "icon_star",
                               "icon_close",       "white",          "fill_bar"}) {
        EXPECT_TRUE(names.count(needed)) << needed;
    }
}

TEST_F(PicturesTest, PieceColoursAreDistinctAndStandOutOnBothBoards) {
    const Rgba day = Rgba::At(Get("cell_empty_day"), 64, 64);
    const Rgba night = Rgba::At(Get("cell_empty_night"), 64, 64);
    std::vector<Rgba> faces;
    for (int k = 0; k < Pictures::kPieceColors; ++k) {
        const Pixmap& cell = Get("cell_" + std::to_string(k));
        const Rgba face = Rgba::At(cell, 64, 80);
        EXPECT_EQ(face.a, 255);
        EXPECT_GT(Distance(face, day), 70) << "cell_" << k << " on the day board";
        EXPECT_GT(Distance(face, night), 110) << "cell_" << k << " on the night board";
        // Comparing with the earlier faces only checks each pair once.
        for (std::size_t j = 0; j < faces.size(); ++j) {
            EXPECT_GT(Distance(face, faces[j]), 60) << "cell_" << k << " and cell_" << j;
        }
        faces.push_back(face);
    }
    // The index just past the last colour must be unknown, or the loop above would have left a
    // piece colour unchecked.
    EXPECT_FALSE(book_->Find("cell_" + std::to_string(Pictures::kPieceColors)).valid());
}

TEST_F(PicturesTest, CellsAreRoundedAndOpaqueInside) {
    for (const char* name : {"cell_0", "cell_3", "cell_empty_day", "cell_empty_night"}) {
        const Pixmap& cell = Get(name);
        EXPECT_EQ(Rgba::At(cell, 1, 1).a, 0) << name;
        EXPECT_EQ(Rgba::At(cell, 126, 126).a, 0) << name;
        EXPECT_EQ(Rgba::At(cell, 64, 6).a, 255) << name;
        EXPECT_EQ(Rgba::At(cell, 64, 64).a, 255) << name;
    }
}

TEST_F(PicturesTest, WhiteIconsAreWhiteWhereverTheyAreSolid) {
    // Solid pixels must be white so a tint colours the icon exactly.
    for (const char* name :
         {"icon_pause", "icon_play", "icon_home", "icon_replay", "icon_sound_on", "icon_sound_off",
          "icon_continue", "icon_close", "icon_change_pieces", "icon_video"}) {
        const Pixmap& icon = Get(name);
        int solid = 0;
        for (std::uint32_t p : icon.pixels) {
            // Antialiased rims have a lower alpha and are left out; only fully opaque pixels count
            // as solid.
            if ((p & 0xFF) == 0xFF) {
                ++solid;
                EXPECT_EQ(p, 0xFFFFFFFFu) << name;
                // One wrong pixel is enough to report; going on could repeat the same failure
                // thousands of times.
                if (p != 0xFFFFFFFFu) break;
            }
        }
        // Without a minimum, an icon with no solid pixels would pass the colour check unexamined.
        EXPECT_GT(solid, 200) << name;
    }
}

TEST_F(PicturesTest, WhiteIsPlainWhite) {
    for (std::uint32_t p : Get("white").pixels)
        EXPECT_EQ(p, 0xFFFFFFFFu);
}

TEST_F(PicturesTest, AnUnknownNamePaintsNothing) {
    // A name with the right prefix is not enough; the number must belong to a piece colour.
    EXPECT_EQ(Pictures::Paint("cell_9").width, 0);
    EXPECT_EQ(Pictures::Paint("no_such_picture").pixels.size(), 0u);
}

}  // namespace
}  // namespace platform
