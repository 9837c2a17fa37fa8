/*
 * Turns two stored preferences into what the player hears and sees. Level() folds the switch and
 * the volume into one number from 0 to 3, and the loudness and the picture derive from it. Both
 * buttons write the preferences first and then call initbtSOund, which reads them back for the
 * audio back end and the two switch images. Effects go through Play, which checks the level again
 * before each clip.
 */
#include "shell_base/SoundController.h"

#include <string>

#include "platform/prefs/Prefs.h"
#include "platform/scene/Runtime.h"
#include "platform/sound/Audio.h"
#include "platform/system/UrlOpener.h"
#include "shell_base/AppLinks.h"

namespace plinkora {

void SoundController::Start() {
    // The first controller to start becomes the shared one; a later one leaves it in place while
    // the handle is set.
    if (!SoundControlerIns) SoundControlerIns = this;
    AudioSourceIns = GetComponent<platform::AudioSource>();
    initbtSOund();
}

void SoundController::RemapReferences(const platform::CloneMap& map) {
    map.Remap(AudioSourceIns);
    map.Remap(BtImSound);
    map.Remap(BtSound2);
}

int SoundController::Level() {
    // The switch outranks the volume, which stays stored while the sound is off.
    if (platform::Prefs::GetInt(kSoundKey) != 0) return 0;
    const int stored = platform::Prefs::GetInt(kVolumeKey, kHigh);
    return stored >= 1 && stored <= kHigh ? stored : kHigh;
}

std::string_view SoundController::LevelName(int level) {
    constexpr std::string_view kNames[kLevels] = {"off", "low", "medium", "high"};
    return level >= 0 && level < kLevels ? kNames[level] : kNames[kHigh];
}

float SoundController::LevelVolume(int level) {
    // About 6 dB apart: each step is heard as a clear change.
    constexpr float kVolumes[kLevels] = {0.0f, 0.25f, 0.5f, 1.0f};
    return level >= 0 && level < kLevels ? kVolumes[level] : 1.0f;
}

void SoundController::ApplyLevel() {
    platform::Runtime* runtime = platform::Runtime::CurrentOrNull();
    if (platform::Audio* audio = runtime ? runtime->audio() : nullptr)
        audio->SetVolume(LevelVolume(Level()));
}

platform::Sprite SoundController::LevelSprite(int level) const {
    switch (level) {
        case 0:
            return OffSp;
        // Without a picture of their own, low and medium fall back to OnSp.
        case 1:
            return LowSp ? LowSp : OnSp;
        case 2:
            return MediumSp ? MediumSp : OnSp;
        default:
            return OnSp;
    }
}

void SoundController::Play(platform::AudioClip clip) {
    if (Level() == 0 || !AudioSourceIns) return;
    // The home screen's switch writes the switch without this controller.
    ApplyLevel();
    AudioSourceIns->PlayOneShot(clip);
}

void SoundController::PlayClickSound() {
    Play(ClickSound);
}
void SoundController::playGameOverSound() {
    Play(GameOverSound);
}
void SoundController::PlayItemSound() {
    Play(ItemSound);
}
void SoundController::PlayBoomSound() {
    Play(BoomSound);
}
void SoundController::PlaySetBlockSound() {
    Play(SetBlockSound);
}
void SoundController::PlayPutSound() {
    Play(PutSound);
}
void SoundController::PlayPiecesSound() {
    Play(PiecesSound);
}
void SoundController::PlayEatSound() {
    Play(eatSound);
}

void SoundController::OnButtonSound() {
    // Level() reads kSoundKey, so SoundPlay must keep that same key for the press to have effect.
    platform::Prefs::SetInt(SoundPlay, platform::Prefs::GetInt(SoundPlay) != 0 ? 0 : 1);
    initbtSOund();
    // The click comes after the write, so Play drops it when the press turned the sound off.
    PlayClickSound();
}

void SoundController::OnButtonVolume() {
    // From high, (3 + 1) % 4 = 0 writes Sound = 1 and leaves SoundVolume at 3; the next press goes
    // to 1 and writes Sound = 0, SoundVolume = 1.
    const int next = (Level() + 1) % kLevels;
    platform::Prefs::SetInt(SoundPlay, next == 0 ? 1 : 0);
    if (next != 0) platform::Prefs::SetInt(kVolumeKey, next);
    initbtSOund();
    PlayClickSound();
}

void SoundController::initbtSOund() {
    ApplyLevel();
    ShowSwitch(LevelSprite(Level()));
}

void SoundController::ShowSwitch(platform::Sprite sprite) {
    if (BtImSound) BtImSound->sprite = sprite;
    if (BtSound2) BtSound2->sprite = sprite;
}

bool SoundController::PP() {
    PlayClickSound();
    return platform::UrlOpener::OpenURL(AppLinks::PrivacyPolicyUrl);
}

bool SoundController::Rating() {
    PlayClickSound();
    return platform::UrlOpener::OpenURL(std::string(AppLinks::StorePagePrefix) +
                                        std::string(AppLinks::PackageIdentifier));
}

bool SoundController::MoreGame() {
    return platform::UrlOpener::OpenURL(AppLinks::DeveloperPageUrl);
}

}  // namespace plinkora
