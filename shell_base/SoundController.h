#pragma once

#include <string>

#include "platform/scene/Cloneable.h"
#include "platform/scene/Handle.h"
#include "platform/sound/Audio.h"
#include "platform/sound/AudioSource.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Sprite.h"

namespace plinkora {

// Plays the game's sound effects, owns the sound switch ("Sound": 0 or absent on, 1 off)
// with its two button pictures, and opens the settings panel's outbound links. Every effect
// request is dropped while the sound is off; the switch is read afresh at each request.
class SoundController : public platform::Cloneable<SoundController> {
public:
    platform::AudioClip ClickSound;
    platform::AudioClip GameOverSound;
    platform::AudioClip ItemSound;
    platform::AudioClip BoomSound;
    platform::AudioClip ComboLineSound;
    platform::AudioClip SetBlockSound;
    platform::AudioClip PutSound;
    platform::AudioClip PiecesSound;
    platform::AudioClip eatSound;
    platform::Handle<platform::AudioSource> AudioSourceIns;
    std::string SoundPlay = "Sound";
    static inline platform::Handle<SoundController> SoundControlerIns;
    platform::Sprite OnSp;
    platform::Sprite OffSp;
    platform::Handle<platform::Image> BtImSound;
    platform::Handle<platform::Image> BtSound2;

    void Start() override;
    void RemapReferences(const platform::CloneMap& map) override;

    void PlayClickSound();
    void playGameOverSound();
    void PlayItemSound();
    void PlayBoomSound();
    void PlaySetBlockSound();
    void PlayPutSound();
    void PlayPiecesSound();
    void PlayEatSound();

    void OnButtonSound();
    void initbtSOund();
    // The links; each says whether the page could be handed to a browser.
    bool PP();
    bool Rating();
    bool MoreGame();

private:
    bool SoundOn() const;
    void Play(platform::AudioClip clip);
    void ShowSwitch(platform::Sprite sprite);
};

}  // namespace plinkora
