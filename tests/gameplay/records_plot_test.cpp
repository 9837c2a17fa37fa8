// The records plot as the scene builds it: the running best drawn as steps, so one game shows
// its line as well as many do.
#include <gtest/gtest.h>

#include <vector>

#include "gameplay/RecordsPanel.h"
#include "tests/gameplay/GameScene.h"

namespace plinkora::testing {
namespace {

struct Piece {
    platform::Vec3 at;
    platform::Vec2 size;
};

std::vector<Piece> RunningBest(platform::GameObject& plot) {
    std::vector<Piece> pieces;
    for (int i = 0; i < plot.childCount(); ++i) {
        platform::GameObject* child = plot.GetChild(i);
        if (child->name == "RunningBest" && child->activeSelf())
            pieces.push_back({child->localPosition, child->size});
    }
    return pieces;
}

std::vector<Piece> PlotOf(const std::vector<int>& scores) {
    GameScene scene(10);
    for (const int score : scores) {
        platform::GameRow row;
        row.size = 10;
        row.score = score;
        platform::Prefs::Backend().AppendGame(row);
    }
    scene.Build(true);
    platform::GameObject* panel = scene.parts.canvas->FindChild("RecordsPanel");
    EXPECT_NE(panel, nullptr);
    if (!panel) return {};
    panel->SetActive(true);
    scene.Frames(1);
    platform::GameObject* plot = panel->FindDeep("RecordsPlot");
    EXPECT_NE(plot, nullptr);
    return plot ? RunningBest(*plot) : std::vector<Piece>{};
}

TEST(RecordsPlot, OneGameShowsItsBestAcrossItsSlot) {
    const std::vector<Piece> pieces = PlotOf({40});
    ASSERT_EQ(pieces.size(), 1u);
    // Ten slots at least across 700 units; a score of 40 on a scale to 50, from the bottom.
    EXPECT_NEAR(pieces[0].size.x, 70.0f, 0.01f);
    EXPECT_NEAR(pieces[0].at.x, -350.0f + 35.0f, 0.01f);
    EXPECT_NEAR(pieces[0].at.y, -250.0f + 500.0f * 40 / 50, 0.01f);
}

TEST(RecordsPlot, TheBestStepsUpWhereAGameBeatItAndStaysLevelOtherwise) {
    // 40, then 90 beats it, then 60 does not.
    const std::vector<Piece> pieces = PlotOf({40, 90, 60});
    ASSERT_EQ(pieces.size(), 4u);
    const float scale = 500.0f / 100;
    // Level across the first slot, up at the second's left edge, level across the last two.
    EXPECT_NEAR(pieces[0].at.y, -250.0f + 40 * scale, 0.01f);
    EXPECT_NEAR(pieces[1].at.x, -350.0f + 70.0f, 0.01f);
    EXPECT_NEAR(pieces[1].size.y, 50 * scale, 0.01f);
    EXPECT_NEAR(pieces[2].at.y, -250.0f + 90 * scale, 0.01f);
    EXPECT_NEAR(pieces[3].at.y, -250.0f + 90 * scale, 0.01f);
    EXPECT_NEAR(pieces[3].at.x, -350.0f + 175.0f, 0.01f);
}

}  // namespace
}  // namespace plinkora::testing
