// plinkora: the game in a window or headless, and the prefs support command.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/AppIcon.h"
#include "app/AppOptions.h"
#include "app/AppSession.h"
#include "app/BoardSizeChoice.h"
#include "app/BoardSwitch.h"
#include "app/DisplayCheck.h"
#include "app/FrameHost.h"
#include "app/NotificationsCommand.h"
#include "app/OneLine.h"
#include "app/PrefsCommand.h"
#include "app/RecordsCommand.h"
#include "app/Script.h"
#include "platform/cli/UsageError.h"
#include "platform/curl/HttpFetcher.h"
#include "platform/desktop/SystemdReminderScheduler.h"
#include "platform/files/TargetFile.h"
#include "platform/media/NullAudio.h"
#include "platform/media/NullRenderer.h"
#include "platform/net/FileReminderScheduler.h"
#include "platform/net/ServiceWork.h"
#include "platform/png/PngCodec.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/scene/Runtime.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlEventSource.h"
#include "platform/sdl/SdlMessageBox.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlUrlOpener.h"
#include "platform/sdl/TtfText.h"
#include "platform/sqlite/SqlitePrefsStore.h"
#include "platform/system/Folders.h"
#include "platform/system/Log.h"
#include "platform/system/WindowPlace.h"

namespace fs = std::filesystem;
using platform::Log;

namespace {

// The window never draws faster than this, whatever target the game sets (it asks for 300),
// so that a display without vsync does not spin a core.
constexpr int kWindowFrameCap = 60;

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

fs::path StoreFile(const platform::Folders& folders, int boardSize) {
    return folders.Data() / platform::SqlitePrefsStore::FileName(boardSize);
}

// What a damaged store is worth carrying into the fresh one: the best score, the items and
// the settings. Not the game in progress: a half-read board and tray is a game nobody played.
bool WorthRescuing(std::string_view key) {
    for (const std::string_view prefix :
         {"NumberImageSquare_", "PieceActive_", "PieceSprite_", "numberPiece"}) {
        if (key.starts_with(prefix)) return false;
    }
    for (const std::string_view game :
         {"GameOver", "SCORE", "firstTimePlay", "TheFirstTimeScore"}) {
        if (key == game) return false;
    }
    return true;
}

std::string InUse(const std::string& store) {
    return plinkora::OneLine(store) + " is in use by another running plinkora; close it first";
}

void SayInUse(const std::string& store) {
    std::cerr << "plinkora: " << InUse(store) << "\n";
}

// A run a player started to play in a window, rather than one a script or a test drives.
bool PlayerWindow(const plinkora::AppOptions& options) {
    return !options.headless && !options.script && !options.autoplay && !options.FrameLimit() &&
           !options.screenshot;
}

// The window's place is the app's, whatever the board size; runs that drive the game by
// themselves leave it alone.
fs::path WindowPlaceFile(const platform::Folders& folders) {
    return folders.Config() / "window.json";
}

bool RemembersPlace(const plinkora::AppOptions& options) {
    return !options.headless && !options.script && !options.autoplay;
}

// The log keeps warnings and errors (info lines too with --verbose), rotated by size; each
// file starts with what ran, so a warning can be read against the version that wrote it.
void OpenLogFile(const plinkora::AppOptions& options, const platform::Folders& folders) {
    if (const char* home = std::getenv("HOME")) Log::HideHomeFolder(home);
    if (options.verbose) {
        Log::SetStderrLevel(platform::LogLevel::Info);
        Log::SetFileLevel(platform::LogLevel::Info);
    }
    if (!platform::Folders::Create(folders.State())) return;
    const fs::path log = folders.State() / "plinkora.log";
    const char* mode = !options.command.empty() ? " runs prefs"
                       : options.headless       ? " starts headless"
                                                : " starts in a window";
    const std::string header = "plinkora " PLINKORA_VERSION + std::string(mode) + ", board " +
                               std::to_string(options.boardSize) + ", store " +
                               StoreFile(folders, options.boardSize).string();
    std::string problem;
    if (!Log::OpenFile(log.string(), header, Log::kFileLimit, Log::kKeptFiles, &problem)) {
        Log::Warning("the log file is not written: " + problem);
    }
}

int RunPrefs(const plinkora::AppOptions& options, const platform::Folders& folders) {
    const plinkora::PrefsCommand command = plinkora::PrefsCommand::Parse(options.command);
    const fs::path file = StoreFile(folders, options.boardSize);
    if (!command.Writes()) {
        // A reader needs no lock: it may look while a game runs. A store never written reads
        // as empty and nothing is created; one it cannot reach is a failure.
        platform::SqlitePrefsStore store(file, platform::SqlitePrefsStore::Options::Reader());
        if (!store.loaded()) {
            std::cerr << "plinkora: the store " << plinkora::OneLine(file.string())
                      << " cannot be read (" << store.SaveProblem() << ")\n";
            return 1;
        }
        return command.Run(store, std::cout, std::cerr);
    }
    platform::Folders::Create(folders.Data());
    platform::SqlitePrefsStore store(
        file, {.readOnly = false, .rescue = WorthRescuing, .command = true, .room = {}});
    if (store.inUse()) {
        SayInUse(file.string());
        return 1;
    }
    if (!store.durable()) {
        std::cerr << "plinkora: the store " << plinkora::OneLine(file.string())
                  << " cannot be written (" << store.SaveProblem() << ")\n";
        return 1;
    }
    const int status = command.Run(store, std::cout, std::cerr);
    store.Flush();
    if (store.dirtyCount() > 0) {
        std::cerr << "plinkora: the change could not be saved to "
                  << plinkora::OneLine(file.string()) << " (" << store.SaveProblem() << ")\n";
        return 1;
    }
    return status;
}

int RunRecords(const plinkora::AppOptions& options, const platform::Folders& folders) {
    const plinkora::RecordsCommand command(options.recordsJson, options.exportMoves);
    const fs::path file = StoreFile(folders, options.boardSize);
    // A reader needs no lock: it may look while a game runs. No store yet is no games, and
    // nothing is created; a store it cannot reach is a failure.
    platform::SqlitePrefsStore store(file, platform::SqlitePrefsStore::Options::Reader());
    if (!store.loaded()) {
        std::cerr << "plinkora: the store " << plinkora::OneLine(file.string())
                  << " cannot be read (" << store.SaveProblem() << ")\n";
        return 1;
    }
    return command.Run(store, options.boardSize, std::cout, std::cerr);
}

int RunNotifications(const platform::Folders& folders) {
    const platform::FileReminderScheduler list(
        folders.Data() / platform::FileReminderScheduler::kFileName, {}, true);
    plinkora::NotificationsCommand::Print(list.Pending(), std::cout);
    // The list's line has said why; an empty listing of a list that could not be read is
    // no success.
    return list.unreadable() ? 1 : 0;
}

// Real desktop reminders only for a player's own window run: never headless, scripted, with
// --data-dir, or without a user service manager.
bool DesktopReminders(const plinkora::AppOptions& options) {
    if (options.headless || options.dataDir || options.script || options.autoplay) return false;
    const bool available = platform::SystemdReminderScheduler::Available();
    if (!available)
        Log::Info("no user service manager with notify-send; reminders are only listed");
    return available;
}

// The window's side of each frame: the game's pace (never past kWindowFrameCap) and clear
// colour before it; after it, the screensaver only while nobody watches, and the wait for
// the next frame's time.
class WindowFrames final : public plinkora::FrameHost {
public:
    explicit WindowFrames(platform::SdlRenderer& window) : window_(window) {}
    void BeforeFrame(const platform::Runtime& runtime) override {
        window_.SetFrameRateTarget(std::min(runtime.targetFrameRate(), kWindowFrameCap));
        window_.SetClearColor(runtime.clearColor());
    }
    void AfterFrame(const platform::Runtime& runtime) override {
        window_.AllowScreenSaver(!runtime.playerWatching());
        window_.WaitForNextFrame();
    }

private:
    platform::SdlRenderer& window_;
};

// What the frame loop draws with, hears with and listens to: SDL in a window, nothing
// headless.
struct Media {
    std::unique_ptr<platform::SdlRenderer> window;
    std::unique_ptr<platform::NullRenderer> nullRenderer;
    std::unique_ptr<platform::Audio> audio;
    std::unique_ptr<platform::SdlEventSource> events;
    std::unique_ptr<platform::SdlUrlOpener> urls;
    std::unique_ptr<WindowFrames> frames;

    platform::Renderer* renderer() const {
        return window ? static_cast<platform::Renderer*>(window.get()) : nullRenderer.get();
    }
};

bool OpenMedia(const plinkora::AppOptions& options, const platform::Folders& folders,
               platform::TtfText& text, Media& media) {
    if (options.headless) {
        media.nullRenderer = std::make_unique<platform::NullRenderer>();
        media.audio = std::make_unique<platform::NullAudio>();
        return true;
    }
    platform::SdlRendererOptions window;
    window.appId = PLINKORA_APP_ID;
    window.icon = plinkora::AppIcon::Paint(64);
    if (options.window) {
        window.window = {options.window->width, options.window->height};
    } else if (RemembersPlace(options)) {
        window.place = platform::WindowPlace::Load(WindowPlaceFile(folders));
    }
    window.driver = options.renderer;
    window.text = &text;
    media.window = platform::SdlRenderer::Open(window);
    if (!media.window) {
        Log::Error("no window could be opened; use --headless to run without one");
        return false;
    }
    media.audio = std::make_unique<platform::SdlAudio>();
    media.events = std::make_unique<platform::SdlEventSource>(*media.window);
    media.urls = std::make_unique<platform::SdlUrlOpener>();
    media.frames = std::make_unique<WindowFrames>(*media.window);
    return true;
}

// The desktop's back ends for the session: SDL (or nothing, headless), the window's fonts,
// libpng, curl and, for a player's own window, the desktop's reminders.
plinkora::AppSession::BackEnds DesktopBackEnds(const plinkora::AppOptions& options,
                                               const Media& media, platform::TtfText& text,
                                               platform::PictureCodec& codec,
                                               plinkora::BoardSwitch::OpenStore openStore) {
    plinkora::AppSession::BackEnds backEnds{
        .renderer = media.renderer(),
        .audio = media.audio.get(),
        .events = media.events.get(),
        .windowPixels = {},
        .text = &text,
        .codec = &codec,
        .urls = media.urls.get(),
        .client = [](platform::ServiceWork& work) -> std::unique_ptr<platform::HttpClient> {
            return std::make_unique<platform::HttpFetcher>(work);
        },
        .reminders = {},
        .openStore = std::move(openStore),
        .frames = media.frames.get(),
        .stop = &stopRequested,
        .started = processStart,
    };
    if (media.window) backEnds.windowPixels = media.window->OutputSize();
    if (DesktopReminders(options)) {
        backEnds.reminders = [](platform::FileReminderScheduler& list) {
            return std::make_unique<platform::SystemdReminderScheduler>(list);
        };
    }
    return backEnds;
}

int RunGame(const plinkora::AppOptions& options, const platform::Folders& folders) {
    // A screenshot path that holds a link, a pipe or a device is a bad argument, told before
    // the run rather than after it; it is never replaced.
    if (std::string why;
        options.screenshot && !platform::TargetFile::Check(*options.screenshot, why)) {
        std::cerr << "plinkora: --screenshot: " << plinkora::OneLine(why) << "\n";
        return 2;
    }
    std::optional<plinkora::Script> script;
    if (options.script) {
        std::string error;
        script = plinkora::Script::Load(options.script->string(), error);
        if (!script) {
            std::cerr << "plinkora: " << plinkora::OneLine(error) << "\n";
            return 2;
        }
    }

    platform::Folders::Create(folders.Data());
    // A store per board size; the settings may switch to the other while the game runs.
    auto openStore = [&folders](int size) -> std::unique_ptr<platform::PrefsStore> {
        return std::make_unique<platform::SqlitePrefsStore>(
            StoreFile(folders, size),
            platform::SqlitePrefsStore::Options{
                .readOnly = false, .rescue = WorthRescuing, .command = false, .room = {}});
    };
    std::unique_ptr<platform::PrefsStore> store = openStore(options.boardSize);
    if (store->inUse()) {
        SayInUse(store->Describe());
        // Started from a menu, the player sees no terminal.
        if (PlayerWindow(options)) {
            platform::SdlMessageBox::Warn("Plinkora", InUse(store->Describe()));
        }
        return 1;
    }

    // The window draws its texts, and texts break their lines and state dumps measure them,
    // with the same fonts.
    platform::TtfText text;
    Media media;
    if (!OpenMedia(options, folders, text, media)) return 1;
    // The promotion's pictures are decoded, and cached, as PNG files.
    platform::PngCodec pictureCodec;
    int status = 0;
    {
        plinkora::AppSession session(options, folders, std::move(script),
                                     DesktopBackEnds(options, media, text, pictureCodec, openStore),
                                     store);
        status = session.Run();
    }
    if (media.window && RemembersPlace(options)) {
        media.window->Place().Save(WindowPlaceFile(folders));
    }
    store->Flush();
    if (store->unsaved()) {
        std::cerr << "plinkora: this run's progress was not saved to " << store->Describe() << " ("
                  << store->SaveProblem() << ")\n";
        // A window's player saw the notice; a headless caller learns it from the status.
        if (options.headless && status == 0) status = 1;
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    plinkora::AppOptions options;
    try {
        options = plinkora::AppOptions::Parse(std::vector<std::string>(argv + 1, argv + argc));
        if (!options.command.empty() && options.command[0] == "prefs") {
            plinkora::PrefsCommand::Parse(options.command);
        }
    } catch (const platform::UsageError& e) {
        std::cerr << "plinkora: " << plinkora::OneLine(e.what()) << "\n";
        return 2;
    }
    if (options.help) {
        std::cout << options.helpText;
        return 0;
    }
    if (options.version) {
        std::cout << "plinkora " PLINKORA_VERSION "\n";
        return 0;
    }
    // A window nobody could see ends here, before the log, the store, SDL or audio start.
    if (options.command.empty() && !options.headless) {
        if (const std::optional<std::string> problem =
                plinkora::DisplayCheck::Problem(!PlayerWindow(options))) {
            std::cerr << "plinkora: " << *problem << "\n";
            return 1;
        }
    }
    CatchStopSignals();
    const platform::Folders folders = options.dataDir ? platform::Folders::Under(*options.dataDir)
                                                      : platform::Folders::FromEnvironment();
    if (!options.boardSizeGiven) {
        options.boardSize = plinkora::BoardSizeChoice::Read(folders.Config()).value_or(10);
    }
    OpenLogFile(options, folders);
    if (!options.command.empty()) {
        if (options.command[0] == "notifications") return RunNotifications(folders);
        if (options.command[0] == "records") return RunRecords(options, folders);
        return RunPrefs(options, folders);
    }
    const int status = RunGame(options, folders);
    Log::CloseFile();
    return status;
}
