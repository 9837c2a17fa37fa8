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
    // Count-up speed, points per second.
    int speedScore = 100;
    bool isShowAds = false;
    float targetScore = 0.0f;
    float currentScore = 0.0f;

    void OnEnable() override;
    void Update() override;
    void RemapReferences(const platform::CloneMap& map) override;

    platform::Routine IEShowAd();
    // Leaves the game over with the board unchanged: touches unblocked, "GameOver" 0, the
    // panel hidden, the tray's cells back in the pool, and a fresh tray requested so that
    // play can go on.
    void Continue();
    void GoHome();
    void ActiveGame();
    void Cancel();
    void OnClickAds();
};

}  // namespace plinkora
