#pragma once

#include <vector>

#include "platform/routines/Routine.h"
#include "platform/scene/Cloneable.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"
#include "platform/widgets/Text.h"

namespace plinkora {

class HomeOverlay;

// The game-over panel: each time it opens it counts the final score up in real time, the one
// place the score shows while it is open, with the best the game had to beat under it ("Best
// N", and "New best!" the moment the count passes it); then it shows its buttons, which
// continue the game, go home while a new game is dealt, or replay (the game controller's
// replay operations).
class PanelGameOver : public platform::Cloneable<PanelGameOver> {
public:
    platform::Handle<HomeOverlay> homeController;
    platform::Handle<platform::GameObject> buttons;
    // The best line, and the score counting up.
    platform::Handle<platform::Text> textHScore;
    platform::Handle<platform::Text> textScore;
    // The continue control, shown only while the game has its one continue left. Without
    // it its row (continueRowPitch tall with its gap) closes up and the buttons stay centred
    // where the whole group was.
    platform::Handle<platform::GameObject> buttonContinue;
    float continueRowPitch = 0.0f;
    // The game's own score and best, hidden while the panel shows the score.
    std::vector<platform::Handle<platform::GameObject>> hiddenWhileOpen;
    // Count-up speed, points per second.
    int speedScore = 100;
    bool isShowAds = false;
    float targetScore = 0.0f;
    float currentScore = 0.0f;
    // The best score before this game; the count passing it is a new best.
    int bestToBeat = 0;
    bool newBest = false;

    static constexpr float kNewBestPop = 0.35f;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void RemapReferences(const platform::CloneMap& map) override;

    platform::Routine IEShowAd();
    // The continue control: a game's one continue, earned by a finished rewarded video, or
    // given freely when this run shows no adverts.
    void OnButtonContinue();
    // Leaves the game over with the board unchanged: touches unblocked, "GameOver" 0, the
    // panel hidden, the tray's cells back in the pool, the continue marked used and three
    // fresh pieces requested from the easier dealer so that play can go on.
    void Continue();
    void GoHome();
    void ActiveGame();
    void Cancel();
    void OnClickAds();

private:
    void ArrangeButtons(bool withContinue);
    void ShowBest();

    // The group's height and each button's, as the scene laid them out.
    std::vector<float> designY_;
};

}  // namespace plinkora
