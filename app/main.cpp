// plinkora: the game in a window or headless, and the prefs support command.
#include <atomic>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "app/AppOptions.h"
#include "app/DemoScene.h"
#include "app/PrefsCommand.h"
#include "app/UsageError.h"
#include "platform/Folders.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/PrefsInMemory.h"
#include "platform/Runtime.h"
#include "platform/SceneManager.h"
#include "platform/SimulatedClock.h"
#include "platform/Sprite.h"
#include "platform/SteadyClock.h"
#include "platform/media/NullAudio.h"
#include "platform/media/NullRenderer.h"
#include "platform/media/Pictures.h"
#include "platform/media/SdlAudio.h"
#include "platform/media/SdlEventSource.h"
#include "platform/media/SdlRenderer.h"
#include "platform/media/SoundSynth.h"
#include "platform/store/SqlitePrefsStore.h"

namespace fs = std::filesystem;
using platform::Log;

namespace {

// A log past this size is kept as plinkora.log.1 and a new one started.
constexpr std::uintmax_t kLogLimit = 1 << 20;

std::atomic<bool> stopRequested{false};

void RequestStop(int) {
    stopRequested = true;
}

// Ctrl-C or a polite kill ends the loop, so the store is flushed on the way out.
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
    return true;
}

int RunGame(const plinkora::AppOptions& options, const platform::Folders& folders) {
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
    media.renderer()->Upload(book);
    platform::SoundSynth().AddAll(*media.audio);

    platform::SimulatedClock simulated;
    platform::SteadyClock steady;
    platform::Clock& clock = options.headless ? static_cast<platform::Clock&>(simulated) : steady;
    int status = 0;
    {
        platform::Runtime runtime(media.events.get(), media.renderer(), media.audio.get(), clock);
        runtime.AddEndOfFrameHook([&store] { store.Commit(); });
        plinkora::DemoScene::Register(options.boardSize, book);
        platform::SceneManager::LoadScene(plinkora::DemoScene::kName);

        const std::optional<int> limit = options.FrameLimit();
        Log::Info("plinkora " PLINKORA_VERSION " starts" +
                  std::string(options.headless ? " headless" : " in a window") + ", board " +
                  std::to_string(options.boardSize) + ", store " + store.path().string());
        for (int frame = 0; !limit || frame < *limit; ++frame) {
            if (media.window) media.window->SetFrameRateTarget(runtime.targetFrameRate());
            runtime.Frame();
            if (runtime.quitRequested() || stopRequested) break;
            if (media.window) media.window->WaitForNextFrame();
        }
        if (options.screenshot && !media.renderer()->SaveScreenshot(options.screenshot->string())) {
            status = 1;
        }
    }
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
