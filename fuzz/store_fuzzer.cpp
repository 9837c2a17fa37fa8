// The game over whatever the store holds: every saved-game key absent or set to an arbitrary
// number, string or type, then the main scene's start, play pressed and a few frames. A
// damaged value must read as a default, never crash the game.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/FrameDriver.h"
#include "app/SceneProbe.h"
#include "gameplay/GameController.h"
#include "platform/input/ScriptedEventSource.h"
#include "platform/media/NullAudio.h"
#include "platform/media/NullRenderer.h"
#include "platform/prefs/PrefsInMemory.h"
#include "platform/prefs/PrefsScope.h"
#include "platform/routines/SimulatedClock.h"
#include "platform/scene/Runtime.h"
#include "platform/system/Log.h"
#include "scene/KestrelScene.h"
#include "scene/SceneBindings.h"
#include "tests/support/LoadKestrel.h"

namespace {

std::vector<std::string> SavedGameKeys() {
    std::vector<std::string> keys = {"TheFirstTimeScore", "firstTimePlay",  "GameOver", "SCORE",
                                     "BestScore",         "FirstNightDays", "ShowAd"};
    for (int i = 0; i < 3; ++i) {
        keys.push_back("numberPiece" + std::to_string(i));
        keys.push_back("PieceActive_" + std::to_string(i));
        keys.push_back("PieceSprite_" + std::to_string(i));
    }
    for (int r = 0; r < 10; ++r) {
        for (int c = 0; c < 10; ++c)
            keys.push_back("NumberImageSquare_" + std::to_string(r) + "_" + std::to_string(c));
    }
    return keys;
}

// A value as damage or another version could have left it: absent, a small or any number, a
// fraction, a letter or any text.
std::optional<platform::PrefValue> Value(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange(0, 5)) {
        case 0:
            return std::nullopt;
        case 1:
            return in.ConsumeIntegralInRange<std::int32_t>(-2, 12);
        case 2:
            return in.ConsumeIntegral<std::int32_t>();
        case 3:
            return in.ConsumeFloatingPoint<float>();
        case 4:
            return std::string(1, in.ConsumeIntegral<char>());
        default:
            return in.ConsumeRandomLengthString(12);
    }
}

// The app as main runs it headless, made once: painting the pictures is the costly part.
struct Game {
    Game() {
        platform::Log::SetStderrLevel(platform::LogLevel::Error);
        clips = plinkora_test::PaintKestrel(book, audio);
        renderer.Upload(book);
    }

    platform::ScriptedEventSource events;
    platform::NullAudio audio;
    platform::NullRenderer renderer;
    platform::SimulatedClock clock;
    platform::Runtime runtime{&events, &renderer, &audio, clock};
    plinkora::SceneBindings bindings;
    platform::PictureBook book;
    plinkora::KestrelScene::Clips clips;
    plinkora::FrameDriver driver{
        events, [this] {
            if (auto* game = plinkora::GameController::GameControllerIns.get();
                game && game->BackEnd) {
                game->BackEnd->WaitForWorkers();
            }
            runtime.Frame();
            return true;
        }};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::vector<std::string> keys = SavedGameKeys();
    static Game* game = new Game;
    FuzzedDataProvider in(data, size);
    platform::PrefsInMemory store;
    for (const std::string& key : keys) {
        if (const auto value = Value(in)) store.Set(key, *value);
    }
    const platform::PrefsScope scope(store);
    plinkora_test::LoadKestrel(in.ConsumeBool() ? 8 : 10, game->book, game->clips);
    plinkora::FrameDriver& driver = game->driver;
    driver.Run(driver.Until([] { return plinkora::SceneProbe::IsHitTestable("btPlay"); }, 3.0));
    if (const platform::GameObject* play = plinkora::SceneProbe::Find("btPlay")) {
        driver.Run(driver.Click(*play));
    }
    driver.Run(driver.Frames(30));
    return 0;
}
