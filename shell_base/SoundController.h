#pragma once

#include <string>
#include <string_view>

#include "platform/scene/Cloneable.h"
#include "platform/scene/Handle.h"
#include "platform/sound/Audio.h"
#include "platform/sound/AudioSource.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Sprite.h"

namespace plinkora {

// Plays the game's sound effects, owns the sound switch ("Sound": 0 or absent on, 1 off)
// and the volume heard while it is on ("SoundVolume": 1 low, 2 medium, 3 or absent high),
// with a button picture for each level, and opens the settings panel's outbound links. Every
// effect request is dropped while the sound is off; both keys are read afresh at each request.
class SoundController : public platform::Cloneable<SoundController> {
public:
    static constexpr std::string_view kSoundKey = "Sound";
    static constexpr std::string_view kVolumeKey = "SoundVolume";
    // Levels: 0 is off, then low, medium and high.
    static constexpr int kLevels = 4;
    static constexpr int kHigh = 3;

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
    std::string SoundPlay{kSoundKey};
    static inline platform::Handle<SoundController> SoundControlerIns;
    // OnSp shows high; low and medium have their own.
    platform::Sprite OnSp;
    platform::Sprite OffSp;
    platform::Sprite LowSp;
    platform::Sprite MediumSp;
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

    // The pause panel's switch: off, or back on at the level heard before.
    void OnButtonSound();
    // The settings row: off, low, medium, high and round again; it clicks at every level
    // it turns to, so the player hears it, and stays quiet turning off.
    void OnButtonVolume();
    void initbtSOund();

    // The level stored now (a volume outside 1..3 reads as high).
    static int Level();
    static std::string_view LevelName(int level);
    // The share of full loudness each level plays at.
    static float LevelVolume(int level);
    // Hands the stored level's volume to the audio back end.
    static void ApplyLevel();
    platform::Sprite LevelSprite(int level) const;
    // The links; each says whether the page could be handed to a browser.
    bool PP();
    bool Rating();
    bool MoreGame();

private:
    void Play(platform::AudioClip clip);
    void ShowSwitch(platform::Sprite sprite);
};

}  // namespace plinkora
