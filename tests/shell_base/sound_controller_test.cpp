/*
 * Exercises the sound controller through its stored preferences, its two buttons and a silent
 * audio back end that counts what was played, then the URL opener its links go through. The
 * fixture builds a controller, runs one frame and hands it to the test, which presses buttons or
 * requests effects and reads back preferences, sprites, play counts and volume. In the "Sound"
 * preference 0 or an absent key means on and other values mean off, while "SoundVolume" holds a
 * level from 1 to 3.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/media/NullAudio.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsScope.h"
#include "platform/routines/SimulatedClock.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"
#include "platform/sound/AudioSource.h"
#include "platform/system/Bound.h"
#include "platform/system/Log.h"
#include "platform/system/RecordingUrlOpener.h"
#include "platform/system/UrlOpener.h"
#include "platform/widgets/Image.h"
#include "shell_base/AppLinks.h"
#include "shell_base/SoundController.h"

namespace plinkora {
namespace {

using platform::Prefs;

// The sound controller with its two buttons, on counting silent audio.
class SoundControllerTest : public ::testing::Test {
protected:
    // Distinct ids let a sprite comparison tell which state a button shows.
    static constexpr platform::Sprite kOn{1};
    static constexpr platform::Sprite kOff{2};
    static constexpr platform::Sprite kLow{3};
    static constexpr platform::Sprite kMedium{4};

    // The registered instance is static and would outlive a test. It is cleared on both sides, so
    // that each test starts with a free slot and leaves none occupied.
    void SetUp() override { SoundController::SoundControlerIns.Reset(); }
    void TearDown() override { SoundController::SoundControlerIns.Reset(); }

    // Builds a fully wired controller and runs a frame, so its start-up code sees the sprites,
    // buttons and clips assigned here. Preferences that should affect start-up must be stored
    // before the call. Each call adds another controller and leaves earlier ones in place.
    SoundController& Start() {
        auto* object = platform::GameObject::Create("SoundController");
        object->AddComponent<platform::AudioSource>();
        auto* sound = object->AddComponent<SoundController>();
        sound->OnSp = kOn;
        sound->OffSp = kOff;
        sound->LowSp = kLow;
        sound->MediumSp = kMedium;
        sound->BtImSound = object->AddComponent<platform::Image>();
        sound->BtSound2 =
            platform::GameObject::Create("BtSound2", object)->AddComponent<platform::Image>();
        const char* names[] = {"click",    "gameover", "item",   "boom", "combo",
                               "setblock", "put",      "pieces", "eat"};
        // Must stay in the same order as names, because the loop pairs the two arrays by index and
        // its bound of 9 is written out by hand.
        platform::AudioClip* clips[] = {
            &sound->ClickSound, &sound->GameOverSound,  &sound->ItemSound,
            &sound->BoomSound,  &sound->ComboLineSound, &sound->SetBlockSound,
            &sound->PutSound,   &sound->PiecesSound,    &sound->eatSound};
        for (int i = 0; i < 9; ++i)
            *clips[i] = audio.Add(names[i], {});
        runtime.Frame();
        return *sound;
    }

    // The runtime is given the audio and the clock, so both are declared first: members are
    // destroyed in reverse order, and the runtime goes before them.
    platform::NullAudio audio;
    platform::SimulatedClock clock;
    platform::Runtime runtime{nullptr, nullptr, &audio, clock};
    platform::PrefsScope prefs;
};

// Each effect is requested three times: switched off (count 0), switched on (1) and with the key
// absent (2), which shows that a missing key counts as on.
TEST_F(SoundControllerTest, EveryEffectPlaysItsClipOnlyWhileTheSoundIsOn) {
    struct Effect {
        const char* name;
        void (SoundController::*play)();
        platform::AudioClip SoundController::*clip;
    };
    const std::vector<Effect> effects{
        {"click", &SoundController::PlayClickSound, &SoundController::ClickSound},
        {"gameover", &SoundController::playGameOverSound, &SoundController::GameOverSound},
        {"item", &SoundController::PlayItemSound, &SoundController::ItemSound},
        {"boom", &SoundController::PlayBoomSound, &SoundController::BoomSound},
        {"setblock", &SoundController::PlaySetBlockSound, &SoundController::SetBlockSound},
        {"put", &SoundController::PlayPutSound, &SoundController::PutSound},
        {"pieces", &SoundController::PlayPiecesSound, &SoundController::PiecesSound},
        {"eat", &SoundController::PlayEatSound, &SoundController::eatSound},
    };
    SoundController& sound = Start();
    for (const Effect& e : effects) {
        SCOPED_TRACE(e.name);
        Prefs::SetInt("Sound", 1);
        (sound.*e.play)();
        EXPECT_EQ(audio.PlayedCount(), 0);
        Prefs::SetInt("Sound", 0);
        (sound.*e.play)();
        EXPECT_EQ(audio.PlayedCount(sound.*e.clip), 1);
        // The total equals the clip's own count, so no other clip was played along with it.
        EXPECT_EQ(audio.PlayedCount(), 1);
        Prefs::DeleteKey("Sound");
        (sound.*e.play)();
        EXPECT_EQ(audio.PlayedCount(), 2);
        // Assigning in place clears the counts while the object the runtime was given stays the
        // same. The old clips came from the discarded state, so they are added again before the
        // next effect.
        audio = platform::NullAudio();
        for (const Effect& again : effects)
            sound.*again.clip = audio.Add(again.name, {});
    }
}

// The second pass runs while the first controller still exists, so a controller that is not the
// registered one must set up its buttons and audio source too.
TEST_F(SoundControllerTest, StartShowsTheSwitchOnBothButtons) {
    for (int stored : {0, 1}) {
        SCOPED_TRACE(stored);
        Prefs::SetInt("Sound", stored);
        SoundController& sound = Start();
        const platform::Sprite expected = stored == 1 ? kOff : kOn;
        EXPECT_EQ(sound.BtImSound->sprite, expected);
        EXPECT_EQ(sound.BtSound2->sprite, expected);
        EXPECT_EQ(sound.AudioSourceIns.get(), sound.GetComponent<platform::AudioSource>());
    }
}

// A later controller does not take over an occupied slot. Once the first is destroyed, the next
// one started gets the slot, not the second one that is still around.
TEST_F(SoundControllerTest, TheFirstInstanceStaysRegistered) {
    SoundController& first = Start();
    Start();
    EXPECT_EQ(SoundController::SoundControlerIns.get(), &first);
    platform::Object::Destroy(&first.gameObject());
    SoundController& third = Start();
    EXPECT_EQ(SoundController::SoundControlerIns.get(), &third);
}

// The first press starts from an absent key, which counts as on, so it stores 1 and stays silent.
// The second stores 0 and is heard, which needs the preference written before the click is
// requested.
TEST_F(SoundControllerTest, TheToggleClicksOnlyWhenItSwitchesOn) {
    SoundController& sound = Start();
    sound.OnButtonSound();
    EXPECT_EQ(Prefs::GetInt("Sound"), 1);
    EXPECT_EQ(sound.BtImSound->sprite, kOff);
    EXPECT_EQ(sound.BtSound2->sprite, kOff);
    EXPECT_EQ(audio.PlayedCount(), 0);

    sound.OnButtonSound();
    EXPECT_EQ(Prefs::GetInt("Sound"), 0);
    EXPECT_EQ(sound.BtImSound->sprite, kOn);
    EXPECT_EQ(audio.PlayedCount(sound.ClickSound), 1);

    // A value written elsewhere other than 0 counts as off, and the toggle turns it on.
    Prefs::SetInt("Sound", 5);
    sound.OnButtonSound();
    EXPECT_EQ(Prefs::GetInt("Sound"), 0);
}

// The settings row from every stored state: the keys it leaves, what both buttons show,
// the volume the back end plays at, and whether the press was heard (at its new level).
TEST_F(SoundControllerTest, TheVolumeRowGoesOffLowMediumHighAndRound) {
    struct Case {
        const char* name;
        int sound;   // stored "Sound" (-1 absent)
        int volume;  // stored "SoundVolume" (-1 absent)
        int soundAfter;
        int volumeAfter;
        platform::Sprite shown;
        float heardAt;  // the back end's volume; 0 = the press made no sound
    };
    // The fresh install row keeps volume -1: switching off writes no level. Switching on through
    // this button starts at low whatever was stored, so 3 becomes 1 in the second row and 2
    // becomes 1 in the last.
    const Case cases[] = {
        {"fresh install: high, so off", -1, -1, 1, -1, kOff, 0},
        {"off to low", 1, 3, 0, 1, kLow, 0.25f},
        {"off, never a level: low", 1, -1, 0, 1, kLow, 0.25f},
        {"low to medium", 0, 1, 0, 2, kMedium, 0.5f},
        {"medium to high", 0, 2, 0, 3, kOn, 1.0f},
        {"high to off keeps the level", 0, 3, 1, 3, kOff, 0},
        {"a level out of range is high", 0, 9, 1, 9, kOff, 0},
        {"zero is no level either", 0, 0, 1, 0, kOff, 0},
        {"a switch written elsewhere as 5 is off", 5, 2, 0, 1, kLow, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prefs::DeleteKey("Sound");
        Prefs::DeleteKey("SoundVolume");
        if (c.sound >= 0) Prefs::SetInt("Sound", c.sound);
        if (c.volume >= 0) Prefs::SetInt("SoundVolume", c.volume);
        // Drops the previous case's volume and counts. It has to precede Start, which adds its
        // clips to the audio in use at that moment.
        audio = platform::NullAudio();
        SoundController& sound = Start();
        sound.OnButtonVolume();
        // A default of -1 tells an absent key from a stored 0, matching the table's marker.
        EXPECT_EQ(Prefs::GetInt("Sound", -1), c.soundAfter);
        EXPECT_EQ(Prefs::GetInt("SoundVolume", -1), c.volumeAfter);
        EXPECT_EQ(sound.BtImSound->sprite, c.shown);
        EXPECT_EQ(sound.BtSound2->sprite, c.shown);
        EXPECT_FLOAT_EQ(audio.Volume(), c.heardAt);
        EXPECT_EQ(audio.PlayedCount(sound.ClickSound), c.heardAt > 0 ? 1 : 0);
        // Frees the registered slot, so the next case's controller does not start beside an older
        // one.
        platform::Object::Destroy(&sound.gameObject());
    }
}

// The pause panel's switch turns the sound back on at the level it had, and every effect
// plays at the level stored at its request, whoever wrote it.
TEST_F(SoundControllerTest, EffectsPlayAtTheStoredLevel) {
    Prefs::SetInt("Sound", 1);
    Prefs::SetInt("SoundVolume", 2);
    SoundController& sound = Start();
    EXPECT_FLOAT_EQ(audio.Volume(), 0.0f);
    EXPECT_EQ(sound.BtSound2->sprite, kOff);
    sound.OnButtonSound();
    EXPECT_EQ(Prefs::GetInt("SoundVolume"), 2);
    EXPECT_EQ(sound.BtImSound->sprite, kMedium);
    EXPECT_FLOAT_EQ(audio.Volume(), 0.5f);

    // Each level differs from the one before it, starting from 0.5, so a volume left over from the
    // previous request would fail the check.
    const std::pair<int, float> levels[] = {{1, 0.25f}, {3, 1.0f}, {2, 0.5f}};
    for (const auto& [stored, heard] : levels) {
        Prefs::SetInt("SoundVolume", stored);
        sound.PlayPutSound();
        EXPECT_FLOAT_EQ(audio.Volume(), heard) << stored;
    }
    EXPECT_EQ(audio.PlayedCount(sound.PutSound), 3);
}

TEST_F(SoundControllerTest, LinksOpenTheirPagesThroughTheUrlOpener) {
    // Receives the opened addresses for as long as it exists, so it must be created before the
    // link calls. The comparison below also fixes their order.
    platform::RecordingUrlOpener opener;
    SoundController& sound = Start();

    sound.PP();
    sound.Rating();
    sound.MoreGame();

    EXPECT_EQ(opener.opened, (std::vector<std::string>{
                                 std::string(AppLinks::PrivacyPolicyUrl),
                                 "market://details?id=" + std::string(AppLinks::PackageIdentifier),
                                 std::string(AppLinks::DeveloperPageUrl)}));
    // The privacy policy and the rating page click; the developer page does not.
    EXPECT_EQ(audio.PlayedCount(sound.ClickSound), 2);
}

TEST(UrlOpener, PassesOnlyTheAllowedSchemes) {
    struct Case {
        const char* url;
        bool opened;
    };
    // Upper case shows that the scheme is matched without regard to case, and httpx that it is
    // matched whole, not by prefix. The last three rows have no scheme or an empty one.
    const std::vector<Case> cases{
        {"https://example.org/privacy", true},
        {"http://example.org", true},
        {"HTTPS://EXAMPLE.ORG", true},
        {"market://details?id=com.orvia.plinkora", true},
        {"mailto:hello@example.org", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"httpx://example.org", false},
        {"ftp://example.org", false},
        {"example.org", false},
        {"", false},
        {":", false},
    };
    std::vector<std::string> logged;
    // The sink refers to the local vector, so it is removed before the test ends. A refused
    // address must log exactly one line and an opened one none.
    const int sink = platform::Log::AddSink(
        [&logged](platform::LogLevel, std::string_view line) { logged.emplace_back(line); });
    platform::RecordingUrlOpener opener;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        opener.opened.clear();
        logged.clear();
        EXPECT_EQ(platform::UrlOpener::OpenURL(c.url), c.opened);
        EXPECT_EQ(opener.opened.size(), c.opened ? 1u : 0u);
        EXPECT_EQ(logged.size(), c.opened ? 0u : 1u);
    }
    platform::Log::RemoveSink(sink);
}

// The null binding makes the start state known whatever was bound before. The inner opener is
// bound only within its block, and leaving the block brings the null binding back, so the last
// call is refused again.
TEST(UrlOpener, RefusesWhenNoOpenerIsBound) {
    const platform::Binding<platform::UrlOpener> none(nullptr);
    EXPECT_FALSE(platform::UrlOpener::OpenURL("https://example.org"));
    {
        platform::RecordingUrlOpener opener;
        EXPECT_TRUE(platform::UrlOpener::OpenURL("https://example.org"));
    }
    EXPECT_FALSE(platform::UrlOpener::OpenURL("https://example.org"));
}

}  // namespace
}  // namespace plinkora
