#include "shell_base/SoundController.h"

#include <string>

#include "platform/prefs/Prefs.h"
#include "platform/system/UrlOpener.h"
#include "shell_base/AppLinks.h"

namespace plinkora {

void SoundController::Start() {
    if (!SoundControlerIns) SoundControlerIns = this;
    AudioSourceIns = GetComponent<platform::AudioSource>();
    initbtSOund();
}

void SoundController::RemapReferences(const platform::CloneMap& map) {
    map.Remap(AudioSourceIns);
    map.Remap(BtImSound);
    map.Remap(BtSound2);
}

bool SoundController::SoundOn() const {
    return platform::Prefs::GetInt(SoundPlay) == 0;
}

void SoundController::Play(platform::AudioClip clip) {
    if (!SoundOn() || !AudioSourceIns) return;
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
    if (platform::Prefs::GetInt(SoundPlay) != 0) {
        ShowSwitch(OnSp);
        platform::Prefs::SetInt(SoundPlay, 0);
    } else {
        platform::Prefs::SetInt(SoundPlay, 1);
        ShowSwitch(OffSp);
    }
    PlayClickSound();
}

void SoundController::initbtSOund() {
    ShowSwitch(platform::Prefs::GetInt(SoundPlay) == 1 ? OffSp : OnSp);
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
