// plinkora in the browser: the page's program. It builds the browser's back ends and one app
// session on them, and hands the session the browser's animation frames.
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

#include "app/AppOptions.h"
#include "app/AppSession.h"
#include "app/FrameHost.h"
#include "app/OneLine.h"
#include "app/Script.h"
#include "app/StateDump.h"
#include "platform/cli/UsageError.h"
#include "platform/routines/QueuedWorkers.h"
#include "platform/routines/ThreadWorkers.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/SceneManager.h"
#include "platform/system/Folders.h"
#include "platform/system/Log.h"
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

using platform::Log;

namespace {

// The page's files (the remote configuration's state, the reminder list, the promotion's
// pictures, the analytics log) live here; the loader keeps the folder in IndexedDB.
constexpr const char* kDataRoot = "/plinkora";
// The window never draws faster than this, whatever the display's refresh.
constexpr double kFramePeriodMs = 1000.0 / 60.0;
// An animation frame this early after the last drawn one is skipped (a 120 Hz display).
constexpr double kFrameSlackMs = 2.0;
// A script or autoplay runs frames for this long in each animation frame.
constexpr double kRunBudgetMs = 12.0;
// How often the data folder goes back to the page's storage while the game runs.
constexpr double kFileSyncMs = 3000.0;

#ifdef __EMSCRIPTEN_PTHREADS__
constexpr bool kThreads = true;
using PageWorkers = platform::ThreadWorkers;
#else
constexpr bool kThreads = false;
// Without threads, the work off the frames runs between them.
using PageWorkers = platform::QueuedWorkers;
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

// The page's side of each frame: the canvas is cleared in the game's colour, and the page's
// script hears when the scene changes.
class PageFrames final : public plinkora::FrameHost {
public:
    explicit PageFrames(platform::WebRenderer& renderer) : renderer_(renderer) {}

    void BeforeFrame(const platform::Runtime& runtime) override {
        renderer_.SetClearColor(runtime.clearColor());
    }
    void AfterFrame(const platform::Runtime&) override {
        const std::string& scene = platform::SceneManager::GetActiveScene().name();
        if (scene == scene_) return;
        scene_ = scene;
        platform::WebPage::Tell("scene", scene_);
    }

private:
    platform::WebRenderer& renderer_;
    std::string scene_;
};

// The browser's back ends and the game's session on them; it lives as long as the page.
class Page {
public:
    explicit Page(plinkora::AppOptions options);
    ~Page();
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;

    bool playing() const { return playing_; }
    // One animation frame; false once the game has ended (the player quit).
    bool Frame(double timeMs);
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
    // One frame of the session: the run's while it lasts, then the player's.
    bool Step();
    // One frame of the session's run; false once it has ended (a test run's throw ends it as
    // a failure).
    bool StepRun();
    // Steps the run for as long as this animation frame allows; at its end, says how it went.
    bool StepTestRun();
    void EndTestRun();
    void Fail(const std::string& why);
    void Hidden();
    void Closing();

    plinkora::AppOptions options_;
    platform::Folders folders_;
    // The session's store (a board switch never replaces it: the page changes board size by
    // its address, one store per tab), and the same as the browser's.
    plinkora::BoardSwitch::Store store_;
    platform::WebPrefsStore* webStore_ = nullptr;
    platform::JsGraphics graphics_;
    platform::StbTextRasterizer text_;
    platform::StbPngCodec pictureCodec_;
    platform::WebUrlOpener urls_;
    platform::JsNotifier notifier_;
    PageWorkers workers_;
    std::optional<platform::WebRenderer> renderer_;
    std::optional<platform::WebAudio> audio_;
    std::optional<platform::WebEventSource> events_;
    std::optional<PageFrames> frames_;
    platform::AnimationFrameClock clock_;
    std::ostringstream runOutput_;
    std::ostringstream runErrors_;
    std::optional<plinkora::AppSession> session_;
    // A script or autoplay is playing; the player's frames follow once it has ended.
    bool running_ = false;
    bool ranTest_ = false;
    bool thrown_ = false;
    bool playing_ = false;
    bool firstFrame_ = true;
    double lastFrameMs_ = -1e9;
    double lastSyncMs_ = 0;
    FrameStats stats_;
};

Page::Page(plinkora::AppOptions options)
    : options_(std::move(options)), folders_(platform::Folders::Under(kDataRoot)) {
    platform::Folders::Create(folders_.Data());
    platform::Folders::Create(folders_.Config());
    auto store = std::make_unique<platform::WebPrefsStore>(
        platform::WebPage::StoreSnapshot(), platform::WebPage::StoreSender(),
        platform::WebPrefsStore::DatabaseName(options_.boardSize));
    webStore_ = store.get();
    store_ = std::move(store);
    if (store_->inUse()) {
        // The loader checks before the game starts; a page that gets here anyway says so.
        platform::WebPage::Tell("in-use");
        return;
    }
    // A script or autoplay runs on the simulated clock, as a headless run does, so the same
    // seed plays the same game here as there; the player's events still come in beside it.
    std::optional<plinkora::Script> script;
    if (options_.script) {
        std::string error;
        script = plinkora::Script::Load(options_.script->string(), error);
        if (!script) {
            Fail(plinkora::OneLine(error));
            return;
        }
    }
    running_ = script.has_value() || options_.autoplay.has_value();

    renderer_.emplace(graphics_, text_);
    audio_.emplace();
    events_.emplace(*renderer_);
    frames_.emplace(*renderer_);
    session_.emplace(options_, folders_, std::move(script),
                     plinkora::AppSession::BackEnds{
                         .renderer = &*renderer_,
                         .audio = &*audio_,
                         .events = &*events_,
                         .windowPixels = renderer_->OutputSize(),
                         .text = &text_,
                         .codec = &pictureCodec_,
                         .urls = &urls_,
                         .workers = &workers_,
                         .client =
                             [](platform::ServiceWork& work) {
                                 return std::make_unique<platform::WebHttpFetcher>(work);
                             },
                         .reminders =
                             [this](platform::FileReminderScheduler& list) {
                                 auto reminders = std::make_unique<platform::WebReminderScheduler>(
                                     list, &notifier_);
                                 reminders->Restore();
                                 return reminders;
                             },
                         .frames = &*frames_,
                         .out = &runOutput_,
                         .err = &runErrors_,
                         .clock = &clock_,
                         .playsAsHeadless = true,
                     },
                     store_);
    platform::WebPage::Bind(
        {&*events_, &*renderer_, webStore_, [this] { Hidden(); }, [this] { Closing(); }});
    Log::Info(std::string("the page runs") + (kThreads ? " with" : " without") + " worker threads");
    playing_ = true;
}

Page::~Page() {
    platform::WebPage::Unbind();
    session_.reset();
    if (store_) store_->Flush();
}

bool Page::Step() {
    if (ranTest_) return session_->PlayOn();
    if (StepRun()) return true;
    // Without a test run the session's run is the player's frames, over once they quit.
    if (!running_) return false;
    EndTestRun();
    return session_->PlayOn();
}

bool Page::StepRun() {
    // The player's own play stops on a throw, as the page's loop says.
    if (!running_) return session_->Step();
    try {
        return session_->Step();
    } catch (const std::exception& e) {
        runErrors_ << "plinkora: " << plinkora::OneLine(e.what()) << "\n";
        thrown_ = true;
        return false;
    }
}

bool Page::Frame(double timeMs) {
    if (!playing_) return false;
    if (timeMs - lastFrameMs_ < kFramePeriodMs - kFrameSlackMs) return true;
    lastFrameMs_ = timeMs;
    clock_.Tick(timeMs);
    const double start = emscripten_get_now();
    const bool more = running_ ? StepTestRun() : Step();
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
    if (!more) {
        playing_ = false;
        Closing();
        platform::WebPage::Tell("quit");
    }
    return more;
}

bool Page::StepTestRun() {
    // As many frames as fit in this animation frame; only the last is drawn.
    const double start = emscripten_get_now();
    bool more = true;
    while (more) {
        const bool last = emscripten_get_now() - start >= kRunBudgetMs;
        renderer_->HoldFrames(!last);
        more = StepRun();
        if (more) ++stats_.runFrames;
        if (last) break;
    }
    renderer_->HoldFrames(false);
    stats_.runMs += emscripten_get_now() - start;
    if (more) return true;
    EndTestRun();
    return session_->PlayOn();
}

// The run's lines go to the console, each as a message of its own, and its end to the title.
void Page::EndTestRun() {
    running_ = false;
    ranTest_ = true;
    std::istringstream lines(runOutput_.str());
    for (std::string line; std::getline(lines, line);)
        platform::WebPage::Console("plinkora: " + line);
    if (session_->status() == 0 && !thrown_) {
        platform::WebPage::Console("plinkora: done");
        platform::WebPage::SetTitle("plinkora: done");
        return;
    }
    std::string why = plinkora::OneLine(runErrors_.str());
    if (why.rfind("plinkora: ", 0) == 0) why.erase(0, 10);
    if (why.empty())
        why = options_.autoplay ? "autoplay broke a rule or stopped short" : "the run failed";
    Fail(why);
}

void Page::Fail(const std::string& why) {
    platform::WebPage::Console("plinkora: failed: " + why);
    platform::WebPage::SetTitle("plinkora: failed: " + why);
    platform::WebPage::Tell("failed", why);
}

// The browser sends no frames to a hidden page: the app pauses in a frame of its own now,
// and what it saved on the way goes to storage at once.
void Page::Hidden() {
    if (!playing_) return;
    clock_.Tick(platform::WebPage::Now());
    if (!Step()) playing_ = false;
    Closing();
}

void Page::Closing() {
    if (store_) store_->Flush();
    platform::WebPage::SyncFiles();
}

std::unique_ptr<Page> page;

EM_BOOL Tick(double timeMs, void*) {
    try {
        if (page && page->Frame(timeMs)) return EM_TRUE;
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
    const std::string state = page ? plinkora::StateDump::Line() : std::string("{}");
    char* copy = static_cast<char*>(std::malloc(state.size() + 1));
    if (copy) std::memcpy(copy, state.c_str(), state.size() + 1);
    return copy;
}

EMSCRIPTEN_KEEPALIVE void plinkora_canvas_to_pixels(float x, float y, float* out) {
    const platform::Vec2 at = page ? page->CanvasToPixels({x, y}) : platform::Vec2{x, y};
    out[0] = at.x;
    out[1] = at.y;
}

EMSCRIPTEN_KEEPALIVE int plinkora_store_idle() {
    return page && page->StoreIdle() ? 1 : 0;
}

// Frames run, frames over 8 ms and the worst frame's milliseconds since the last reset; a
// script's or autoplay's frames and their milliseconds.
EMSCRIPTEN_KEEPALIVE void plinkora_frame_stats(double* out, int reset) {
    if (!page) return;
    Page::FrameStats& stats = page->frameStats();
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
    page = std::make_unique<Page>(std::move(options));
    if (!page->playing()) return 0;
    emscripten_request_animation_frame_loop(&Tick, nullptr);
    return 0;
}
