#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/input/Input.h"
#include "platform/input/PlatformEvent.h"
#include "platform/motion/TweenManager.h"
#include "platform/routines/MainThreadQueue.h"
#include "platform/routines/Routine.h"
#include "platform/routines/RoutineScheduler.h"
#include "platform/routines/SimulatedClock.h"
#include "platform/routines/Time.h"
#include "platform/scene/DrawList.h"
#include "platform/scene/Handle.h"
#include "platform/scene/SceneManager.h"
#include "platform/system/Bound.h"
#include "platform/system/KeepAwake.h"

namespace platform {

class Audio;
class ClipPlayer;
class Clock;
class Component;
class GameObject;
class Graphic;
class GridLayoutGroup;
class Renderer;

// The app's engine: scenes, time, input, routines, tweens, the main-thread queue, and the
// frame loop that drives them. A runtime is bound as platform::Bound<Runtime> while it lives
// (the one before comes back when it goes): the current one, which Time, Input,
// SceneManager and the Do… tweens act on; a test makes a fresh `Runtime runtime;`
// (headless, simulated clock) and it is gone with the test.
//
// One Frame(), in this order:
//   0  pending scene loads and one build stage of an asynchronous load;
//   1  the event source's events: back key, quit, pause and resume (OnApplicationPause on
//      every active component; a pause first cuts short any press in progress and lets go
//      of the pads' held directions, and so does a loss of focus, which does not pause);
//   2  the main-thread queue;
//   3  pointer events, key presses and game controllers, dispatched in order (see Input);
//   4  Start of every component not started yet, then Update of every started one, both
//      in hierarchy order (the active scene, then the persistent one);
//   5  FixedUpdate for each fixed step (0.02 s of game time) owed;
//   6  routines whose wait is over (next frame, game or real seconds);
//   7  tweens, then animation clips;
//   8  grid layouts that changed, then end-of-frame routines;
//   9  end-of-frame hooks (the store's commit); whether the player is watching;
//  10  render, when there is a renderer (with the draw list, when it draws); then the memory
//      of destroyed objects is freed.
class Runtime {
public:
    // Headless, with its own simulated clock.
    Runtime();
    // Any of events, renderer and audio may be null (no input, headless, silent).
    Runtime(EventSource* events, Renderer* renderer, Audio* audio, Clock& clock);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The current runtime; calling it with none is a programming error (logged, abort).
    static Runtime& Current();
    static Runtime* CurrentOrNull();

    void Frame();

    SceneManager& scenes() { return scenes_; }
    Time& time() { return time_; }
    Input& input() { return input_; }
    TweenManager& tweens() { return tweens_; }
    RoutineScheduler& routines() { return routines_; }
    MainThreadQueue& mainThreadQueue() { return queue_; }
    Audio* audio() const { return audio_; }
    Renderer* renderer() const { return renderer_; }

    // The frame-rate target the window loop caps at (the game sets 300).
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    int targetFrameRate() const { return targetFrameRate_; }
    // The colour a window shows around and behind the canvas (the scene's backdrop).
    void SetClearColor(Color color) { clearColor_ = color; }
    Color clearColor() const { return clearColor_; }
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    bool paused() const { return paused_; }
    // Seconds of real time the player counts as watching after the last frame that held
    // them, so that play (lift, drop, clear, lift again) keeps one hold rather than many.
    static constexpr double kWatchLinger = 2.0;
    // Whether the player is watching the screen: a press in progress (a piece dragged) or
    // a KeepAwake hold in this frame or within kWatchLinger before it. The window lets the
    // screensaver start only when not.
    bool playerWatching() const;
    // Called for each fullscreen toggle from the event source (F11 in a window).
    std::function<void()> onToggleFullscreen;

    // Step 9 hooks, in the order added; returns an id for RemoveEndOfFrameHook.
    int AddEndOfFrameHook(std::function<void()> hook);
    void RemoveEndOfFrameHook(int id);

    // A routine that belongs to no component: it runs until it ends or the runtime closes.
    RoutineId StartRoutine(Routine routine);

    // The active tree as the renderer gets it: every enabled Graphic of every active object,
    // in hierarchy order, with world centre, size, rotation and colour. Items that cannot
    // show (zero alpha or zero size) are left out.
    void BuildDrawList(DrawList& out);
    // Window pixels per canvas unit as the renderer shows the canvas now (1 without one).
    float PixelScale() const;
    // Pictures drawn in place of others (first drawn as second), a matter of looks only:
    // the objects keep their own sprites. Replaces any earlier set; empty draws each as is.
    void SetDrawnAs(std::vector<std::pair<Sprite, Sprite>> substitutes);
    const DrawList& drawList() const { return drawList_; }
    // Every active enabled component, in hierarchy order (the active scene, then the
    // persistent one).
    void ForEachComponent(const std::function<void(Component&)>& visit);
    // The topmost active hit-testing object at a canvas point, or null.
    GameObject* HitTest(Vec2 point);

    // Used by the components themselves.
    void AddClipPlayer(ClipPlayer* player);
    void AddLayoutGroup(GridLayoutGroup* group);

    // One node of the tree the draw list is built from (the runtime's own bookkeeping).
    struct DrawNode;

private:
    void HandleEvents();
    void InterruptPress();
    void BroadcastPause(bool paused);
    void StartAndUpdate();
    void FixedSteps();
    void TickClips(float delta);
    void ApplyLayouts();
    void CollectComponents(std::vector<Component*>& out);
    void RefreshWalk();
    void AddDrawNodes(const GameObject* object, std::uint32_t parent);

    SimulatedClock ownClock_;
    EventSource* events_ = nullptr;
    Renderer* renderer_ = nullptr;
    Audio* audio_ = nullptr;
    Clock* clock_ = nullptr;

    Time time_;
    SceneManager scenes_;
    Input input_;
    TweenManager tweens_;
    RoutineScheduler routines_;
    MainThreadQueue queue_;

    std::vector<PlatformEvent> events_buffer_;
    // Every active enabled component, and those of them whose Update and FixedUpdate are
    // their own, as of walkVersion_ (GameObject::hierarchyVersion); only the runtime's own
    // passes use them, and none of those runs inside another.
    std::vector<Component*> walk_;
    std::vector<Component*> updaters_;
    std::vector<Component*> fixedUpdaters_;
    std::uint64_t walkVersion_ = ~std::uint64_t{0};
    std::size_t unstarted_ = 0;
    std::vector<Handle<ClipPlayer>> clipPlayers_;
    std::vector<Handle<GridLayoutGroup>> layoutGroups_;
    std::vector<std::pair<int, std::function<void()>>> hooks_;
    int nextHook_ = 1;
    DrawList drawList_;
    // The nodes the draw list is built from, in hierarchy order, as of drawVersion_.
    std::vector<DrawNode> drawNodes_;
    std::vector<Graphic*> drawGraphics_;
    std::vector<std::uint32_t> onTop_;
    std::uint64_t drawVersion_ = ~std::uint64_t{0};
    std::vector<std::pair<Sprite, Sprite>> drawnAs_;
    int targetFrameRate_ = 60;
    Color clearColor_ = Color::Black();
    bool quitRequested_ = false;
    bool paused_ = false;
    std::optional<double> lastWatched_;
    // Last, so the runtime is current from the end of its construction to the end of its
    // destructor's body, while its scenes are torn down.
    Binding<Runtime> current_{this};
};

}  // namespace platform
