#pragma once

#include "gameplay/HomeOverlay.h"
#include "platform/motion/Animator.h"
#include "platform/routines/Routine.h"
#include "platform/scene/Cloneable.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"
#include "platform/sound/AudioSource.h"

namespace plinkora {

// The home overlay over the game: its buttons grow in, the play button pulses until it is
// pressed, and play hides the overlay and starts (or resumes) the game underneath. The
// overlay's own audio source is muted exactly while "Sound" is 1.
class HomeController : public platform::Cloneable<HomeController, HomeOverlay> {
public:
    platform::Handle<platform::GameObject> btPlay;
    platform::Handle<platform::GameObject> btRank;
    platform::Handle<platform::GameObject> btRate;
    platform::Handle<platform::GameObject> btSetting;
    platform::Handle<platform::Animator> NameAnimator;
    platform::Handle<platform::GameObject> AppPromoteIngame;
    bool loopBtPlay = false;

    void Start() override;
    void OnDisable() override;
    void RemapReferences(const platform::CloneMap& map) override;

    // Pointer down and up on the play button.
    void ClickPlayBt();
    void OnUpButtonPlay();
    void ONbuttonSetSound();
    // Plays the entrance again (the game-over panel's home button).
    void PlayHome() override;

    // The entrance: the buttons grow in, then the play button starts pulsing.
    platform::Routine StartHome() override;
    platform::Routine LoopButtonPlay();
    platform::Routine DelayPlayGame();

private:
    void ApplyMute();
};

}  // namespace plinkora
