// plinkora in the browser: the page's program. It sets the game up as main.cpp's RunGame
// does for a window (the store, the media, the pictures, the services, the scenes), with the
// browser's back end, and hands the frames to the browser: one frame per animation frame.
// Until the frame is driven from outside for every host, this file repeats that set-up.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "ads/Admobs.h"
#include "app/AppBindings.h"
#include "app/AppOptions.h"
#include "app/AutoPlayer.h"
#include "app/FrameDriver.h"
#include "app/FrameTask.h"
#include "app/MergedEventSource.h"
#include "app/OneLine.h"
#include "app/PlatformDealWork.h"
#include "app/Script.h"
#include "app/ScriptPlayer.h"
#include "app/StateDump.h"
#include "context/Context.h"
#include "gameplay/CoachController.h"
#include "gameplay/GameController.h"
#include "gameplay/ReviewPanel.h"
#include "platform/adnet/LocalAdNetwork.h"
#include "platform/cli/UsageError.h"
#include "platform/input/ScriptedEventSource.h"
#include "platform/net/AnalyticsLog.h"
#include "platform/net/FileReminderScheduler.h"
#include "platform/net/RemoteConfigClient.h"
#include "platform/net/ServiceWork.h"
#include "platform/prefs/PrefsBackend.h"
#include "platform/routines/QueuedWorkers.h"
#include "platform/routines/SimulatedClock.h"
#include "platform/routines/Time.h"
#include "platform/routines/Workers.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/SceneManager.h"
#include "platform/system/Bound.h"
#include "platform/system/Folders.h"
#include "platform/system/LivePictures.h"
#include "platform/system/Log.h"
#include "platform/system/Random.h"
#include "platform/web/AnimationFrameClock.h"
#include "platform/web/JsGraphics.h"
#include "platform/web/JsNotifier.h"
#include "platform/web/StbPngCodec.h"
#include "platform/web/StbTextRasterizer.h"
#include "platform/web/WebAudio.h"
#include "platform/web/WebEventSource.h"
#include "platform/web/WebHttpFetcher.h"
#include "platform/web/WebPage.h"
#include "platform/web/WebPrefsStore.h"
#include "platform/web/WebReminderScheduler.h"
#include "platform/web/WebRenderer.h"
#include "platform/web/WebUrlOpener.h"
#include "platform/widgets/Sprite.h"
#include "scene/ContextRewardedVideo.h"
#include "scene/KestrelScene.h"
#include "scene/LoadingScene.h"
#include "scene/StandInRewardedVideo.h"
#include "shell_base/AppLinks.h"

using platform::Log;

namespace {

// The page's files (the remote configuration's state, the reminder list, the promotion's
// pictures, the analytics log) live here; the loader keeps the folder in IndexedDB.
constexpr const char* kDataRoot = "/plinkora";
// The window never draws faster than this, whatever the display's refresh.
constexpr double kFramePeriodMs = 1000.0 / 60.0;
// An animation frame this early after the last drawn one is skipped (a 120 Hz display).
constexpr double kFrameSlackMs = 2.0;
// Seconds the loading scene may take before a script or autoplay starts regardless.
constexpr double kLaunchTimeout = 30.0;
// A script or autoplay runs frames for this long in each animation frame.
constexpr double kRunBudgetMs = 12.0;
// How often the data folder goes back to the page's storage while the game runs.
constexpr double kFileSyncMs = 3000.0;

#ifdef __EMSCRIPTEN_PTHREADS__
constexpr bool kThreads = true;
#else
constexpr bool kThreads = false;
#endif

// The options a page cannot honour: there is no headless run, no file of the player's to read
// and no window to size. They are named and left out, and the game plays. A script, autoplay
// and the state dump are the page's test hooks, as on the desktop.
void LeaveOutWhatAPageCannotDo(plinkora::AppOptions& options) {
    auto drop = [](bool given, const char* option) {
        if (given) Log::Warning(std::string("--") + option + " is not available in the page");
        return false;
    };
    options.headless = drop(options.headless, "headless");
    options.liveThreads = drop(options.liveThreads, "live-threads");
    drop(options.screenshot.has_value(), "screenshot");
    options.screenshot.reset();
    drop(options.frames.has_value(), "frames");
    options.frames.reset();
    drop(options.window.has_value(), "window");
    options.window.reset();
    drop(options.dataDir.has_value(), "data-dir");
    options.dataDir.reset();
    drop(options.settingsDocument.has_value(), "settings-document");
    options.settingsDocument.reset();
    drop(options.adNetwork.has_value(), "ad-network");
    options.adNetwork.reset();
    if (!options.command.empty()) {
        Log::Warning("the " + options.command[0] + " command is not available in the page");
        options.command.clear();
    }
}

// The outside services of the page, bound for the app's components while it lives: as the
// desktop's, with the browser's fetch and the browser's reminders.
struct Services {
    platform::ServiceWork work;
    platform::WebHttpFetcher fetcher{work};
    platform::RemoteConfigClient remote;
    platform::FileReminderScheduler reminderList;
    platform::JsNotifier notifier;
    platform::WebReminderScheduler reminders{reminderList, &notifier};
    platform::LocalAdNetwork network;
    platform::AnalyticsLog analytics;

    // Without threads, and in a test run, the services' jobs run between frames once their
    // time has come, on the game's clock.
    Services(const plinkora::AppOptions& options, const platform::Folders& folders,
             platform::MainThreadQueue& queue, bool simulatedTime)
        : work(kThreads && !simulatedTime ? platform::ServiceWork::Timing::RealTime
                                          : platform::ServiceWork::Timing::Simulated,
               queue, [] { return platform::Time::unscaledTimeAsDouble(); }),
          remote(fetcher, queue, options.remoteConfig.value_or(""),
                 folders.Config() / "remote-config-state.json"),
          reminderList(folders.Data() / platform::FileReminderScheduler::kFileName),
          network(work, AdBehaviour(options)),
          analytics(folders.Data() / platform::AnalyticsLog::kFileName) {
        plinkora::Admobs::packageIdentifier = plinkora::AppLinks::PackageIdentifier;
    }

    static platform::AdNetworkBehaviour AdBehaviour(const plinkora::AppOptions& options) {
        platform::AdNetworkBehaviour behaviour;
        behaviour.adsOn = options.AdsOn();
        return behaviour;
    }
};

// One game in the page, from the store to the scenes, in the order the desktop's main sets
// them up; it lives as long as the page.
class Session {
public:
    explicit Session(plinkora::AppOptions options);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    bool playing() const { return playing_; }
    // One animation frame; false once the game has ended (the player quit).
    bool Frame(double timeMs);
    std::string State() const { return plinkora::StateDump::Line(); }
    bool StoreIdle() const { return store_ && !store_->unsaved(); }
    platform::Vec2 CanvasToPixels(platform::Vec2 at) const {
        return renderer_ ? renderer_->layout().CanvasToWindow(at) : at;
    }
    // How long the game's frames took on the page's main thread, for the frame budget.
    struct FrameStats {
        int frames = 0;
        int over8ms = 0;
        double worstMs = 0;
        // A script's or autoplay's frames, and the milliseconds they took in all.
        int runFrames = 0;
        double runMs = 0;
    };
    FrameStats& frameStats() { return stats_; }

private:
    void ChooseCanvas();
    void Hidden();
    void Closing();
    void RunFrame();
    // The query's script, autoplay or state dump, on the simulated clock, as a headless run
    // plays them; its lines go to the console and its end to the title.
    plinkora::FrameTask<bool> TestRun();
    // Steps the run for as long as this animation frame allows; at its end, says how it went.
    void StepTestRun();
    bool TestFrame();
    void Fail(const std::string& why);

    plinkora::AppOptions options_;
    platform::Folders folders_;
    std::unique_ptr<platform::WebPrefsStore> store_;
    std::unique_ptr<platform::Binding<platform::PrefsBackend>> boundStore_;
    std::unique_ptr<platform::JsGraphics> graphics_;
    std::unique_ptr<platform::StbTextRasterizer> text_;
    platform::StbPngCodec pictureCodec_;
    // Without threads, work runs between the frames; with them, a thread per task.
    std::unique_ptr<platform::QueuedWorkers> queuedWorkers_;
    std::unique_ptr<platform::Binding<platform::Workers>> boundWorkers_;
    std::unique_ptr<plinkora::PlatformDealWork> deals_;
    std::unique_ptr<platform::WebRenderer> renderer_;
    std::unique_ptr<platform::WebAudio> audio_;
    std::unique_ptr<platform::WebEventSource> events_;
    platform::WebUrlOpener urls_;
    platform::PictureBook book_;
    plinkora::KestrelAssets assets_;
    platform::AnimationFrameClock clock_;
    platform::SimulatedClock simulated_;
    bool simulatedTime_ = false;
    std::unique_ptr<plinkora::FrameDriver> driver_;
    plinkora::FrameTask<bool> run_;
    bool running_ = false;
    std::ostringstream runOutput_;
    std::string runFailure_;
    std::optional<plinkora::Script> script_;
    platform::ScriptedEventSource scripted_;
    std::unique_ptr<plinkora::MergedEventSource> merged_;
    std::unique_ptr<plinkora::StandInRewardedVideo> standIn_;
    plinkora::ContextRewardedVideo adverts_;
    std::unique_ptr<platform::Runtime> runtime_;
    std::unique_ptr<platform::LivePictures> livePictures_;
    std::unique_ptr<Services> services_;
    std::unique_ptr<plinkora::AppBindings> bindings_;
    bool playing_ = false;
    bool firstFrame_ = true;
    double lastFrameMs_ = -1e9;
    double lastSyncMs_ = 0;
    std::string scene_;
    FrameStats stats_;
};

Session::Session(plinkora::AppOptions options)
    : options_(std::move(options)), folders_(platform::Folders::Under(kDataRoot)) {
    platform::Folders::Create(folders_.Data());
    platform::Folders::Create(folders_.Config());
    store_ = std::make_unique<platform::WebPrefsStore>(
        platform::WebPage::StoreSnapshot(), platform::WebPage::StoreSender(),
        platform::WebPrefsStore::DatabaseName(options_.boardSize));
    if (store_->inUse()) {
        // The loader checks before the game starts; a page that gets here anyway says so.
        platform::WebPage::Tell("in-use");
        return;
    }
    // Bound apart from the app's bindings: the scenes' teardown and the last flush use it.
    boundStore_ = std::make_unique<platform::Binding<platform::PrefsBackend>>(store_.get());

    graphics_ = std::make_unique<platform::JsGraphics>();
    text_ = std::make_unique<platform::StbTextRasterizer>();
    renderer_ = std::make_unique<platform::WebRenderer>(*graphics_, *text_);
    audio_ = std::make_unique<platform::WebAudio>();
    events_ = std::make_unique<platform::WebEventSource>(*renderer_);
    ChooseCanvas();

    // Only the loading scene's pictures now; the main scene's are made while it loads.
    plinkora::LoadingScene::AddPictures(book_);
    plinkora::StateDump::SetPictures(&book_);
    renderer_->Upload(book_);
    plinkora::KestrelScene::showFps = options_.showFps;
    if (options_.seed) {
        platform::Random::Default().Seed(*options_.seed);
        platform::Random::Effects().Seed(*options_.seed ^ 0x9e3779b9u);
    }

    standIn_ = std::make_unique<plinkora::StandInRewardedVideo>(
        plinkora::StandInRewardedVideo::Parse(options_.video)
            .value_or(plinkora::VideoOutcome::Finished));
    const bool standInVideo = !options_.video.empty() || !options_.AdsOn();

    // A script or autoplay runs on the simulated clock, as a headless run does, so the same
    // seed plays the same game here as there; the player's events still come in beside it.
    if (options_.script) {
        std::string error;
        script_ = plinkora::Script::Load(options_.script->string(), error);
        if (!script_) {
            Fail(plinkora::OneLine(error));
            return;
        }
    }
    simulatedTime_ = script_.has_value() || options_.autoplay.has_value();
    merged_ = std::make_unique<plinkora::MergedEventSource>(events_.get(), &scripted_);
    platform::Clock& clock = simulatedTime_ ? static_cast<platform::Clock&>(simulated_) : clock_;
    if (!kThreads) {
        queuedWorkers_ = std::make_unique<platform::QueuedWorkers>();
        boundWorkers_ =
            std::make_unique<platform::Binding<platform::Workers>>(queuedWorkers_.get());
    }
    // The engine deals on the same workers as everything else.
    deals_ = std::make_unique<plinkora::PlatformDealWork>(platform::Workers::Current());
    runtime_ =
        std::make_unique<platform::Runtime>(merged_.get(), renderer_.get(), audio_.get(), clock);
    runtime_->AddEndOfFrameHook([this] { store_->Commit(); });
    livePictures_ = std::make_unique<platform::LivePictures>(book_, renderer_.get());
    runtime_->AddEndOfFrameHook([this] { livePictures_->Flush(); });
    services_ =
        std::make_unique<Services>(options_, folders_, runtime_->mainThreadQueue(), simulatedTime_);
    bindings_ = std::make_unique<plinkora::AppBindings>(plinkora::AppBindings::Services{
        .folders = &folders_,
        .urls = &urls_,
        .textMetrics = text_.get(),
        .pictureCodec = &pictureCodec_,
        .deals = deals_.get(),
        .video = standInVideo ? static_cast<plinkora::RewardedVideo*>(standIn_.get()) : &adverts_,
        .livePictures = livePictures_.get(),
        .work = &services_->work,
        .fetcher = &services_->fetcher,
        .remoteConfig = &services_->remote,
        .reminders = &services_->reminders,
        .adNetwork = &services_->network,
        .analytics = &services_->analytics,
        // One store per tab: the page changes board size by its address.
        .boardSizes = nullptr,
        .startUp =
            [] {
                if (!plinkora::Context::isInit) plinkora::Context::Init();
                plinkora::Context::LoadConfigFromCache();
            },
    });
    services_->reminders.Restore();
    plinkora::LoadingScene::Register(options_.boardSize, book_, assets_, options_.seed);
    platform::SceneManager::LoadScene(plinkora::LoadingScene::kName);

    platform::WebPage::Bind({events_.get(), renderer_.get(), store_.get(), [this] { Hidden(); },
                             [this] { Closing(); }});
    Log::Info("plinkora " PLINKORA_VERSION " starts in the page, board " +
              std::to_string(options_.boardSize) + (kThreads ? ", with" : ", without") +
              " worker threads, store " +
              platform::WebPrefsStore::DatabaseName(options_.boardSize));
    if (simulatedTime_ || options_.dumpState) {
        driver_ =
            std::make_unique<plinkora::FrameDriver>(scripted_, [this] { return TestFrame(); });
        run_ = TestRun();
        driver_->Begin(run_);
        running_ = true;
    }
    playing_ = true;
}

Session::~Session() {
    platform::WebPage::Unbind();
    bindings_.reset();
    if (store_) store_->Flush();
}

// The layout follows the page's shape when the game starts, as the window's does: wider
// than tall gets the landscape canvas. Turning the phone later letterboxes that canvas.
void Session::ChooseCanvas() {
    platform::Vec2 canvas = platform::kCanvasSize;
    const platform::PixelSize out = renderer_->OutputSize();
    if (options_.landscape || out.width >= platform::Canvas::kMinAspect * out.height) {
        canvas = platform::Canvas::LandscapeFor(static_cast<float>(out.width),
                                                static_cast<float>(out.height));
    }
    platform::Canvas::SetSize(canvas);
    renderer_->SetCanvas(canvas);
}

void Session::RunFrame() {
    // Work kept for between the frames runs now (a page without threads).
    platform::Workers::Current().RunPending();
    // Like the deals: the services' work due by now lands before the frame.
    services_->work.Settle();
    renderer_->SetClearColor(runtime_->clearColor());
    runtime_->Frame();
    const std::string& scene = platform::SceneManager::GetActiveScene().name();
    if (scene != scene_) {
        scene_ = scene;
        platform::WebPage::Tell("scene", scene_);
    }
}

bool Session::Frame(double timeMs) {
    if (!playing_) return false;
    if (timeMs - lastFrameMs_ < kFramePeriodMs - kFrameSlackMs) return true;
    lastFrameMs_ = timeMs;
    clock_.Tick(timeMs);
    const double start = emscripten_get_now();
    if (running_) {
        StepTestRun();
    } else {
        RunFrame();
    }
    const double took = emscripten_get_now() - start;
    ++stats_.frames;
    if (took > 8.0) ++stats_.over8ms;
    stats_.worstMs = std::max(stats_.worstMs, took);
    if (firstFrame_) {
        firstFrame_ = false;
        const double elapsed = platform::WebPage::Now();
        Log::Info("First frame drawn " + std::to_string(static_cast<int>(elapsed)) +
                  " ms after the page opened");
        platform::WebPage::Tell("first-frame", std::to_string(static_cast<int>(elapsed)));
    }
    if (timeMs - lastSyncMs_ >= kFileSyncMs) {
        lastSyncMs_ = timeMs;
        platform::WebPage::SyncFiles();
    }
    if (runtime_->quitRequested()) {
        playing_ = false;
        Closing();
        platform::WebPage::Tell("quit");
        return false;
    }
    return true;
}

// The browser sends no frames to a hidden page: the app pauses in a frame of its own now,
// and what it saved on the way goes to storage at once.
void Session::Hidden() {
    if (!playing_) return;
    clock_.Tick(platform::WebPage::Now());
    RunFrame();
    Closing();
}

// Hands the frames the deal, hint or review a worker is still computing, so a test run
// does the same on every machine whatever its speed.
void FinishPendingWork() {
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

bool Session::TestFrame() {
    if (simulatedTime_) {
        assets_.Wait();
        FinishPendingWork();
    } else {
        clock_.Tick(platform::WebPage::Now());
    }
    RunFrame();
    return !runtime_->quitRequested();
}

plinkora::FrameTask<bool> Session::TestRun() {
    // As on the desktop: the run starts once the loading scene has handed over to the game,
    // unless the script is about the loading scene itself.
    if (!script_ || !options_.fromLaunch) {
        const bool launched = co_await driver_->Until(
            [] {
                return platform::SceneManager::GetActiveScene().name() ==
                       plinkora::KestrelScene::kName;
            },
            kLaunchTimeout);
        if (!launched) {
            runFailure_ = "the game did not start within " +
                          std::to_string(static_cast<int>(kLaunchTimeout)) + " seconds";
            co_return false;
        }
    }
    if (script_) {
        plinkora::ScriptPlayer player(*driver_, runOutput_);
        std::string error;
        const bool played = co_await player.Play(*script_, error);
        if (!played) runFailure_ = plinkora::OneLine(error);
    } else if (options_.autoplay) {
        using Controls = plinkora::AutoPlayer::Controls;
        plinkora::AutoPlayer player(*driver_, false, options_.items,
                                    options_.gamepad    ? Controls::Pad
                                    : options_.keyboard ? Controls::Keys
                                                        : Controls::Pointer);
        const plinkora::AutoPlayer::Summary summary = co_await player.Play(*options_.autoplay);
        runOutput_ << summary.ToJson().dump() << "\n";
        if (summary.violations > 0) {
            runFailure_ = "autoplay found " + std::to_string(summary.violations) + " violations";
        } else if (summary.drops < *options_.autoplay) {
            runFailure_ = "autoplay stopped after " + std::to_string(summary.drops) + " drops" +
                          (summary.stopped.empty() ? "" : ": " + summary.stopped);
        }
    }
    co_return runFailure_.empty();
}

void Session::StepTestRun() {
    // As many frames as fit in this animation frame; only the last is drawn.
    const double start = emscripten_get_now();
    bool more = true;
    while (more) {
        const bool last = emscripten_get_now() - start >= kRunBudgetMs;
        renderer_->HoldFrames(!last);
        more = driver_->Step();
        if (more) ++stats_.runFrames;
        if (last) break;
    }
    renderer_->HoldFrames(false);
    stats_.runMs += emscripten_get_now() - start;
    if (more) return;
    running_ = false;
    try {
        run_.Take();
    } catch (const std::exception& e) {
        if (runFailure_.empty()) runFailure_ = plinkora::OneLine(e.what());
    }
    if (options_.dumpState) runOutput_ << plinkora::StateDump::Line() << "\n";
    std::istringstream lines(runOutput_.str());
    for (std::string line; std::getline(lines, line);)
        platform::WebPage::Console("plinkora: " + line);
    if (runFailure_.empty()) {
        platform::WebPage::Console("plinkora: done");
        platform::WebPage::SetTitle("plinkora: done");
    } else {
        Fail(runFailure_);
    }
}

void Session::Fail(const std::string& why) {
    platform::WebPage::Console("plinkora: failed: " + why);
    platform::WebPage::SetTitle("plinkora: failed: " + why);
    platform::WebPage::Tell("failed", why);
}

void Session::Closing() {
    if (store_) store_->Flush();
    platform::WebPage::SyncFiles();
}

std::unique_ptr<Session> session;

EM_BOOL Tick(double timeMs, void*) {
    try {
        if (session && session->Frame(timeMs)) return EM_TRUE;
    } catch (const std::exception& e) {
        Log::Error(std::string("the game stopped: ") + e.what());
        platform::WebPage::Tell("failed", e.what());
    }
    return EM_FALSE;
}

}  // namespace

// For the page's script and its tests: the game's state as the desktop's --dump-state prints
// it, where a canvas point is on the page, and whether every change has reached storage.
extern "C" {

EMSCRIPTEN_KEEPALIVE char* plinkora_state() {
    const std::string state = session ? session->State() : std::string("{}");
    char* copy = static_cast<char*>(std::malloc(state.size() + 1));
    if (copy) std::memcpy(copy, state.c_str(), state.size() + 1);
    return copy;
}

EMSCRIPTEN_KEEPALIVE void plinkora_canvas_to_pixels(float x, float y, float* out) {
    const platform::Vec2 at = session ? session->CanvasToPixels({x, y}) : platform::Vec2{x, y};
    out[0] = at.x;
    out[1] = at.y;
}

EMSCRIPTEN_KEEPALIVE int plinkora_store_idle() {
    return session && session->StoreIdle() ? 1 : 0;
}

// Frames run, frames over 8 ms and the worst frame's milliseconds since the last reset; a
// script's or autoplay's frames and their milliseconds.
EMSCRIPTEN_KEEPALIVE void plinkora_frame_stats(double* out, int reset) {
    if (!session) return;
    Session::FrameStats& stats = session->frameStats();
    out[0] = stats.frames;
    out[1] = stats.over8ms;
    out[2] = stats.worstMs;
    out[3] = stats.runFrames;
    out[4] = stats.runMs;
    if (reset) stats = {};
}

}  // extern "C"

int main(int argc, char** argv) {
    plinkora::AppOptions options;
    try {
        options = plinkora::AppOptions::Parse(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const platform::UsageError& e) {
        // A page has no command line to correct: it says why and plays with the defaults.
        Log::Error("plinkora: " + plinkora::OneLine(e.what()) + "; the page's defaults apply");
        options = plinkora::AppOptions{};
    }
    if (options.verbose) {
        Log::SetStderrLevel(platform::LogLevel::Info);
    }
    LeaveOutWhatAPageCannotDo(options);
    session = std::make_unique<Session>(std::move(options));
    if (!session->playing()) return 0;
    emscripten_request_animation_frame_loop(&Tick, nullptr);
    return 0;
}
