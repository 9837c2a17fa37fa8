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

struct WorldState {
    Affine2D matrix;
    float rotation = 0.0f;
    Vec3 scale{1, 1, 1};
};

WorldState Child(const WorldState& parent, const GameObject& object) {
    const Vec3 s = object.localScale;
    return {parent.matrix * object.localMatrix(),
            parent.rotation + object.localRotation,
            {parent.scale.x * s.x, parent.scale.y * s.y, parent.scale.z * s.z}};
}

void Collect(GameObject* object, std::vector<Component*>& out) {
    if (!object->activeInHierarchy()) return;
    for (int i = 0; i < object->componentCount(); ++i) {
        Component* c = object->GetComponentAt(i);
        if (c->isActiveAndEnabled()) out.push_back(c);
    }
    for (int i = 0; i < object->childCount(); ++i)
        Collect(object->GetChild(i), out);
}

struct Deferred {
    GameObject* object;
    WorldState parent;
};

// Objects drawn on top wait, with their parents' world state, until every scene is drawn.
void Emit(GameObject* object, const WorldState& parent, float scale, DrawList& out,
          std::vector<Deferred>* deferred) {
    if (!object->activeInHierarchy()) return;
    if (object->drawOnTop && deferred) {
        deferred->push_back({object, parent});
        return;
    }
    const WorldState world = Child(parent, *object);
    const Vec2 size{std::fabs(object->size.x * world.scale.x),
                    std::fabs(object->size.y * world.scale.y)};
    for (int i = 0; i < object->componentCount(); ++i) {
        Component* c = object->GetComponentAt(i);
        Graphic* graphic = c->AsGraphic();
        if (!graphic || !c->isActiveAndEnabled() || graphic->color.a <= 0.0f) continue;
        DrawItem item;
        if (!graphic->Describe(item)) continue;
        if (item.kind == DrawItem::Kind::Sprite && (size.x <= 0.0f || size.y <= 0.0f)) continue;
        if (item.kind == DrawItem::Kind::Text) {
            item.fontSize *= std::fabs(world.scale.y);
            if (item.fontSize <= 0.0f) continue;
        }
        item.center = {world.matrix.tx, world.matrix.ty};
        item.size = size;
        item.rotation = world.rotation;
        item.color = graphic->color;
        graphic->Fit(item, scale);
        out.push_back(item);
    }
    for (int i = 0; i < object->childCount(); ++i)
        Emit(object->GetChild(i), world, scale, out, deferred);
}

void Hit(GameObject* object, const Affine2D& parent, Vec2 point, GameObject*& topmost) {
    if (!object->activeInHierarchy()) return;
    const Affine2D world = parent * object->localMatrix();
    const Vec2 half = object->size * 0.5f;
    if (half.x > 0.0f && half.y > 0.0f) {
        for (int i = 0; i < object->componentCount(); ++i) {
            Component* c = object->GetComponentAt(i);
            Graphic* graphic = c->AsGraphic();
            if (!graphic || !graphic->raycastTarget || !c->isActiveAndEnabled()) continue;
            Vec3 local;
            if (world.ApplyInverse({point.x, point.y, 0}, local) && std::fabs(local.x) <= half.x &&
                std::fabs(local.y) <= half.y) {
                topmost = object;
            }
            break;
        }
    }
    for (int i = 0; i < object->childCount(); ++i)
        Hit(object->GetChild(i), world, point, topmost);
}

}  // namespace

Runtime::Runtime() : Runtime(nullptr, nullptr, nullptr, ownClock_) {}

Runtime::Runtime(EventSource* events, Renderer* renderer, Audio* audio, Clock& clock)
    : events_(events), renderer_(renderer), audio_(audio), clock_(&clock), routines_(time_) {}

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
    std::erase_if(hooks_, [](const auto& hook) { return !hook.second; });
    if (renderer_) {  // 10
        BuildDrawList(drawList_);
        renderer_->Render(drawList_);
    }
    scenes_.FreeDestroyed();
}

void Runtime::HandleEvents() {
    events_buffer_.clear();
    if (events_) events_->Poll(events_buffer_);
    for (const PlatformEvent& event : events_buffer_) {
        switch (event.type) {
            case PlatformEvent::Type::PointerDown:
            case PlatformEvent::Type::PointerMove:
            case PlatformEvent::Type::PointerUp:
            case PlatformEvent::Type::KeyPress:
                input_.Queue(event);
                break;
            case PlatformEvent::Type::BackKey:
                input_.NoteBackKey();
                break;
            case PlatformEvent::Type::AppPause:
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
                quitRequested_ = true;
                break;
        }
    }
}

void Runtime::InterruptPress() {
    // Pointer events from before the interruption still count; then the press is cut short.
    input_.Dispatch(*this);
    input_.CancelPress();
}

void Runtime::BroadcastPause(bool paused) {
    CollectComponents(walk_);
    for (std::size_t i = 0; i < walk_.size(); ++i) {
        Component* c = walk_[i];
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
    std::vector<Component*> all;
    scenes_.ForEachLoadedScene([&](Scene& scene) {
        for (int i = 0; i < scene.rootCount(); ++i)
            Collect(scene.GetRoot(i), all);
    });
    for (Component* c : all) {
        if (c->isActiveAndEnabled()) visit(*c);
    }
}

void Runtime::StartAndUpdate() {
    // One walk serves both passes: what Start creates begins in the next frame.
    CollectComponents(walk_);
    for (std::size_t i = 0; i < walk_.size(); ++i) {
        Component* c = walk_[i];
        if (!c->started_ && c->isActiveAndEnabled()) {
            c->started_ = true;
            c->Start();
        }
    }
    for (std::size_t i = 0; i < walk_.size(); ++i) {
        Component* c = walk_[i];
        if (c->started_ && c->isActiveAndEnabled()) c->Update();
    }
}

void Runtime::FixedSteps() {
    while (time_.TakeFixedStep()) {
        time_.SetInFixedStep(true);
        CollectComponents(walk_);
        for (std::size_t i = 0; i < walk_.size(); ++i) {
            Component* c = walk_[i];
            if (c->started_ && c->isActiveAndEnabled()) c->FixedUpdate();
        }
        time_.SetInFixedStep(false);
    }
}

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

void Runtime::BuildDrawList(DrawList& out) {
    out.clear();
    std::vector<Deferred> onTop;
    const float scale = PixelScale();
    scenes_.ForEachLoadedScene([&](Scene& scene) {
        for (int i = 0; i < scene.rootCount(); ++i)
            Emit(scene.GetRoot(i), WorldState{}, scale, out, &onTop);
    });
    for (const Deferred& item : onTop)
        Emit(item.object, item.parent, scale, out, nullptr);
    if (drawnAs_.empty()) return;
    for (DrawItem& item : out) {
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
