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
#include <system_error>
#include <vector>

#include "ads/Admobs.h"
#include "app/AppBindings.h"
#include "app/AppIcon.h"
#include "app/AppOptions.h"
#include "app/AutoPlayer.h"
#include "app/BoardSizeChoice.h"
#include "app/BoardSwitch.h"
#include "app/DisplayCheck.h"
#include "app/FrameDriver.h"
#include "app/MergedEventSource.h"
#include "app/NotificationsCommand.h"
#include "app/OneLine.h"
#include "app/PlatformDealWork.h"
#include "app/PrefsCommand.h"
#include "app/RecordsCommand.h"
#include "app/Script.h"
#include "app/ScriptPlayer.h"
#include "app/StateDump.h"
#include "context/Context.h"
#include "gameplay/CoachController.h"
#include "gameplay/GameController.h"
#include "gameplay/ReviewPanel.h"
#include "platform/adnet/LocalAdNetwork.h"
#include "platform/cli/UsageError.h"
#include "platform/curl/HttpFetcher.h"
#include "platform/desktop/SystemdReminderScheduler.h"
#include "platform/files/OutsideFile.h"
#include "platform/files/TargetFile.h"
#include "platform/input/ScriptedEventSource.h"
#include "platform/media/NullAudio.h"
#include "platform/media/NullRenderer.h"
#include "platform/media/PictureCodec.h"
#include "platform/net/AnalyticsLog.h"
#include "platform/net/FileReminderScheduler.h"
#include "platform/net/RemoteConfigClient.h"
#include "platform/net/ServiceWork.h"
#include "platform/png/PngCodec.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsInMemory.h"
#include "platform/routines/SimulatedClock.h"
#include "platform/routines/SteadyClock.h"
#include "platform/routines/Workers.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlEventSource.h"
#include "platform/sdl/SdlMessageBox.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlUrlOpener.h"
#include "platform/sdl/TtfText.h"
#include "platform/sqlite/SqlitePrefsStore.h"
#include "platform/system/Bound.h"
#include "platform/system/Folders.h"
#include "platform/system/LivePictures.h"
#include "platform/system/Log.h"
#include "platform/system/Random.h"
#include "platform/system/UrlOpener.h"
#include "platform/system/WindowPlace.h"
#include "platform/widgets/Sprite.h"
#include "scene/ContextRewardedVideo.h"
#include "scene/KestrelScene.h"
#include "scene/LoadingScene.h"
#include "scene/StandInRewardedVideo.h"
#include "shell_base/AppLinks.h"

namespace fs = std::filesystem;
using platform::Log;

namespace {

// The window never draws faster than this, whatever target the game sets (it asks for 300),
// so that a display without vsync does not spin a core.
constexpr int kWindowFrameCap = 60;

// Seconds the loading scene may take before a script or autoplay starts regardless.
constexpr double kLaunchTimeout = 30.0;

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

// The outside services of one run: the remote configuration, the reminder scheduler, the
// local ad network and the analytics log, for AppBindings to bind.
// The remote configuration's address: the option's, else the default file in the config
// folder when there is one; none (a quiet failed fetch) when neither is there.
std::string RemoteConfigUrl(const plinkora::AppOptions& options, const platform::Folders& folders) {
    if (options.remoteConfig) return *options.remoteConfig;
    const fs::path file = folders.Config() / "remote-config.json";
    std::error_code ec;
    return fs::exists(file, ec) ? "file://" + file.string() : std::string();
}

struct Services {
    platform::ServiceWork work;
    platform::HttpFetcher fetcher{work};
    platform::RemoteConfigClient remote;
    platform::FileReminderScheduler reminderList;
    std::unique_ptr<platform::SystemdReminderScheduler> desktopReminders;
    platform::LocalAdNetwork network;
    platform::AnalyticsLog analytics;

    Services(const plinkora::AppOptions& options, const platform::Folders& folders,
             platform::MainThreadQueue& queue, bool simulatedTime, bool desktop)
        : work(simulatedTime ? platform::ServiceWork::Timing::Simulated
                             : platform::ServiceWork::Timing::RealTime,
               queue, [] { return platform::Time::unscaledTimeAsDouble(); }),
          remote(fetcher, queue, RemoteConfigUrl(options, folders),
                 folders.Config() / "remote-config-state.json"),
          reminderList(folders.Data() / platform::FileReminderScheduler::kFileName, {}, desktop),
          network(work, AdBehaviour(options)),
          analytics(folders.Data() / platform::AnalyticsLog::kFileName) {
        if (desktop)
            desktopReminders = std::make_unique<platform::SystemdReminderScheduler>(reminderList);
        plinkora::Admobs::packageIdentifier = plinkora::AppLinks::PackageIdentifier;
    }

    platform::ReminderScheduler* reminders() {
        return desktopReminders ? static_cast<platform::ReminderScheduler*>(desktopReminders.get())
                                : &reminderList;
    }

    // A file that cannot be read or parsed leaves adverts off: the game plays on without.
    static platform::AdNetworkBehaviour AdBehaviour(const plinkora::AppOptions& options) {
        platform::AdNetworkBehaviour behaviour;
        if (options.adNetwork) {
            std::string error;
            if (auto loaded = platform::AdNetworkBehaviour::Load(*options.adNetwork, error)) {
                behaviour = *loaded;
            } else {
                Log::Error("the ad network file is not used (" + error + "); adverts are off");
                behaviour.adsOn = false;
                return behaviour;
            }
        }
        behaviour.adsOn = options.AdsOn();
        return behaviour;
    }
};

// Real desktop reminders only for a player's own window run: never headless, scripted, with
// --data-dir, or without a user service manager.
bool DesktopReminders(const plinkora::AppOptions& options) {
    if (options.headless || options.dataDir || options.script || options.autoplay) return false;
    const bool available = platform::SystemdReminderScheduler::Available();
    if (!available)
        Log::Info("no user service manager with notify-send; reminders are only listed");
    return available;
}

// The one-time start-up, then the settings document (or, without one, the cached settings).
void StartUp(const plinkora::AppOptions& options) {
    if (!plinkora::Context::isInit) plinkora::Context::Init();
    if (!options.settingsDocument) {
        plinkora::Context::LoadConfigFromCache();
        return;
    }
    const platform::OutsideFile::Result document = platform::OutsideFile::Read(
        *options.settingsDocument, {platform::OutsideFile::kDocumentLimit});
    if (!document) {
        Log::Error(document.Message("the settings document") + "; it is not applied");
        return;
    }
    plinkora::Context::ConvertJsonToData(document.text);
}

// What the frame loop draws with, hears with and listens to: SDL in a window, nothing
// headless.
struct Media {
    std::unique_ptr<platform::SdlRenderer> window;
    std::unique_ptr<platform::NullRenderer> nullRenderer;
    std::unique_ptr<platform::Audio> audio;
    std::unique_ptr<platform::SdlEventSource> events;
    std::unique_ptr<platform::SdlUrlOpener> urls;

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
    return true;
}

// The layout follows the window's shape: a window wider than tall gets the landscape canvas.
// Headless and scripted runs keep the portrait one unless --landscape asks, so scripts keep
// their coordinates.
void ChooseCanvas(const plinkora::AppOptions& options, Media& media) {
    platform::Vec2 canvas = platform::kCanvasSize;
    if (media.window && !options.script) {
        const platform::PixelSize out = media.window->OutputSize();
        if (options.landscape || out.width >= platform::Canvas::kMinAspect * out.height) {
            canvas = platform::Canvas::LandscapeFor(static_cast<float>(out.width),
                                                    static_cast<float>(out.height));
        }
    } else if (options.landscape) {
        const platform::PixelSize out =
            media.window ? media.window->OutputSize() : platform::PixelSize{1920, 1080};
        canvas =
            platform::Canvas::LandscapeFor(static_cast<float>(std::max(out.width, out.height)),
                                           static_cast<float>(std::min(out.width, out.height)));
    }
    platform::Canvas::SetSize(canvas);
    media.renderer()->SetCanvas(canvas);
}

// Hands headless frames the deal a worker is still computing, so that a headless run does
// the same on every machine whatever its speed.
void FinishPendingDeal() {
    if (plinkora::GameController* game = plinkora::GameController::GameControllerIns.get();
        game && game->BackEnd) {
        game->BackEnd->WaitForWorkers();
    }
    if (plinkora::CoachController* coach = plinkora::CoachController::CoachControllerIns.get()) {
        coach->WaitForWorker();
    }
    if (plinkora::ReviewPanel* review = plinkora::ReviewPanel::ReviewPanelIns.get()) {
        review->WaitForWorker();
    }
}

// Frames up to the limit, or until the app stops.
plinkora::FrameTask<bool> Frames(plinkora::FrameDriver& driver, std::optional<int> limit) {
    for (int done = 0; !limit || done < *limit; ++done) {
        if (const bool ok = co_await driver.Frame(); !ok) break;
    }
    co_return true;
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
        if (PlayerWindow(options))
            platform::SdlMessageBox::Warn("Plinkora", InUse(store->Describe()));
        return 1;
    }
    // Bound apart from AppBindings: the scenes' teardown and the last flush still use it; a
    // board switch puts the other size's store in its place.
    const platform::Binding<platform::PrefsBackend> boundStore(store.get());

    // The window draws its texts, and texts break their lines and state dumps measure them,
    // with the same fonts.
    platform::TtfText text;
    Media media;
    if (!OpenMedia(options, folders, text, media)) return 1;
    ChooseCanvas(options, media);
    // The promotion's pictures are decoded, and cached, as PNG files.
    platform::PngCodec pictureCodec;
    // Only the loading scene's pictures now; the main scene's are made while it loads.
    platform::PictureBook book;
    plinkora::LoadingScene::AddPictures(book);
    plinkora::StateDump::SetPictures(&book);
    media.renderer()->Upload(book);
    plinkora::KestrelAssets assets;
    plinkora::KestrelScene::showFps = options.showFps;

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

    // The items' rewarded videos come from the ad network; --video scripts their outcome, and
    // a run without adverts gives the items freely, as it gives the continue.
    plinkora::StandInRewardedVideo standIn(plinkora::StandInRewardedVideo::Parse(options.video)
                                               .value_or(plinkora::VideoOutcome::Finished));
    plinkora::ContextRewardedVideo adverts;
    const bool standInVideo = !options.video.empty() || !options.AdsOn();
    // The engine deals on the same workers as everything else.
    plinkora::PlatformDealWork deals(platform::Workers::Current());

    int status = 0;
    {
        platform::Runtime runtime(events, media.renderer(), media.audio.get(), clock);
        plinkora::BoardSwitch boardSwitch(
            store, options.boardSize, openStore,
            [&book, &assets, &options](int size) {
                plinkora::KestrelScene::Register(size, book, assets.Sounds(), options.seed);
            },
            folders.Config());
        runtime.AddEndOfFrameHook([&store, &boardSwitch] {
            store->Commit();
            boardSwitch.AfterFrame();
        });
        // Pictures downloaded during the frame go up to the renderer with it.
        platform::LivePictures livePictures(book, media.renderer());
        runtime.AddEndOfFrameHook([&livePictures] { livePictures.Flush(); });
        Services services(options, folders, runtime.mainThreadQueue(),
                          simulatedTime && !options.liveThreads, DesktopReminders(options));
        // Every service the components reach, bound until the end of this block; the loading
        // scene's start-up runs the app's one-time start-up, before "Kestrel".
        const plinkora::AppBindings bindings({
            .folders = &folders,
            .urls = media.urls.get(),
            .textMetrics = &text,
            .pictureCodec = &pictureCodec,
            .deals = &deals,
            .video = standInVideo ? static_cast<plinkora::RewardedVideo*>(&standIn) : &adverts,
            .livePictures = &livePictures,
            .work = &services.work,
            .fetcher = &services.fetcher,
            .remoteConfig = &services.remote,
            .reminders = services.reminders(),
            .adNetwork = &services.network,
            .analytics = &services.analytics,
            .boardSizes = &boardSwitch,
            .startUp = [&options] { StartUp(options); },
        });
        plinkora::LoadingScene::Register(options.boardSize, book, assets, options.seed);
        platform::SceneManager::LoadScene(plinkora::LoadingScene::kName);
        Log::Info("plinkora " PLINKORA_VERSION " starts" +
                  std::string(options.headless ? " headless" : " in a window") + ", board " +
                  std::to_string(options.boardSize) + ", store " + store->Describe());

        bool firstFrame = true;
        auto frame = [&]() -> bool {
            if (options.headless) {
                assets.Wait();
                // With --live-threads the deals land when their worker is done, as in a
                // window; autoplay waits for them in its own logic.
                if (!options.liveThreads) FinishPendingDeal();
            }
            // Like the deals: the services' work due by now lands before the frame.
            services.work.Settle();
            if (media.window) {
                media.window->SetFrameRateTarget(
                    std::min(runtime.targetFrameRate(), kWindowFrameCap));
                media.window->SetClearColor(runtime.clearColor());
            }
            runtime.Frame();
            if (firstFrame && media.window) {
                const auto elapsed = std::chrono::duration<double, std::milli>(
                    std::chrono::steady_clock::now() - processStart);
                Log::Info("First frame drawn " + std::to_string(static_cast<int>(elapsed.count())) +
                          " ms after start");
            }
            firstFrame = false;
            if (runtime.quitRequested() || stopRequested) return false;
            if (media.window) {
                media.window->AllowScreenSaver(!runtime.playerWatching());
                media.window->WaitForNextFrame();
            }
            return true;
        };

        plinkora::FrameDriver driver(scripted, frame);
        // Scripts and autoplay play the game: they start once the loading scene has handed
        // over to it, unless the script is about the loading scene itself.
        if ((script && !options.fromLaunch) || options.autoplay) {
            driver.Run(driver.Until(
                [] {
                    return platform::SceneManager::GetActiveScene().name() ==
                           plinkora::KestrelScene::kName;
                },
                kLaunchTimeout));
        }
        if (script) {
            plinkora::ScriptPlayer player(driver, std::cout);
            std::string error;
            if (!driver.Run(player.Play(*script, error))) {
                std::cerr << "plinkora: " << plinkora::OneLine(error) << "\n";
                status = 1;
            }
        } else if (options.autoplay) {
            plinkora::AutoPlayer player(driver, !options.headless, options.items, options.keyboard);
            const plinkora::AutoPlayer::Summary summary =
                driver.Run(player.Play(*options.autoplay));
            std::cout << summary.ToJson().dump() << "\n";
            if (summary.violations > 0 || summary.drops < *options.autoplay) status = 1;
        } else {
            driver.Run(Frames(driver, options.FrameLimit()));
        }
        if (options.screenshot && !media.renderer()->SaveScreenshot(options.screenshot->string())) {
            status = 1;
        }
        if (options.dumpState) std::cout << plinkora::StateDump::Line() << "\n";
        std::cout << std::flush;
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
