#pragma once

#include <atomic>
#include <chrono>
#include <iostream>
#include <optional>

#include "app/AppBindings.h"
#include "app/AppOptions.h"
#include "app/AppServices.h"
#include "app/BoardSwitch.h"
#include "app/FrameDriver.h"
#include "app/FrameHost.h"
#include "app/FrameTask.h"
#include "app/MergedEventSource.h"
#include "app/PlatformDealWork.h"
#include "app/Script.h"
#include "platform/input/ScriptedEventSource.h"
#include "platform/media/Letterbox.h"
#include "platform/media/PictureCodec.h"
#include "platform/prefs/PrefsBackend.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/routines/SimulatedClock.h"
#include "platform/routines/SteadyClock.h"
#include "platform/routines/Workers.h"
#include "platform/scene/Renderer.h"
#include "platform/scene/Runtime.h"
#include "platform/sound/Audio.h"
#include "platform/system/Bound.h"
#include "platform/system/Folders.h"
#include "platform/system/LivePictures.h"
#include "platform/system/UrlOpener.h"
#include "platform/widgets/Sprite.h"
#include "platform/widgets/TextRasteriser.h"
#include "scene/ContextRewardedVideo.h"
#include "scene/LoadingScene.h"
#include "scene/StandInRewardedVideo.h"

namespace plinkora {

// One run of the game on the back ends its host gives: the loading pictures, the clocks and
// seeds, the rewarded videos, the runtime with its end-of-frame commit and board switch, the
// live pictures, the services and their bindings, the loading scene, and then the run
// itself: a script, autoplay, or frames until the player quits. The host owns the loop:
// Step runs one frame, so a desktop loops it (Run) and a browser calls it from each of its
// animation frames.
class AppSession {
public:
    // What the host gives; nothing owned, everything outliving the session. The renderer
    // and the audio are required; the rest may be left out.
    struct BackEnds {
        platform::Renderer* renderer = nullptr;
        platform::Audio* audio = nullptr;
        // The window's own input; null for scripted input alone (headless).
        platform::EventSource* events = nullptr;
        // The window's size in pixels, which shapes the canvas; none without a window.
        std::optional<platform::PixelSize> windowPixels;
        // The fonts the texts are laid out with and state dumps measure them with, the
        // window's own; null measures nothing.
        platform::TextRasteriser* text = nullptr;
        // Decodes the promotion's pictures; null shows none.
        platform::PictureCodec* codec = nullptr;
        // Opens links; null opens none.
        platform::UrlOpener* urls = nullptr;
        // Where the work off the frames runs (the painting, deals, coach, review, services);
        // null keeps the ones bound, by default a thread per task.
        platform::Workers* workers = nullptr;
        // The downloads (null: none, every fetch fails) and the host's reminders.
        AppServices::MakeClient client;
        AppServices::MakeReminders reminders;
        // Opens the store of another board size, when the player switches to it.
        BoardSwitch::OpenStore openStore;
        // The window's side of each frame; null without a window.
        FrameHost* frames = nullptr;
        // Raised (from a signal handler, say) to end the run after the frame in progress.
        const std::atomic<bool>* stop = nullptr;
        // Where the run's summaries and state dumps go, and its errors.
        std::ostream* out = &std::cout;
        std::ostream* err = &std::cerr;
        // When the host started, for the time to the first frame drawn.
        std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
        // The real time of play, the host's own (a page's animation frames); null reads the
        // steady clock.
        platform::Clock* clock = nullptr;
        // A host that shows its test runs but plays them as a headless run does (a page):
        // autoplay on the simulated clock as well, with quick drags, each frame taking the
        // deal in work, so that a seed plays the same game there as headless.
        bool playsAsHeadless = false;
    };

    // store is the store of options.boardSize, opened and not in use by another game; the
    // host keeps it (a board switch replaces it there) and flushes it once the session has
    // gone. script, when given, is played instead of the options' autoplay or frames.
    AppSession(const AppOptions& options, const platform::Folders& folders,
               std::optional<Script> script, BackEnds backEnds, BoardSwitch::Store& store);
    ~AppSession();
    AppSession(const AppSession&) = delete;
    AppSession& operator=(const AppSession&) = delete;

    // Runs the run up to its next frame and that frame: true once it has, false (no frame
    // run) once the run has ended, its screenshot and state dump written.
    bool Step();
    // Steps until the end, for a host whose loop may block; the run's exit status.
    int Run();
    // Once Step has said false: one more frame of play, for a host that plays on after its
    // run (a page); false once the player quits.
    bool PlayOn();
    // Once Step has said false: 0, or 1 for a script that failed, autoplay that broke a
    // rule or stopped short, or a screenshot not written.
    int status() const { return status_; }

private:
    FrameTask<int> Play();
    bool Frame();
    void ChooseCanvas();
    platform::Renderer& renderer() const { return *backEnds_.renderer; }

    const AppOptions options_;
    const platform::Folders folders_;
    const std::optional<Script> script_;
    const BackEnds backEnds_;
    BoardSwitch::Store& store_;
    // Bound apart from the others: the scenes' teardown still writes to it; a board switch
    // puts the other size's store in its place.
    const platform::Binding<platform::PrefsBackend> boundStore_;
    const platform::Binding<platform::Workers> boundWorkers_;

    platform::PictureBook book_;
    KestrelAssets assets_;
    // Scripts run on the simulated clock in a window too, so they play the same everywhere.
    const bool simulatedTime_;
    platform::SimulatedClock simulated_;
    platform::SteadyClock steady_;
    platform::ScriptedEventSource scripted_;
    MergedEventSource merged_;
    // The items' rewarded videos come from the ad network; --video scripts their outcome,
    // and a run without adverts gives the items freely, as it gives the continue.
    StandInRewardedVideo standIn_;
    ContextRewardedVideo adverts_;
    // The engine deals on the same workers as everything else.
    PlatformDealWork deals_;
    FrameDriver driver_;

    // Made in this order once the canvas, the loading pictures and the seeds are set, and
    // gone in the reverse.
    std::optional<platform::Runtime> runtime_;
    std::optional<BoardSwitch> boardSwitch_;
    std::optional<platform::LivePictures> livePictures_;
    std::optional<AppServices> services_;
    std::optional<AppBindings> bindings_;

    FrameTask<int> play_;
    bool firstFrame_ = true;
    bool ended_ = false;
    int status_ = 0;
};

}  // namespace plinkora
