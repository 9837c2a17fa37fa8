/*
 * Presses the pause menu's buttons on a whole scene and checks which panels show and what becomes
 * of the game. Each test builds a GameScene, calls the controller's methods in place of clicks,
 * and lets frames or a delivered deal finish what the press started. A saved game has to be stored
 * before Build, and log lines are counted to see how often a step ran.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/gameplay/GameScene.h"

namespace plinkora::testing {
namespace {

using platform::Prefs;

TEST(PauseController, PauseAndContinueShowAndHideThePanel) {
    GameScene scene(8);
    scene.Build();
    scene.pause->OnbuttonPause();
    EXPECT_TRUE(scene.pause->PausePanel->activeSelf());
    EXPECT_EQ(scene.Logged("Pause ----------------------"), 1);
    scene.pause->OnButtonContinue();
    EXPECT_FALSE(scene.pause->PausePanel->activeSelf());
    scene.pause->OnbuttonPause();
    scene.pause->ClickButton();
    EXPECT_FALSE(scene.pause->PausePanel->activeSelf());
}

TEST(PauseController, ReplayStartsANewGameWhenTheTripleArrives) {
    GameScene scene(8);
    scene.SaveGame({"11111111", "2"}, {{{'o', true, 1}, {'i', false, -1}, {'.', true, 3}}}, 64, 70);
    scene.Build();
    scene.controller->StartPlayGame();
    // The deal is fixed before the press that asks for it, so the new tray can be told from the
    // saved one.
    scene.DealFrom({{'T', 'J', 'L'}});
    scene.pause->OnbuttonPause();

    scene.pause->OnButtonReplay();
    EXPECT_FALSE(scene.pause->PausePanel->activeSelf());
    // Replay is 3 as soon as the button returns; the board, score and tray are checked once the
    // deal is delivered.
    EXPECT_EQ(scene.controller->Replay, 3);
    scene.Deliver();

    EXPECT_EQ(scene.Occupancy(), std::vector<std::string>(8, std::string(8, '.')));
    EXPECT_EQ(Prefs::GetInt("SCORE"), 0);
    // Only the running score is lost: 64 goes to 0 while the best of 70 stays.
    EXPECT_EQ(Prefs::GetInt("BestScore"), 70);
    EXPECT_EQ(scene.TrayLetters(), "TJL");
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(scene.piece(i).gameObject().activeSelf());
}

TEST(PauseController, ReplayWithoutAGameOnlyHidesThePanel) {
    GameScene scene(8);
    scene.Build();
    // The controller object still exists, but without the shared instance the button finds no game
    // to restart.
    GameController::GameControllerIns.Reset();
    scene.pause->OnbuttonPause();
    scene.pause->OnButtonReplay();
    EXPECT_FALSE(scene.pause->PausePanel->activeSelf());
    EXPECT_NE(scene.controller->Replay, 3);
}

TEST(PauseController, HomeShowsTheHomePanelAndPlaysItsEntrance) {
    GameScene scene(8);
    scene.Build();
    scene.pause->OnbuttonPause();

    scene.pause->OnButtonHome();
    EXPECT_EQ(scene.Logged("Show Full Banner"), 1);
    EXPECT_FALSE(scene.pause->PausePanel->activeSelf());
    EXPECT_TRUE(scene.pause->HomePanel->activeSelf());
    // The entrance run by the pause controller, plus the one the overlay's first start runs.
    EXPECT_EQ(scene.Logged("Log Open Home Scene"), 1);
    scene.Frames(1);
    EXPECT_EQ(scene.Logged("Log Open Home Scene"), 2);
    scene.Frames(60);
    EXPECT_FLOAT_EQ(scene.home->btPlay->localScale.x, 1.0f);

    scene.pause->OnbuttonPlayHome();
    EXPECT_FALSE(scene.pause->HomePanel->activeSelf());
    // The board hides, then its intro brings the cells back over a few frames.
    EXPECT_EQ(scene.cell(0, 0).gameObject().localScale.x, 0.0f);
    scene.Frames(40);
    EXPECT_FLOAT_EQ(scene.cell(7, 7).gameObject().localScale.x, 1.0f);
}

TEST(PauseController, WaiteDisActiveHidesAfterTheGivenGameTime) {
    GameScene scene(8);
    scene.Build();
    platform::GameObject* target = platform::GameObject::Create("Target");
    scene.pause->StartRoutine(scene.pause->WaiteDisActive(target, 0.5f));
    // Half a second is 30 frames, so the target still shows after 29 and is gone with the next.
    scene.Frames(29);
    EXPECT_TRUE(target->activeSelf());
    scene.Frames(1);
    EXPECT_FALSE(target->activeSelf());

    target->SetActive(true);
    scene.pause->ActiveObject(target);
    // The target starts from scale 0 and has to be at full size 6 frames, or 0.1 s, later.
    EXPECT_EQ(target->localScale.x, 0.0f);
    scene.Frames(6);
    EXPECT_FLOAT_EQ(target->localScale.x, 1.0f);
}

}  // namespace
}  // namespace plinkora::testing
