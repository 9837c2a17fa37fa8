/*
 * Follows the player between the home overlay and the game, in both directions. The first test
 * enters a saved game from the overlay. The second returns to the overlay from a finished game and
 * then plays again. Both check that leaving the overlay brings up the tray that is already there.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/gameplay/GameScene.h"

namespace plinkora::testing {
namespace {

TEST(HomeFlow, PlayHidesTheOverlayRestoresTheTrayAndPlaysTheBoardIntro) {
    GameScene scene(8);
    scene.SaveGame({"", "..2"}, {{{'o', true, 1}, {'i', true, 2}, {'.', false, -1}}}, 5);
    scene.Build(true);
    scene.Frames(60);
    // The count is taken before play is pressed, so the later check sees only the sound added by
    // entering the game.
    const int setBlock = scene.audio.PlayedCount(scene.sound->SetBlockSound);

    scene.home->ClickPlayBt();
    scene.home->OnUpButtonPlay();
    scene.Frames(1);

    EXPECT_FALSE(scene.home->gameObject().activeSelf());
    // Both button handlers were called, yet the game may be entered only once.
    EXPECT_EQ(scene.Logged("Log event scene main"), 1);
    EXPECT_TRUE(scene.piece(0).gameObject().activeSelf());
    EXPECT_EQ(scene.piece(0).numberBlock, 'o');
    EXPECT_FALSE(scene.piece(2).gameObject().activeSelf());
    EXPECT_EQ(scene.audio.PlayedCount(scene.sound->SetBlockSound), setBlock + 1);
    // The intro sweeps the hidden board back in within a board's worth of frames.
    scene.Frames(8 + 20);
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c)
            EXPECT_FLOAT_EQ(scene.cell(r, c).gameObject().localScale.x, 1);
    }
    EXPECT_TRUE(scene.cell(1, 2).IsBlock);
}

TEST(HomeFlow, HomeFromTheGameOverPanelDealsTheNewGameWhileTheOverlayIsUp) {
    GameScene scene(8);
    // Dropping the single cell on (7, 7) completes the chequered pattern. No line is full and no 3
    // × 3 square is free, so the two remaining pieces end the game.
    scene.SaveGame({"0.0.0.0.", ".0.0.0.0", "0.0.0.0.", ".0.0.0.0", "0.0.0.0.", ".0.0.0.0",
                    "0.0.0.0.", ".0.0.0.."},
                   {{{'.', true, 0}, {'O', true, 1}, {'O', true, 2}}}, 40, 50);
    scene.Build();
    scene.controller->StartPlayGame();
    scene.Frames(30);
    scene.Drop(0, 7, 7);
    scene.Frames(125);
    ASSERT_TRUE(scene.gameOverPanel->gameObject().activeSelf());
    // The triple is set before going home, because that step already starts the new game.
    scene.DealFrom({{'o', 'o', 'o'}});

    scene.gameOverPanel->GoHome();
    EXPECT_TRUE(scene.home->gameObject().activeSelf());
    EXPECT_EQ(scene.Logged("Log Open Home Scene"), 1);
    // The pieces arrive while the overlay covers the board, and the old board and its score must
    // be gone by then.
    scene.Deliver();
    EXPECT_EQ(scene.Occupancy(), std::vector<std::string>(8, std::string(8, '.')));
    EXPECT_EQ(platform::Prefs::GetInt("SCORE"), 0);

    scene.Frames(5);
    scene.home->OnUpButtonPlay();
    scene.Frames(1);
    EXPECT_FALSE(scene.home->gameObject().activeSelf());
    // The new game is already dealt: play only resumes it.
    EXPECT_EQ(scene.TrayLetters(), "ooo");
    // Mode 1 shows that play left no further deal pending.
    EXPECT_EQ(scene.controller->Replay, 1);
}

}  // namespace
}  // namespace plinkora::testing
