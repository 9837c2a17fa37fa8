#include "app/AppSession.h"

#include <algorithm>
#include <string>
#include <utility>

#include "app/AutoPlayer.h"
#include "app/OneLine.h"
#include "app/ScriptPlayer.h"
#include "app/StateDump.h"
#include "context/Context.h"
#include "gameplay/CoachController.h"
#include "gameplay/GameController.h"
#include "gameplay/ReviewPanel.h"
#include "platform/files/OutsideFile.h"
#include "platform/routines/Workers.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/SceneManager.h"
#include "platform/system/Log.h"
#include "platform/system/Random.h"
#include "scene/KestrelScene.h"

namespace plinkora {

namespace {

using platform::Log;

// Seconds the loading scene may take before a script or autoplay starts regardless.
constexpr double kLaunchTimeout = 30.0;

// Hands headless frames the deal a worker is still computing, so that a headless run does
// the same on every machine whatever its speed.
void FinishPendingDeal() {
    if (GameController* game = GameController::GameControllerIns.get(); game && game->BackEnd) {
        game->BackEnd->WaitForWorkers();
    }
    if (CoachController* coach = CoachController::CoachControllerIns.get()) {
        coach->WaitForWorker();
    }
    if (ReviewPanel* review = ReviewPanel::ReviewPanelIns.get()) {
        review->WaitForWorker();
    }
}

// The one-time start-up, then the settings document (or, without one, the cached settings).
void StartUp(const AppOptions& options) {
    if (!Context::isInit) Context::Init();
    if (!options.settingsDocument) {
        Context::LoadConfigFromCache();
        return;
    }
    const platform::OutsideFile::Result document = platform::OutsideFile::Read(
        *options.settingsDocument, {platform::OutsideFile::kDocumentLimit});
    if (!document) {
        Log::Error(document.Message("the settings document") + "; it is not applied");
        return;
    }
    Context::ConvertJsonToData(document.text);
}

// Frames up to the limit, or until the app stops.
FrameTask<bool> Frames(FrameDriver& driver, std::optional<int> limit) {
    for (int done = 0; !limit || done < *limit; ++done) {
        if (const bool ok = co_await driver.Frame(); !ok) break;
    }
    co_return true;
}

}  // namespace

AppSession::AppSession(const AppOptions& options, const platform::Folders& folders,
                       std::optional<Script> script, BackEnds backEnds, BoardSwitch::Store& store)
    : options_(options),
      folders_(folders),
      script_(std::move(script)),
      backEnds_(std::move(backEnds)),
      store_(store),
      boundStore_(store.get()),
      boundWorkers_(backEnds_.workers ? backEnds_.workers : platform::Bound<platform::Workers>()),
      simulatedTime_(options.headless || script_.has_value() ||
                     (backEnds_.playsAsHeadless && options.autoplay.has_value())),
      merged_(backEnds_.events, &scripted_),
      standIn_(StandInRewardedVideo::Parse(options.video).value_or(VideoOutcome::Finished)),
      deals_(platform::Workers::Current()),
      driver_(scripted_, [this] { return Frame(); }) {
    ChooseCanvas();
    // Only the loading scene's pictures now; the main scene's are made while it loads.
    LoadingScene::AddPictures(book_);
    StateDump::SetPictures(&book_);
    renderer().Upload(book_);
    KestrelScene::showFps = options_.showFps;
    if (options_.seed) {
        platform::Random::Default().Seed(*options_.seed);
        platform::Random::Effects().Seed(*options_.seed ^ 0x9e3779b9u);
    }

    platform::Clock& live = backEnds_.clock ? *backEnds_.clock : steady_;
    platform::Clock& clock = simulatedTime_ ? static_cast<platform::Clock&>(simulated_) : live;
    platform::EventSource* events =
        options_.headless ? static_cast<platform::EventSource*>(&scripted_) : &merged_;
    runtime_.emplace(events, &renderer(), backEnds_.audio, clock);
    boardSwitch_.emplace(
        store_, options_.boardSize, backEnds_.openStore,
        [this](int size) { KestrelScene::Register(size, book_, assets_.Sounds(), options_.seed); },
        folders_.Config());
    runtime_->AddEndOfFrameHook([this] {
        store_->Commit();
        boardSwitch_->AfterFrame();
    });
    // Pictures downloaded during the frame go up to the renderer with it.
    livePictures_.emplace(book_, &renderer());
    runtime_->AddEndOfFrameHook([this] { livePictures_->Flush(); });
    services_.emplace(options_, folders_, runtime_->mainThreadQueue(),
                      simulatedTime_ && !options_.liveThreads, backEnds_.client,
                      backEnds_.reminders);
    const bool standInVideo = !options_.video.empty() || !options_.AdsOn();
    // Every service the components reach, bound while the session lives; the loading
    // scene's start-up runs the app's one-time start-up, before "Kestrel".
    bindings_.emplace(AppBindings::Services{
        .folders = &folders_,
        .urls = backEnds_.urls,
        .textMetrics = backEnds_.text,
        .pictureCodec = backEnds_.codec,
        .deals = &deals_,
        .video = standInVideo ? static_cast<RewardedVideo*>(&standIn_) : &adverts_,
        .livePictures = &*livePictures_,
        .work = &services_->work(),
        .fetcher = services_->client(),
        .remoteConfig = &services_->remote(),
        .reminders = services_->reminders(),
        .adNetwork = &services_->network(),
        .analytics = &services_->analytics(),
        // A host that opens no other store has no board switch.
        .boardSizes = backEnds_.openStore ? &*boardSwitch_ : nullptr,
        .startUp = [this] { StartUp(options_); },
    });
    LoadingScene::Register(options_.boardSize, book_, assets_, options_.seed);
    platform::SceneManager::LoadScene(LoadingScene::kName);
    Log::Info("plinkora " PLINKORA_VERSION " starts" +
              std::string(options_.headless ? " headless" : " in a window") + ", board " +
              std::to_string(options_.boardSize) + ", store " + store_->Describe());

    play_ = Play();
    driver_.Begin(play_);
}

AppSession::~AppSession() {
    // The book goes with the session; a dump after it has no pictures to read.
    StateDump::SetPictures(nullptr);
}

bool AppSession::Step() {
    if (ended_) return false;
    if (driver_.Step()) return true;
    ended_ = true;
    status_ = play_.Take();
    return false;
}

bool AppSession::PlayOn() {
    return ended_ && Frame();
}

int AppSession::Run() {
    while (Step()) {
    }
    return status_;
}

FrameTask<int> AppSession::Play() {
    std::ostream& out = *backEnds_.out;
    // Scripts and autoplay play the game: they start once the loading scene has handed over
    // to it, unless the script is about the loading scene itself.
    if ((script_ && !options_.fromLaunch) || options_.autoplay) {
        co_await driver_.Until(
            [] { return platform::SceneManager::GetActiveScene().name() == KestrelScene::kName; },
            kLaunchTimeout);
    }
    int status = 0;
    if (script_) {
        ScriptPlayer player(driver_, out);
        std::string error;
        if (const bool played = co_await player.Play(*script_, error); !played) {
            *backEnds_.err << "plinkora: " << OneLine(error) << "\n";
            status = 1;
        }
    } else if (options_.autoplay) {
        using Controls = AutoPlayer::Controls;
        AutoPlayer player(driver_, !options_.headless && !backEnds_.playsAsHeadless, options_.items,
                          options_.gamepad    ? Controls::Pad
                          : options_.keyboard ? Controls::Keys
                                              : Controls::Pointer);
        const AutoPlayer::Summary summary = co_await player.Play(*options_.autoplay);
        out << summary.ToJson().dump() << "\n";
        if (summary.violations > 0 || summary.drops < *options_.autoplay) status = 1;
    } else {
        co_await Frames(driver_, options_.FrameLimit());
    }
    if (options_.screenshot && !renderer().SaveScreenshot(options_.screenshot->string())) {
        status = 1;
    }
    if (options_.dumpState) out << StateDump::Line() << "\n";
    out << std::flush;
    co_return status;
}

bool AppSession::Frame() {
    // A host without threads keeps the work off the frames for here, between two frames;
    // threads have run theirs already.
    platform::Workers::Current().RunPending();
    // A host playing on after its run plays as the player's window does.
    if (options_.headless || (backEnds_.playsAsHeadless && simulatedTime_ && !ended_)) {
        assets_.Wait();
        // With --live-threads the deals land when their worker is done, as in a window;
        // autoplay waits for them in its own logic.
        if (!options_.liveThreads) FinishPendingDeal();
    }
    // Like the deals: the services' work due by now lands before the frame.
    services_->work().Settle();
    if (backEnds_.frames) backEnds_.frames->BeforeFrame(*runtime_);
    runtime_->Frame();
    if (firstFrame_ && backEnds_.frames) {
        const auto elapsed = std::chrono::duration<double, std::milli>(
            std::chrono::steady_clock::now() - backEnds_.started);
        Log::Info("First frame drawn " + std::to_string(static_cast<int>(elapsed.count())) +
                  " ms after start");
    }
    firstFrame_ = false;
    if (runtime_->quitRequested() || (backEnds_.stop && *backEnds_.stop)) return false;
    if (backEnds_.frames) backEnds_.frames->AfterFrame(*runtime_);
    return true;
}

// The layout follows the window's shape: a window wider than tall gets the landscape canvas.
// Headless and scripted runs keep the portrait one unless --landscape asks, so scripts keep
// their coordinates.
void AppSession::ChooseCanvas() {
    const std::optional<platform::PixelSize>& window = backEnds_.windowPixels;
    platform::Vec2 canvas = platform::kCanvasSize;
    if (window && !options_.script) {
        if (options_.landscape || window->width >= platform::Canvas::kMinAspect * window->height) {
            canvas = platform::Canvas::LandscapeFor(static_cast<float>(window->width),
                                                    static_cast<float>(window->height));
        }
    } else if (options_.landscape) {
        const platform::PixelSize out = window.value_or(platform::PixelSize{1920, 1080});
        canvas =
            platform::Canvas::LandscapeFor(static_cast<float>(std::max(out.width, out.height)),
                                           static_cast<float>(std::min(out.width, out.height)));
    }
    platform::Canvas::SetSize(canvas);
    renderer().SetCanvas(canvas);
}

}  // namespace plinkora
