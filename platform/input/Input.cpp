/*
 * Hands the queued pointer, key and pad events to the components that take them. A press belongs
 * to one object, found by the hit test at the down; the moves and the up that follow go to it
 * wherever the pointer is, until the up or a cancel ends the press. Keys, and the pad events
 * turned into keys, are offered to one component after another until one uses them. Handlers may
 * destroy objects or cancel the press, so receivers are held by handles and checked again before
 * further use.
 */
#include "platform/input/Input.h"

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"

namespace platform {

bool Input::GetBackKeyUp() {
    Runtime* runtime = Runtime::CurrentOrNull();
    return runtime && runtime->input().backKeyUp();
}

Vec2 Input::pointerPosition() {
    Runtime* runtime = Runtime::CurrentOrNull();
    return runtime ? runtime->input().position() : Vec2{};
}

bool Input::pointerHeld() {
    Runtime* runtime = Runtime::CurrentOrNull();
    return runtime && runtime->input().held();
}

int Input::padsConnected() {
    Runtime* runtime = Runtime::CurrentOrNull();
    return runtime ? runtime->input().gamepad_.connected() : 0;
}

GameObject* Input::pressReceiver() const {
    return pressReceiver_.get();
}

void Input::Dispatch(Runtime& runtime) {
    const double now = runtime.time().realTime();
    std::vector<Gamepad::Press> presses;
    for (std::size_t i = 0; i < queued_.size(); ++i) {
        // A copy, with the size read anew on each round: a handler that queues another event may
        // move the vector's contents, and that event is then handled in this same pass.
        const PlatformEvent event = queued_[i];
        switch (event.type) {
            case PlatformEvent::Type::PointerDown:
                Down(runtime, event.position);
                break;
            case PlatformEvent::Type::PointerMove:
                Move(event.position);
                break;
            case PlatformEvent::Type::PointerUp:
                Up(runtime, event.position);
                break;
            case PlatformEvent::Type::KeyPress:
                Press(runtime, event.key);
                break;
            case PlatformEvent::Type::PadAdded:
            case PlatformEvent::Type::PadRemoved:
            case PlatformEvent::Type::PadDown:
            case PlatformEvent::Type::PadUp:
            case PlatformEvent::Type::PadStick:
                presses.clear();
                gamepad_.Take(event, now, presses);
                PressAll(runtime, presses);
                break;
            default:
                break;
        }
    }
    queued_.clear();
    presses.clear();
    // Comes after the events, so a direction let go in this batch no longer repeats.
    gamepad_.Repeat(now, presses);
    PressAll(runtime, presses);
}

void Input::PressAll(Runtime& runtime, const std::vector<Gamepad::Press>& presses) {
    for (const Gamepad::Press& press : presses) {
        if (!Press(runtime, press.key) && press.unused != Key::None) Press(runtime, press.unused);
    }
}

// Moves position_ on, so it runs once per pointer event, ahead of the early returns; a skipped
// event would add its movement to the next delta.
PointerEventData Input::EventAt(Vec2 at) {
    PointerEventData data{at, at - position_, pressPosition_};
    position_ = at;
    return data;
}

void Input::Down(Runtime& runtime, Vec2 at) {
    // A down without the up of the previous press (a lost event) ends that press first.
    if (pressed_) CancelPress();
    // Set before EventAt, which copies it into the data.
    pressPosition_ = at;
    const PointerEventData data = EventAt(at);
    pressed_ = true;
    dragging_ = false;
    GameObject* receiver = ReceiverFor(runtime.HitTest(at));
    pressReceiver_ = receiver;
    // Kept in the object's own coordinates, and taken before OnPointerDown can move the object;
    // StillOn needs it at the up.
    if (receiver) pressLocal_ = receiver->InverseTransformPoint({at.x, at.y, 0});
    if (receiver) Send(receiver, &Component::OnPointerDown, data);
}

void Input::Move(Vec2 at) {
    const PointerEventData data = EventAt(at);
    if (!pressed_) return;
    GameObject* receiver = pressReceiver_.get();
    if (!receiver) return;
    if (!dragging_) {
        // Measured from the press and not from the last move, so slow movement adds up to a drag.
        // Once begun, a drag goes on even if the pointer comes back.
        if ((at - pressPosition_).Length() <= kDragThreshold) return;
        dragging_ = true;
        Send(receiver, &Component::OnBeginDrag, data);
        // OnBeginDrag may have destroyed the object or cancelled the press.
        receiver = pressReceiver_.get();
        if (!receiver) return;
    }
    Send(receiver, &Component::OnDrag, data);
}

void Input::Up(Runtime& runtime, Vec2 at) {
    const PointerEventData data = EventAt(at);
    if (!pressed_) return;
    // The press is over before a handler runs, so a CancelPress called from one returns at once
    // and sends no second OnPointerUp.
    pressed_ = false;
    const bool wasDragging = dragging_;
    dragging_ = false;
    Handle<GameObject> receiver = pressReceiver_;
    pressReceiver_.Reset();
    if (!receiver) return;
    Send(receiver.get(), &Component::OnPointerUp, data);
    // A click needs the up to land on the receiver, even after a drag. Without a drag it is enough
    // that the pressed spot still reaches it, as when a button slid away under a resting finger.
    if (receiver && (ReceiverFor(runtime.HitTest(at)) == receiver.get() ||
                     (!wasDragging && StillOn(runtime, *receiver)))) {
        Send(receiver.get(), &Component::OnPointerClick, data);
    }
    if (wasDragging && receiver) Send(receiver.get(), &Component::OnEndDrag, data);
}

bool Input::Press(Runtime& runtime, Key key) {
    // Collected first, so no handler runs during the walk over the components, then offered the
    // key in reverse: the last one visited is asked first.
    std::vector<Handle<Component>> receivers;
    runtime.ForEachComponent([&](Component& c) {
        if (c.HandlesKeys()) receivers.emplace_back(&c);
    });
    for (auto it = receivers.rbegin(); it != receivers.rend(); ++it) {
        // An earlier receiver may have closed or destroyed a later one.
        if (*it && (*it)->isActiveAndEnabled() && (*it)->OnKey(key)) return true;
    }
    if (key == Key::Escape) backKeyUp_ = true;
    return false;
}

bool Input::StillOn(Runtime& runtime, GameObject& receiver) const {
    if (!receiver.activeInHierarchy()) return false;
    const Vec3 spot = receiver.TransformPoint(pressLocal_);
    return ReceiverFor(runtime.HitTest({spot.x, spot.y})) == &receiver;
}

void Input::CancelPress() {
    if (!pressed_) return;
    pressed_ = false;
    const bool wasDragging = dragging_;
    dragging_ = false;
    Handle<GameObject> receiver = pressReceiver_;
    pressReceiver_.Reset();
    if (!receiver) return;
    // There is no new position, so the last one stands with a delta of zero. No click follows, and
    // a drag ends in OnCancelDrag instead of OnEndDrag.
    const PointerEventData data{position_, {}, pressPosition_};
    Send(receiver.get(), &Component::OnPointerUp, data);
    if (wasDragging && receiver) Send(receiver.get(), &Component::OnCancelDrag, data);
}

GameObject* Input::ReceiverFor(GameObject* hit) {
    // The nearest object wins, the hit one included, as soon as one of its components is enabled
    // and takes pointer events.
    for (GameObject* object = hit; object; object = object->parent()) {
        for (int i = 0; i < object->componentCount(); ++i) {
            Component* c = object->GetComponentAt(i);
            if (c->isActiveAndEnabled() && c->HandlesPointerEvents()) return object;
        }
    }
    return nullptr;
}

void Input::Send(GameObject* receiver, void (Component::*handler)(const PointerEventData&),
                 const PointerEventData& data) {
    const Handle<GameObject> alive(receiver);
    // The handle is tested first, because receiver dangles once a handler has destroyed the
    // object. The active state and the count are read anew since a handler may change them too.
    for (int i = 0; alive && receiver->activeInHierarchy() && i < receiver->componentCount(); ++i) {
        Component* c = receiver->GetComponentAt(i);
        if (c->isActiveAndEnabled() && c->HandlesPointerEvents()) (c->*handler)(data);
    }
}

}  // namespace platform
