/*
 * Runs the frame loop and turns the object tree into what the renderer draws. Frame takes events
 * in first, then runs queued work, components, routines, tweens and clips, and only then lays out
 * and draws, so the picture shows the state the frame ended in. Two caches hang on
 * GameObject::hierarchyVersion(): the component walk used by the update and pause passes, and the
 * node list used by BuildDrawList. Each is rebuilt only when the version has moved since it was
 * taken, and holds raw pointers, which is why destroyed objects are freed last in the frame.
 */
#include "platform/scene/Runtime.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "platform/motion/ClipPlayer.h"
#include "platform/routines/Clock.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Renderer.h"
#include "platform/system/Log.h"
#include "platform/widgets/Graphic.h"
#include "platform/widgets/GridLayoutGroup.h"

namespace platform {
namespace {

// Rotation and scale are carried beside the matrix because a draw item needs them apart: Emit
// takes the centre from the matrix, but the size, font size and angle from these.
struct WorldState {
    Affine2D matrix;
    float rotation = 0.0f;
    Vec3 scale{1, 1, 1};
    bool decoration = false;
};

// Rotations add and scales multiply per axis: a parent at scale 2 with a child at 0.5 draws the
// child at 1. Decoration is inherited, so marking one object marks its whole subtree.
WorldState Child(const WorldState& parent, const GameObject& object) {
    const Vec3 s = object.localScale;
    return {parent.matrix * object.localMatrix(),
            parent.rotation + object.localRotation,
            {parent.scale.x * s.x, parent.scale.y * s.y, parent.scale.z * s.z},
            parent.decoration || object.decoration};
}

// An object's own components come before those of its children, which gives the hierarchy order
// that Start and Update follow. An inactive object ends its branch at once.
void Collect(GameObject* object, std::vector<Component*>& out) {
    if (!object->activeInHierarchy()) return;
    for (int i = 0; i < object->componentCount(); ++i) {
        Component* c = object->GetComponentAt(i);
        if (c->isActiveAndEnabled()) out.push_back(c);
    }
    for (int i = 0; i < object->childCount(); ++i)
        Collect(object->GetChild(i), out);
}

// All bits set, an index no real node reaches; it marks a node that starts from the default world
// state.
constexpr std::uint32_t kNoParent = ~std::uint32_t{0};

}  // namespace

// An active object that draws, or holds one that does, in hierarchy order: its parent's
// node, the end of its subtree's nodes, its graphics, and its world state this frame.
struct Runtime::DrawNode {
    const GameObject* object;
    std::uint32_t parent;
    // One past the last node of the subtree: node 4 with two descendants ends at 7, so moving to
    // index 7 skips all three.
    std::uint32_t end;
    std::uint32_t firstGraphic;
    std::uint32_t graphics;
    // Rewritten by Emit on each build, even when the node list itself is reused.
    WorldState world;
};

namespace {

// The items of one node's graphics, its world state worked out from its parent's.
void Emit(Runtime::DrawNode& node, const WorldState& parent, const std::vector<Graphic*>& all,
          float scale, DrawList& out) {
    // Stored in the node even when it has no graphics of its own, because its children read it as
    // their parent state.
    const WorldState& world = node.world = Child(parent, *node.object);
    // A negative scale mirrors but must not give a negative size: width 100 at scale -0.5 gives
    // 50.
    const Vec2 size{std::fabs(node.object->size.x * world.scale.x),
                    std::fabs(node.object->size.y * world.scale.y)};
    for (std::uint32_t i = 0; i < node.graphics; ++i) {
        Graphic* graphic = all[node.firstGraphic + i];
        // Tested on each build rather than when nodes are gathered, so fading a graphic needs no
        // new node list.
        if (!graphic->isActiveAndEnabled() || graphic->color.a <= 0.0f) continue;
        // Filled in place and taken back when it shows nothing.
        DrawItem& item = out.emplace_back();
        // Only sprites are dropped for an empty rectangle; text is judged by its font size below.
        if (!graphic->Describe(item) ||
            (item.kind == DrawItem::Kind::Sprite && (size.x <= 0.0f || size.y <= 0.0f))) {
            out.pop_back();
            continue;
        }
        if (item.kind == DrawItem::Kind::Text) {
            // Text follows the vertical scale alone: size 24 at a y scale of 0.5 becomes 12.
            item.fontSize *= std::fabs(world.scale.y);
            if (item.fontSize <= 0.0f) {
                out.pop_back();
                continue;
            }
        }
        // The matrix translation is where the object's local origin lands, so an object's
        // rectangle is centred on its origin. Hit relies on the same rule.
        item.center = {world.matrix.tx, world.matrix.ty};
        item.size = size;
        item.rotation = world.rotation;
        item.color = graphic->color;
        item.decoration = world.decoration;
        // Comes last, once centre, size and rotation are filled in; scale is window pixels per
        // canvas unit.
        graphic->Fit(item, scale);
    }
}

// Each hit overwrites topmost, so among overlapping objects the one visited last wins: a child
// over its parent, a later sibling over an earlier one. Children are tested even when the parent
// is missed, since they may reach outside its rectangle.
void Hit(GameObject* object, const Affine2D& parent, Vec2 point, GameObject*& topmost) {
    if (!object->activeInHierarchy()) return;
    const Affine2D world = parent * object->localMatrix();
    const Vec2 half = object->size * 0.5f;
    if (half.x > 0.0f && half.y > 0.0f) {
        for (int i = 0; i < object->componentCount(); ++i) {
            Component* c = object->GetComponentAt(i);
            Graphic* graphic = c->AsGraphic();
            // Alpha is not looked at, so a fully transparent graphic still takes hits.
            if (!graphic || !graphic->raycastTarget || !c->isActiveAndEnabled()) continue;
            Vec3 local;
            if (world.ApplyInverse({point.x, point.y, 0}, local) && std::fabs(local.x) <= half.x &&
                std::fabs(local.y) <= half.y) {
                topmost = object;
            }
            // The test uses the object's rectangle, not the graphic's, so a second graphic would
            // give the same answer.
            break;
        }
    }
    for (int i = 0; i < object->childCount(); ++i)
        Hit(object->GetChild(i), world, point, topmost);
}

}  // namespace

// Only the address of ownClock_ is used here; the clock is constructed by the delegated
// constructor, as the first member.
Runtime::Runtime() : Runtime(nullptr, nullptr, nullptr, ownClock_) {}

// time_ is declared before routines_, so it already exists when the scheduler is given it; keep
// that order.
Runtime::Runtime(EventSource* events, Renderer* renderer, Audio* audio, Clock& clock)
    : events_(events), renderer_(renderer), audio_(audio), clock_(&clock), routines_(time_) {}

// Routines stop first, so none resumes among half-destroyed objects. The second StopAll catches
// those started while the scenes were being destroyed, and the last FreeDestroyed releases
// whatever the later steps buried.
Runtime::~Runtime() {
    routines_.StopAll();
    scenes_.DestroyAll();
    routines_.StopAll();
    tweens_.KillAll();
    scenes_.FreeDestroyed();
    clipPlayers_.clear();
    layoutGroups_.clear();
}

Runtime& Runtime::Current() {
    Runtime* current = Bound<Runtime>();
    if (!current) {
        Log::Error("No platform::Runtime exists: create one before using scenes");
        std::abort();
    }
    return *current;
}

Runtime* Runtime::CurrentOrNull() {
    return Bound<Runtime>();
}

void Runtime::Frame() {
    // Loads come before everything else, so a newly activated scene gets its Start and first
    // Update in this same frame.
    scenes_.ApplyPendingLoads();
    time_.BeginFrame(clock_->FrameDelta());
    input_.BeginFrame();
    HandleEvents();                                      // 1
    queue_.Drain();                                      // 2
    input_.Dispatch(*this);                              // 3
    StartAndUpdate();                                    // 4
    FixedSteps();                                        // 5
    routines_.ResumeDue();                               // 6
    tweens_.Tick(time_.gameDelta(), time_.realDelta());  // 7
    TickClips(time_.gameDelta());
    ApplyLayouts();  // 8
    routines_.ResumeEndOfFrame();
    for (std::size_t i = 0; i < hooks_.size(); ++i) {  // 9
        if (hooks_[i].second) hooks_[i].second();
    }
    // Removed hooks are only emptied until here, so the indexes of the loop above do not shift
    // under it.
    std::erase_if(hooks_, [](const auto& hook) { return !hook.second; });
    if (input_.held() || KeepAwake::Held()) lastWatched_ = time_.realTime();
    if (renderer_) {  // 10
        // When the renderer ignores items, drawList_ is not filled here and Render receives it
        // empty.
        if (renderer_->DrawsItems()) BuildDrawList(drawList_);
        renderer_->Render(drawList_);
    }
    scenes_.FreeDestroyed();
}

bool Runtime::playerWatching() const {
    // False until something has first been held. With a last hold at 10.0 s this is true at 11.9 s
    // and false at 12.0 s, as the comparison is strict.
    return lastWatched_ && time_.realTime() - *lastWatched_ < kWatchLinger;
}

void Runtime::HandleEvents() {
    // Cleared before polling, so the events of the last frame are not handled again.
    events_buffer_.clear();
    if (events_) events_->Poll(events_buffer_);
    for (const PlatformEvent& event : events_buffer_) {
        switch (event.type) {
            case PlatformEvent::Type::PointerDown:
            case PlatformEvent::Type::PointerMove:
            case PlatformEvent::Type::PointerUp:
            case PlatformEvent::Type::KeyPress:
            case PlatformEvent::Type::PadAdded:
            case PlatformEvent::Type::PadRemoved:
            case PlatformEvent::Type::PadDown:
            case PlatformEvent::Type::PadUp:
            case PlatformEvent::Type::PadStick:
                // Only queued; Frame dispatches them after the main-thread queue, unless an
                // interruption further on in the batch dispatches them sooner.
                input_.Queue(event);
                break;
            case PlatformEvent::Type::BackKey:
                input_.NoteBackKey();
                break;
            case PlatformEvent::Type::AppPause:
                // A repeated pause is ignored, so components hear of each change once; AppResume
                // has the matching test.
                if (paused_) break;
                paused_ = true;
                InterruptPress();
                BroadcastPause(true);
                break;
            case PlatformEvent::Type::FocusLost:
                InterruptPress();
                break;
            case PlatformEvent::Type::AppResume:
                if (!paused_) break;
                paused_ = false;
                BroadcastPause(false);
                break;
            case PlatformEvent::Type::ToggleFullscreen:
                if (onToggleFullscreen) onToggleFullscreen();
                break;
            case PlatformEvent::Type::Quit:
                // Only a flag: the current frame still runs to its end.
                quitRequested_ = true;
                break;
        }
    }
}

// A batch of pointer down, pointer up and then focus lost is delivered as a complete press before
// the cancel. Called from HandleEvents, so this dispatch runs ahead of the main-thread queue.
void Runtime::InterruptPress() {
    // Pointer events from before the interruption still count; then the press is cut short.
    input_.Dispatch(*this);
    input_.CancelPress();
    input_.ReleasePads();
}

void Runtime::BroadcastPause(bool paused) {
    RefreshWalk();
    for (std::size_t i = 0; i < walk_.size(); ++i) {
        Component* c = walk_[i];
        // Asked again for each component, because an earlier handler may have disabled it.
        // Components that have not started yet are told too.
        if (c->isActiveAndEnabled()) c->OnApplicationPause(paused);
    }
}

void Runtime::CollectComponents(std::vector<Component*>& out) {
    out.clear();
    scenes_.ForEachLoadedScene([&](Scene& scene) {
        for (int i = 0; i < scene.rootCount(); ++i)
            Collect(scene.GetRoot(i), out);
    });
}

void Runtime::ForEachComponent(const std::function<void(Component&)>& visit) {
    // A list of its own rather than walk_, because the caller may itself be running inside a pass
    // over walk_, which must not be rebuilt there.
    std::vector<Component*> all;
    scenes_.ForEachLoadedScene([&](Scene& scene) {
        for (int i = 0; i < scene.rootCount(); ++i)
            Collect(scene.GetRoot(i), all);
    });
    for (Component* c : all) {
        if (c->isActiveAndEnabled()) visit(*c);
    }
}

// Must not be called from inside a loop over walk_, updaters_ or fixedUpdaters_, as it refills all
// three. The passes call it once before they begin to iterate.
void Runtime::RefreshWalk() {
    if (walkVersion_ == GameObject::hierarchyVersion()) return;
    CollectComponents(walk_);
    walkVersion_ = GameObject::hierarchyVersion();
    unstarted_ = 0;
    updaters_.clear();
    fixedUpdaters_.clear();
    for (Component* c : walk_) {
        if (!c->started_) ++unstarted_;
        // A component already found to have no Update of its own stays out when the lists are
        // rebuilt.
        if (!c->noUpdate_) updaters_.push_back(c);
        if (!c->noFixedUpdate_) fixedUpdaters_.push_back(c);
    }
}

void Runtime::StartAndUpdate() {
    // One walk serves both passes: what Start creates begins in the next frame. Nothing
    // here rebuilds the lists while they are walked: a change only marks them stale.
    RefreshWalk();
    // The count ends the pass early: with 3 unstarted among 200, the loop stops after the third
    // Start, and does not run at all once everything has started. A component disabled before its
    // turn remains counted and is tried again next frame.
    for (std::size_t i = 0; unstarted_ > 0 && i < walk_.size(); ++i) {
        Component* c = walk_[i];
        if (!c->started_ && c->isActiveAndEnabled()) {
            c->started_ = true;
            --unstarted_;
            c->Start();
        }
    }
    bool idle = false;
    for (std::size_t i = 0; i < updaters_.size(); ++i) {
        Component* c = updaters_[i];
        if (c->started_ && c->isActiveAndEnabled()) {
            c->Update();
            // Read after the call, since the list is built from components without the flag and it
            // can only have been set since then.
            idle = idle || c->noUpdate_;
        }
    }
    // Components whose Update is the base's are left out from now on.
    if (idle) std::erase_if(updaters_, [](const Component* c) { return c->noUpdate_; });
}

void Runtime::FixedSteps() {
    while (time_.TakeFixedStep()) {
        time_.SetInFixedStep(true);
        // Refreshed for each step, because the step before may have created or destroyed objects.
        // New components are listed but not started, so their FixedUpdate waits until
        // StartAndUpdate has started them.
        RefreshWalk();
        bool idle = false;
        for (std::size_t i = 0; i < fixedUpdaters_.size(); ++i) {
            Component* c = fixedUpdaters_[i];
            if (c->started_ && c->isActiveAndEnabled()) {
                c->FixedUpdate();
                idle = idle || c->noFixedUpdate_;
            }
        }
        if (idle) {
            std::erase_if(fixedUpdaters_, [](const Component* c) { return c->noFixedUpdate_; });
        }
        time_.SetInFixedStep(false);
    }
}

// A player on an inactive object is not advanced but keeps its place in the list, and goes on from
// there when the object is active again. Destroyed and finished players are dropped after the
// loop.
void Runtime::TickClips(float delta) {
    for (std::size_t i = 0; i < clipPlayers_.size(); ++i) {
        ClipPlayer* player = clipPlayers_[i].get();
        if (!player || !player->IsPlaying()) continue;
        if (player->gameObject().activeInHierarchy()) player->Advance(delta);
    }
    std::erase_if(clipPlayers_, [](const Handle<ClipPlayer>& p) { return !p || !p->IsPlaying(); });
}

void Runtime::ApplyLayouts() {
    for (std::size_t i = 0; i < layoutGroups_.size(); ++i) {
        GridLayoutGroup* group = layoutGroups_[i].get();
        if (group && group->isActiveAndEnabled()) group->LayoutIfChanged();
    }
    // Only destroyed groups leave the list; a disabled one stays registered and is laid out again
    // once enabled.
    std::erase_if(layoutGroups_, [](const Handle<GridLayoutGroup>& g) { return !g; });
}

int Runtime::AddEndOfFrameHook(std::function<void()> hook) {
    hooks_.emplace_back(nextHook_, std::move(hook));
    return nextHook_++;
}

void Runtime::RemoveEndOfFrameHook(int id) {
    // Emptied rather than erased: the hook list may be running right now.
    for (auto& [known, hook] : hooks_) {
        if (known == id) hook = nullptr;
    }
}

RoutineId Runtime::StartRoutine(Routine routine) {
    return routines_.Start(std::move(routine), nullptr);
}

float Runtime::PixelScale() const {
    return renderer_ ? renderer_->PixelScale() : 1.0f;
}

// Appends the object before its descendants, so a parent's index is lower than its children's and
// its world state is ready when theirs is computed. Its graphics are added before the recursion,
// which keeps them one unbroken run in drawGraphics_.
void Runtime::AddDrawNodes(const GameObject* object, std::uint32_t parent) {
    const auto index = static_cast<std::uint32_t>(drawNodes_.size());
    const auto first = static_cast<std::uint32_t>(drawGraphics_.size());
    for (int i = 0; i < object->componentCount(); ++i) {
        if (Graphic* graphic = object->GetComponentAt(i)->AsGraphic()) {
            drawGraphics_.push_back(graphic);
        }
    }
    const auto graphics = static_cast<std::uint32_t>(drawGraphics_.size()) - first;
    drawNodes_.push_back({object, parent, 0, first, graphics, {}});
    for (int i = 0; i < object->childCount(); ++i) {
        const GameObject* child = object->GetChild(i);
        if (child->activeInHierarchy()) AddDrawNodes(child, index);
    }
    // Nothing drawn here or below: its world state serves nobody.
    if (graphics == 0 && drawNodes_.size() == index + 1u) {
        drawNodes_.pop_back();
        return;
    }
    // Reached by index, because the recursion may have moved the vector's storage.
    drawNodes_[index].end = static_cast<std::uint32_t>(drawNodes_.size());
}

void Runtime::BuildDrawList(DrawList& out) {
    out.clear();
    // The nodes are reused while the tree is unchanged, but world states are computed afresh
    // below, so moving an object needs no rebuild.
    if (drawVersion_ != GameObject::hierarchyVersion()) {
        drawNodes_.clear();
        drawGraphics_.clear();
        scenes_.ForEachLoadedScene([&](Scene& scene) {
            for (int i = 0; i < scene.rootCount(); ++i) {
                const GameObject* root = scene.GetRoot(i);
                if (root->activeInHierarchy()) AddDrawNodes(root, kNoParent);
            }
        });
        drawVersion_ = GameObject::hierarchyVersion();
    }
    const WorldState top{};
    const float scale = PixelScale();
    auto parentOf = [&](const DrawNode& node) -> const WorldState& {
        return node.parent == kNoParent ? top : drawNodes_[node.parent].world;
    };
    // Subtrees drawn on top wait until every scene is drawn (and then draw whole, their
    // own drawn-on-top parts in place); their parents' world state is known by then.
    onTop_.clear();
    for (std::uint32_t i = 0; i < drawNodes_.size();) {
        DrawNode& node = drawNodes_[i];
        if (node.object->drawOnTop) {
            onTop_.push_back(i);
            // Jumps over the whole deferred subtree, not just this node.
            i = node.end;
            continue;
        }
        Emit(node, parentOf(node), drawGraphics_, scale, out);
        ++i;
    }
    for (const std::uint32_t first : onTop_) {
        for (std::uint32_t i = first; i < drawNodes_[first].end; ++i)
            Emit(drawNodes_[i], parentOf(drawNodes_[i]), drawGraphics_, scale, out);
    }
    if (drawnAs_.empty()) return;
    for (DrawItem& item : out) {
        // The first matching pair ends the search, so an item is replaced at most once: with A to
        // B and B to A listed, the two pictures swap rather than change back.
        for (const auto& [from, to] : drawnAs_) {
            if (item.kind == DrawItem::Kind::Sprite && item.sprite == from) {
                item.sprite = to;
                break;
            }
        }
    }
}

void Runtime::SetDrawnAs(std::vector<std::pair<Sprite, Sprite>> substitutes) {
    drawnAs_ = std::move(substitutes);
}

GameObject* Runtime::HitTest(Vec2 point) {
    GameObject* topmost = nullptr;
    scenes_.ForEachLoadedScene([&](Scene& scene) {
        for (int i = 0; i < scene.rootCount(); ++i)
            Hit(scene.GetRoot(i), Affine2D{}, point, topmost);
    });
    return topmost;
}

void Runtime::AddClipPlayer(ClipPlayer* player) {
    // A second entry for the same player would advance its clip twice in one frame.
    for (const auto& known : clipPlayers_) {
        if (known.get() == player) return;
    }
    clipPlayers_.emplace_back(player);
}

void Runtime::AddLayoutGroup(GridLayoutGroup* group) {
    for (const auto& known : layoutGroups_) {
        if (known.get() == group) return;
    }
    layoutGroups_.emplace_back(group);
}

}  // namespace platform
