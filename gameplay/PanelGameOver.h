#pragma once

#include "platform/Cloneable.h"
#include "platform/GameObject.h"
#include "platform/Handle.h"
#include "platform/Routine.h"
#include "platform/Text.h"

namespace plinkora {

class HomeOverlay;

// The game-over panel: each time it opens it counts the final score up in real time, then
// shows its buttons; they continue the game, go home while a new game is dealt, or replay
// (the game controller's replay operations).
class PanelGameOver : public platform::Cloneable<PanelGameOver> {
public:
    platform::Handle<HomeOverlay> homeController;
    platform::Handle<platform::GameObject> buttons;
    platform::Handle<platform::Text> textHScore;
    platform::Handle<platform::Text> textScore;
    // The continue control, shown only while the game has its one continue left.
    platform::Handle<platform::GameObject> buttonContinue;
    // Count-up speed, points per second.
    int speedScore = 100;
    bool isShowAds = false;
    float targetScore = 0.0f;
    float currentScore = 0.0f;

    void OnEnable() override;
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
};

}  // namespace plinkora
