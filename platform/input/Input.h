#pragma once

#include <vector>

#include "platform/input/Gamepad.h"
#include "platform/input/PlatformEvent.h"
#include "platform/input/PointerEventData.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Math.h"

namespace platform {

class Component;
class GameObject;
class Runtime;

// One pointer, the keys and the back key. The static functions read the current runtime.
//
// Pointer events go to the topmost active hit-testing object under the pointer (the one
// drawn last; a Graphic with raycastTarget hit-tests within its world rect), or to its
// nearest ancestor whose components handle pointer events: every enabled component there
// that HandlesPointerEvents() receives the event.
//   down    → OnPointerDown on that receiver, which becomes the press receiver;
//   move    → the first move farther than kDragThreshold from the press begins a drag:
//             OnBeginDrag then OnDrag on the press receiver; later moves OnDrag;
//   up      → OnPointerUp on the press receiver, OnPointerClick when the receiver under
//             the pointer is the press receiver, or when the pointer stayed put (no drag)
//             and the spot pressed, carried along as the receiver moved or grew since (a
//             panel popping in), still reaches it; then OnEndDrag if dragging.
// A press cut short — the app paused, focus lost, or a down without the previous up —
// ends at once with OnPointerUp, then OnCancelDrag if dragging; no click, no OnEndDrag.
// A key press, in its place among the pointer events, is offered to every active enabled
// component that HandlesKeys(), the last in hierarchy order (drawn on top) first, until one
// uses it. An Escape nobody used is the back key. Game controllers' events become key
// presses in their place too (see Gamepad), and the repeats of a held direction come after
// the frame's events; a press nobody used is followed by its stand-in, if it has one.
class Input {
public:
    static constexpr float kDragThreshold = 10.0f;

    // True during the frame in which the back key was released.
    static bool GetBackKeyUp();
    // The pointer's last position, in canvas units.
    static Vec2 pointerPosition();
    static bool pointerHeld();
    // Game controllers plugged in now.
    static int padsConnected();

    // Runtime side.
    void BeginFrame() { backKeyUp_ = false; }
    void NoteBackKey() { backKeyUp_ = true; }
    void Queue(const PlatformEvent& event) { queued_.push_back(event); }
    // Step 3: the frame's pointer events, in the order they happened.
    void Dispatch(Runtime& runtime);
    // Ends the press in progress as cut short (see above).
    void CancelPress();
    // Lets go of everything the pads hold, whose let-go may never come.
    void ReleasePads() { gamepad_.Release(); }

    bool backKeyUp() const { return backKeyUp_; }
    Vec2 position() const { return position_; }
    bool held() const { return pressed_; }
    bool dragging() const { return dragging_; }
    GameObject* pressReceiver() const;

private:
    void Down(Runtime& runtime, Vec2 at);
    void Move(Vec2 at);
    void Up(Runtime& runtime, Vec2 at);
    // Whether a component used the key.
    bool Press(Runtime& runtime, Key key);
    void PressAll(Runtime& runtime, const std::vector<Gamepad::Press>& presses);
    PointerEventData EventAt(Vec2 at);
    // Whether the spot pressed on the receiver, wherever the receiver stands now, reaches it.
    bool StillOn(Runtime& runtime, GameObject& receiver) const;
    static GameObject* ReceiverFor(GameObject* hit);
    static void Send(GameObject* receiver, void (Component::*handler)(const PointerEventData&),
                     const PointerEventData& data);

    std::vector<PlatformEvent> queued_;
    Gamepad gamepad_;
    Vec2 position_;
    Vec2 pressPosition_;
    // The press point in the press receiver's own frame, as it stood at the down.
    Vec3 pressLocal_;
    Handle<GameObject> pressReceiver_;
    bool pressed_ = false;
    bool dragging_ = false;
    bool backKeyUp_ = false;
};

}  // namespace platform
