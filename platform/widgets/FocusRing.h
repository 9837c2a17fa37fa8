#pragma once

#include <array>
#include <vector>

#include "platform/input/PlatformEvent.h"
#include "platform/scene/Cloneable.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Math.h"

namespace platform {

class Button;
class GameObject;
class Image;

// Buttons by keys: Tab and Shift+Tab move a ring between the buttons a press would reach
// now (interactable, not covered at their centre), in reading order, going round; Enter or
// Space presses the ringed one as a tap does. The ring, dark outside and light inside so it
// shows on any background, is drawn over everything; it goes when its button can no longer
// be pressed. Without a ring, Enter and Space are left to others. A game controller steers it
// (FocusUp…): to the nearest button that way (within about 60° of it), favouring those
// straight ahead, and it stays put when there is none; with no ring yet, any way (or FocusShow)
// puts it on the first button.
class FocusRing : public Cloneable<FocusRing> {
public:
    Color outer = Color{0.05f, 0.05f, 0.1f, 1.0f};
    Color inner = Color{1.0f, 0.85f, 0.1f, 1.0f};

    static bool HasFocus();
    static void Clear();
    // The ringed button's object, or null.
    static GameObject* Focused();

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    bool HandlesKeys() const override { return true; }
    bool OnKey(Key key) override;

    // The buttons the ring can reach now, in reading order.
    static std::vector<Button*> Reachable();
    // Whether a tap at the object's centre would reach it now.
    static bool TapReaches(GameObject& object);
    // A tap on the object: down, up and click on each of its pointer receivers.
    static void Press(GameObject& object);

private:
    void Place();
    bool Steer(Vec2 way);

    static inline Handle<FocusRing> current_;
    Handle<Button> focused_;
    Handle<GameObject> ring_;
    std::array<Handle<Image>, 8> edges_;
};

}  // namespace platform
