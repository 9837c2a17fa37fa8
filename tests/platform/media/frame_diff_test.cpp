#include "platform/media/FrameDiff.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/media/DirtyRegion.h"

namespace platform {
namespace {

using Indices = std::vector<std::size_t>;

// One item per letter, told apart by where it is; capitals are a decoration's.
DrawList Frame(const std::string& letters) {
    DrawList list;
    for (const char c : letters) {
        DrawItem item;
        item.center = {static_cast<float>(std::tolower(c)), 0};
        item.decoration = std::isupper(static_cast<unsigned char>(c)) != 0;
        list.push_back(item);
    }
    return list;
}

TEST(FrameDiff, PairsTheItemsThatStayedAndNamesTheRest) {
    const struct {
        const char* was;
        const char* now;
        Indices gone;
        Indices fresh;
        bool looksOnly;
    } cases[] = {
        {"abcd", "abcd", {}, {}, true},
        {"", "", {}, {}, true},
        {"abcd", "abxd", {2}, {2}, false},
        // Left out and put in: the items after still pair with their old selves.
        {"abcdefgh", "abdefgh", {2}, {}, false},
        {"abcdefgh", "abcXdefgh", {}, {3}, true},
        {"aBcDe", "aBce", {3}, {}, true},
        // The same place, but no longer a decoration's: that is a change of its own.
        {"aBcDe", "aBcde", {3}, {3}, false},
        {"abcdefgh", "abcdefghij", {}, {8, 9}, false},
        {"abcdefgh", "abc", {3, 4, 5, 6, 7}, {}, false},
        {"abc", "", {0, 1, 2}, {}, false},
        // Reversed: only j is near enough to be found again; the rest differs one by one.
        {"abcdefghijkl",
         "lkjihgfedcba",
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11},
         {0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11},
         false},
        {"aBCd", "aCBd", {1}, {2}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.was) + " -> " + c.now);
        const DrawList was = Frame(c.was);
        const DrawList now = Frame(c.now);
        const FrameDiff diff(was, now);
        EXPECT_EQ(diff.gone(), c.gone);
        EXPECT_EQ(diff.fresh(), c.fresh);
        EXPECT_EQ(diff.same(), c.gone.empty() && c.fresh.empty());
        EXPECT_EQ(diff.looksOnly(), c.looksOnly);
        // Every item of the new frame is fresh or the same as the one it came from.
        ASSERT_EQ(diff.source().size(), now.size());
        for (std::size_t k = 0; k < now.size(); ++k) {
            const bool fresh = std::find(c.fresh.begin(), c.fresh.end(), k) != c.fresh.end();
            EXPECT_EQ(diff.source()[k] == FrameDiff::kNone, fresh) << k;
            if (!fresh) EXPECT_EQ(was[diff.source()[k]], now[k]) << k;
        }
    }
}

TEST(DirtyRegion, MergesWhatOverlapsOrNearlyTouchesAndKeepsToTheWindow) {
    DirtyRegion region({540, 960});
    region.Add({10, 10, 50, 50});
    region.Add({300, 800, 340, 840});
    EXPECT_EQ(region.parts().size(), 2u);
    // Near the first part: one part covering both.
    region.Add({60, 20, 80, 40});
    EXPECT_EQ(region.parts(), (std::vector<PixelRect>{{300, 800, 340, 840}, {10, 10, 80, 50}}));
    // A part that joins the two merges all three.
    region.Add({40, 40, 320, 820});
    EXPECT_EQ(region.parts(), (std::vector<PixelRect>{{10, 10, 340, 840}}));
    // Past the window's edges it is cut; outside, or empty, it adds nothing.
    DirtyRegion edges({540, 960});
    edges.Add({-20, 900, 30, 1000});
    edges.Add({600, 0, 700, 10});
    edges.Add({100, 100, 100, 200});
    EXPECT_EQ(edges.parts(), (std::vector<PixelRect>{{0, 900, 30, 960}}));
}

TEST(DirtyRegion, ManyPartsBecomeOneAndMostOfTheWindowIsDrawnWhole) {
    DirtyRegion region({540, 960});
    for (int i = 0; i < static_cast<int>(DirtyRegion::kMaxParts); ++i)
        region.Add({i * 60, i * 100, i * 60 + 10, i * 100 + 10});
    EXPECT_EQ(region.parts().size(), DirtyRegion::kMaxParts);
    EXPECT_FALSE(region.MostOfTheWindow());
    region.Add({500, 940, 510, 950});
    EXPECT_EQ(region.parts(), (std::vector<PixelRect>{{0, 0, 510, 950}}));
    EXPECT_TRUE(region.MostOfTheWindow());
    DirtyRegion half({100, 100});
    half.Add({0, 0, 100, 49});
    EXPECT_FALSE(half.MostOfTheWindow());
    half.Add({0, 80, 100, 81});
    EXPECT_TRUE(half.MostOfTheWindow());
}

}  // namespace
}  // namespace platform
