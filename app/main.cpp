// plinkora: the game in a window or headless, and the prefs support command.
#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "app/AppOptions.h"
#include "app/AutoPlayer.h"
#include "app/FrameDriver.h"
#include "app/KestrelScene.h"
#include "app/MergedEventSource.h"
#include "app/PrefsCommand.h"
#include "app/Script.h"
#include "app/ScriptPlayer.h"
#include "app/StandInRewardedVideo.h"
#include "app/StateDump.h"
#include "app/UsageError.h"
#include "gameplay/GameController.h"
#include "platform/Folders.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/PrefsInMemory.h"
#include "platform/Random.h"
#include "platform/Runtime.h"
#include "platform/SceneManager.h"
#include "platform/ScriptedEventSource.h"
#include "platform/SimulatedClock.h"
#include "platform/Sprite.h"
#include "platform/SteadyClock.h"
#include "platform/media/NullAudio.h"
#include "platform/media/NullRenderer.h"
#include "platform/media/Pictures.h"
#include "platform/media/SdlAudio.h"
#include "platform/media/SdlEventSource.h"
#include "platform/media/SdlRenderer.h"
#include "platform/media/SdlUrlOpener.h"
#include "platform/media/SoundSynth.h"
#include "platform/store/SqlitePrefsStore.h"

namespace fs = std::filesystem;
using platform::Log;

namespace {

// A log past this size is kept as plinkora.log.1 and a new one started.
constexpr std::uintmax_t kLogLimit = 1 << 20;

// When the process started, for the time to the first drawn frame.
const auto processStart = std::chrono::steady_clock::now();

std::atomic<bool> stopRequested{false};

// The first Ctrl-C or polite kill ends the loop, so the store is flushed on the way out;
// a second one ends the program at once, should a frame never finish.
void RequestStop(int signal) {
    if (stopRequested.exchange(true)) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
    }
}

void CatchStopSignals() {
    struct sigaction action {};
    action.sa_handler = RequestStop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

void OpenLogFile(const platform::Folders& folders) {
    if (!platform::Folders::Create(folders.State())) return;
    const fs::path log = folders.State() / "plinkora.log";
    std::error_code ec;
    if (fs::file_size(log, ec) > kLogLimit && !ec) {
        fs::rename(log, fs::path(log.string() + ".1"), ec);
    }
    if (!Log::OpenFile(log.string())) Log::Warning("cannot write the log file " + log.string());
}

fs::path StoreFile(const platform::Folders& folders, int boardSize) {
    return folders.Data() / platform::SqlitePrefsStore::FileName(boardSize);
}

int RunPrefs(const plinkora::AppOptions& options, const platform::Folders& folders) {
    const plinkora::PrefsCommand command = plinkora::PrefsCommand::Parse(options.command);
    const fs::path file = StoreFile(folders, options.boardSize);
    std::error_code ec;
    if (!command.Writes() && !fs::exists(file, ec)) {
        // Reading a store that was never written: nothing to show, and nothing to create.
        platform::PrefsInMemory empty;
        return command.Run(empty, std::cout, std::cerr);
    }
    platform::Folders::Create(folders.Data());
    platform::SqlitePrefsStore store(file);
    if (command.Writes() && !store.durable()) {
        std::cerr << "plinkora: the store " << file.string() << " cannot be written\n";
        return 1;
    }
    const int status = command.Run(store, std::cout, std::cerr);
    store.Flush();
    if (store.dirtyCount() > 0) {
        std::cerr << "plinkora: the change could not be saved to " << file.string() << "\n";
        return 1;
    }
    return status;
}

// What the frame loop draws with, hears with and listens to: SDL in a window, nothing
// headless.
struct Media {
    std::unique_ptr<platform::SdlRenderer> window;
    std::unique_ptr<platform::NullRenderer> nullRenderer;
    std::unique_ptr<platform::Audio> audio;
    std::unique_ptr<platform::SdlEventSource> events;
    std::unique_ptr<platform::SdlUrlOpener> urls;

    ~Media() {
        if (urls) platform::UrlOpener::Bind(nullptr);
    }

    platform::Renderer* renderer() const {
        return window ? static_cast<platform::Renderer*>(window.get()) : nullRenderer.get();
    }
};

bool OpenMedia(bool headless, Media& media) {
    if (headless) {
        media.nullRenderer = std::make_unique<platform::NullRenderer>();
        media.audio = std::make_unique<platform::NullAudio>();
        return true;
    }
    media.window = platform::SdlRenderer::Open();
    if (!media.window) {
        Log::Error("no window could be opened; use --headless to run without one");
        return false;
    }
    media.audio = std::make_unique<platform::SdlAudio>();
    media.events = std::make_unique<platform::SdlEventSource>(*media.window);
    media.urls = std::make_unique<platform::SdlUrlOpener>();
    platform::UrlOpener::Bind(media.urls.get());
    return true;
}

// Hands headless frames the deal a worker is still computing, so that a headless run does
// the same on every machine whatever its speed.
void FinishPendingDeal() {
    if (plinkora::GameController* game = plinkora::GameController::GameControllerIns.get();
        game && game->BackEnd) {
        game->BackEnd->WaitForWorkers();
    }
}

int RunGame(const plinkora::AppOptions& options, const platform::Folders& folders) {
    std::optional<plinkora::Script> script;
    if (options.script) {
        std::string error;
        script = plinkora::Script::Load(options.script->string(), error);
        if (!script) {
            std::cerr << "plinkora: " << error << "\n";
            return 2;
        }
    }

    platform::Folders::Create(folders.Data());
    platform::SqlitePrefsStore store(StoreFile(folders, options.boardSize));
    platform::Prefs::Bind(&store);

    Media media;
    if (!OpenMedia(options.headless, media)) {
        platform::Prefs::Bind(nullptr);
        return 1;
    }
    platform::PictureBook book;
    platform::Pictures::AddAll(book);
    plinkora::KestrelScene::AddPictures(book);
    plinkora::StateDump::SetPictures(&book);
    media.renderer()->Upload(book);
    const plinkora::KestrelScene::Clips clips = platform::SoundSynth().AddAll(*media.audio);

    // Scripts run on the simulated clock in a window too, so they play the same everywhere.
    platform::SimulatedClock simulated;
    platform::SteadyClock steady;
    const bool simulatedTime = options.headless || script.has_value();
    platform::Clock& clock = simulatedTime ? static_cast<platform::Clock&>(simulated) : steady;
    platform::ScriptedEventSource scripted;
    plinkora::MergedEventSource merged(media.events.get(), &scripted);
    platform::EventSource* events =
        options.headless ? static_cast<platform::EventSource*>(&scripted) : &merged;
    if (options.seed) {
        platform::Random::Default().Seed(*options.seed);
        platform::Random::Effects().Seed(*options.seed ^ 0x9e3779b9u);
    }

    // The items' rewarded videos: a stand-in until an advert network is bound here.
    plinkora::StandInRewardedVideo video(plinkora::StandInRewardedVideo::Parse(options.video)
                                             .value_or(plinkora::VideoOutcome::Finished));
    plinkora::RewardedVideo::Bind(&video);

    int status = 0;
    {
        platform::Runtime runtime(events, media.renderer(), media.audio.get(), clock);
        runtime.AddEndOfFrameHook([&store] { store.Commit(); });
        plinkora::KestrelScene::Register(options.boardSize, book, clips, options.seed);
        platform::SceneManager::LoadScene(plinkora::KestrelScene::kName);
        Log::Info("plinkora " PLINKORA_VERSION " starts" +
                  std::string(options.headless ? " headless" : " in a window") + ", board " +
                  std::to_string(options.boardSize) + ", store " + store.path().string());

        bool firstFrame = true;
        auto frame = [&]() -> bool {
            if (options.headless) FinishPendingDeal();
            if (media.window) media.window->SetFrameRateTarget(runtime.targetFrameRate());
            runtime.Frame();
            if (firstFrame && media.window) {
                const auto elapsed = std::chrono::duration<double, std::milli>(
                    std::chrono::steady_clock::now() - processStart);
                Log::Info("First frame drawn " + std::to_string(static_cast<int>(elapsed.count())) +
                          " ms after start");
            }
            firstFrame = false;
            if (runtime.quitRequested() || stopRequested) return false;
            if (media.window) media.window->WaitForNextFrame();
            return true;
        };

        plinkora::FrameDriver driver(scripted, frame);
        if (script) {
            plinkora::ScriptPlayer player(driver, std::cout);
            std::string error;
            if (!player.Play(*script, error)) {
                std::cerr << "plinkora: " << error << "\n";
                status = 1;
            }
        } else if (options.autoplay) {
            plinkora::AutoPlayer player(driver, !options.headless, options.items);
            const plinkora::AutoPlayer::Summary summary = player.Play(*options.autoplay);
            std::cout << summary.ToJson().dump() << "\n";
            if (summary.violations > 0 || summary.drops < *options.autoplay) status = 1;
        } else {
            const std::optional<int> limit = options.FrameLimit();
            int done = 0;
            while ((!limit || done < *limit) && driver.Frame())
                ++done;
        }
        if (options.screenshot && !media.renderer()->SaveScreenshot(options.screenshot->string())) {
            status = 1;
        }
        if (options.dumpState) std::cout << plinkora::StateDump::Line() << "\n";
        std::cout << std::flush;
    }
    plinkora::RewardedVideo::Bind(nullptr);
    store.Flush();
    platform::Prefs::Bind(nullptr);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    plinkora::AppOptions options;
    try {
        options = plinkora::AppOptions::Parse(std::vector<std::string>(argv + 1, argv + argc));
        if (!options.command.empty()) plinkora::PrefsCommand::Parse(options.command);
    } catch (const plinkora::UsageError& e) {
        std::cerr << "plinkora: " << e.what() << "\n";
        return 2;
    }
    if (options.help) {
        std::cout << plinkora::AppOptions::HelpText();
        return 0;
    }
    if (options.version) {
        std::cout << "plinkora " PLINKORA_VERSION "\n";
        return 0;
    }
    CatchStopSignals();
    const platform::Folders folders = options.dataDir ? platform::Folders::Under(*options.dataDir)
                                                      : platform::Folders::FromEnvironment();
    if (!options.command.empty()) {
        // Only warnings, so that `prefs get` prints nothing but the value.
        Log::SetStderrLevel(platform::LogLevel::Warning);
        OpenLogFile(folders);
        return RunPrefs(options, folders);
    }
    OpenLogFile(folders);
    const int status = RunGame(options, folders);
    Log::CloseFile();
    return status;
}
