/*
 * Moves a focus between the buttons a tap would reach and presses the focused one through its
 * object's pointer handlers. For each move OnKey takes a fresh list from Reachable, sets focused_
 * and calls Place, so the ring follows at once. Update drops a focus that can no longer be tapped,
 * then places the ring again. Start has to build the ring's eight edges before Place can show
 * anything. The static queries about the focus answer for the instance held in current_.
 */
#include "platform/widgets/FocusRing.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"

namespace platform {

namespace {

constexpr float kOuter = 16.0f;
constexpr float kInner = 8.0f;
constexpr float kGap = 4.0f;
// Buttons whose centres lie this close vertically read as one row.
constexpr float kRowTolerance = 24.0f;

bool HandlesPointer(const GameObject& object) {
    for (int i = 0; i < object.componentCount(); ++i) {
        const Component* c = object.GetComponentAt(i);
        if (c->isActiveAndEnabled() && c->HandlesPointerEvents()) return true;
    }
    return false;
}

}  // namespace

bool FocusRing::TapReaches(GameObject& object) {
    // The receiver is found as Input's dispatch finds it.
    const Vec3 at = object.position();
    // The climb stops at the first object that handles the pointer. A label inside the button
    // therefore leads up to the button, while a receiver covering it ends the search with false.
    for (GameObject* hit = Runtime::Current().HitTest({at.x, at.y}); hit; hit = hit->parent()) {
        if (HandlesPointer(*hit)) return hit == &object;
    }
    return false;
}

void FocusRing::Press(GameObject& object) {
    const Vec3 at = object.position();
    const PointerEventData data{{at.x, at.y}, {}, {at.x, at.y}};
    // A callback may destroy the object or switch it off, so the handle is tested before the
    // object is touched again, and the component count is read anew at each step.
    const Handle<GameObject> alive(&object);
    // The phase is the outer loop: all receivers get the down before the first gets the up.
    for (auto handler :
         {&Component::OnPointerDown, &Component::OnPointerUp, &Component::OnPointerClick}) {
        for (int i = 0; alive && object.activeInHierarchy() && i < object.componentCount(); ++i) {
            Component* c = object.GetComponentAt(i);
            if (c->isActiveAndEnabled() && c->HandlesPointerEvents()) (c->*handler)(data);
        }
    }
}

bool FocusRing::HasFocus() {
    return Focused() != nullptr;
}

void FocusRing::Clear() {
    if (current_) current_->focused_.Reset();
}

GameObject* FocusRing::Focused() {
    return current_ && current_->focused_ ? &current_->focused_->gameObject() : nullptr;
}

std::vector<Button*> FocusRing::Reachable() {
    std::vector<Button*> buttons;
    Runtime::Current().ForEachComponent([&](Component& c) {
        auto* button = dynamic_cast<Button*>(&c);
        if (button && button->interactable && TapReaches(button->gameObject())) {
            buttons.push_back(button);
        }
    });
    std::stable_sort(buttons.begin(), buttons.end(), [](Button* a, Button* b) {
        const Vec3 p = a->gameObject().position();
        const Vec3 q = b->gameObject().position();
        if (std::abs(p.y - q.y) > kRowTolerance) return p.y > q.y;
        return p.x < q.x;
    });
    return buttons;
}

void FocusRing::Start() {
    // The first instance to start keeps current_; a later one takes it only if it is empty by
    // then.
    if (!current_) current_ = this;
    // A root of its own among the objects kept across loads, which draw last, so the ring
    // shows over every panel, dialog and advert (see Place).
    GameObject* ring = GameObject::Create("FocusRing");
    Object::DontDestroyOnLoad(ring);
    ring_ = ring;
    for (std::size_t i = 0; i < edges_.size(); ++i) {
        GameObject* edge = GameObject::Create("FocusRingEdge", ring);
        auto* image = edge->AddComponent<Image>();
        // An edge that caught the pointer could cover a neighbouring button's centre, and
        // TapReaches would then refuse that button.
        image->raycastTarget = false;
        image->color = i < 4 ? outer : inner;
        edges_[i] = image;
    }
    ring->SetActive(false);
}

void FocusRing::OnDestroy() {
    // Another instance may hold current_, so only its holder clears it.
    if (current_.get() == this) current_.Reset();
    // The ring is a root of its own, so it does not go with this object and is destroyed here.
    if (ring_) Object::Destroy(ring_.get());
}

void FocusRing::Update() {
    // The focus is dropped before Place runs, so the ring hides in the same update.
    if (focused_ && !(focused_->interactable && TapReaches(focused_->gameObject()))) {
        focused_.Reset();
    }
    Place();
}

void FocusRing::Place() {
    GameObject* ring = ring_.get();
    if (!ring) return;
    ring->SetActive(static_cast<bool>(focused_));
    if (!focused_) return;
    const GameObject& target = focused_->gameObject();
    const Vec3 centre = target.position();
    const Vec3 scale = target.lossyScale();
    // A mirrored object has a negative scale, hence the absolute values. A button 200 wide at
    // scale 1 gives a half width of 100 + 4 = 104.
    const Vec2 half{std::abs(target.size.x * scale.x) / 2.0f + kGap,
                    std::abs(target.size.y * scale.y) / 2.0f + kGap};
    ring->SetPosition(centre);
    // An advert opened since draws after it otherwise.
    ring->SetAsLastSibling();
    for (std::size_t i = 0; i < edges_.size(); ++i) {
        Image* image = edges_[i].get();
        if (!image) continue;
        const bool outside = i < 4;
        const float width = outside ? kOuter : kInner;
        // The light ring sits on the inner half of the dark one.
        const Vec2 h = outside ? Vec2{half.x + kInner, half.y + kInner} : half;
        GameObject& edge = image->gameObject();
        // In each group of four, edges 0 and 1 are top and bottom, 2 and 3 right and left; an even
        // index takes the positive side.
        const bool horizontal = i % 4 < 2;
        const float sign = i % 2 == 0 ? 1.0f : -1.0f;
        // Moving an edge in by half its width puts its outer side exactly on the frame's border.
        edge.localPosition = horizontal ? Vec3{0.0f, sign * (h.y - width / 2.0f), 0.0f}
                                        : Vec3{sign * (h.x - width / 2.0f), 0.0f, 0.0f};
        edge.size = horizontal ? Vec2{2.0f * h.x, width} : Vec2{width, 2.0f * h.y};
    }
}

bool FocusRing::OnKey(Key key) {
    switch (key) {
        case Key::Tab:
        case Key::ShiftTab: {
            const std::vector<Button*> buttons = Reachable();
            if (buttons.empty()) return false;
            const auto at = std::find(buttons.begin(), buttons.end(), focused_.get());
            const int count = static_cast<int>(buttons.size());
            // With no ringed button in the list the index is -1, so Tab goes to the first button
            // and Shift+Tab to the last. Among three buttons, Shift+Tab from index 0 gives (0 - 1
            // + 3) % 3 = 2.
            int index = at == buttons.end() ? -1 : static_cast<int>(at - buttons.begin());
            if (key == Key::Tab) {
                index = (index + 1) % count;
            } else {
                index = index < 0 ? count - 1 : (index - 1 + count) % count;
            }
            focused_ = buttons[static_cast<std::size_t>(index)];
            Place();
            return true;
        }
        case Key::Enter:
        case Key::Space: {
            if (!focused_) return false;
            Press(focused_->gameObject());
            return true;
        }
        case Key::FocusUp:
            return Steer({0.0f, 1.0f});
        case Key::FocusDown:
            return Steer({0.0f, -1.0f});
        case Key::FocusLeft:
            return Steer({-1.0f, 0.0f});
        case Key::FocusRight:
            return Steer({1.0f, 0.0f});
        // With a button already focused this returns false and leaves the key to others. The empty
        // direction is not used for scoring, as without a focus Steer picks the first button.
        case Key::FocusShow:
            return !focused_ && Steer({});
        default:
            return false;
    }
}

bool FocusRing::Steer(Vec2 way) {
    const std::vector<Button*> buttons = Reachable();
    if (buttons.empty()) return false;
    if (!focused_ || std::find(buttons.begin(), buttons.end(), focused_.get()) == buttons.end()) {
        focused_ = buttons.front();
        Place();
        return true;
    }
    const Vec3 from = focused_->gameObject().position();
    Button* best = nullptr;
    float bestScore = 0.0f;
    for (Button* button : buttons) {
        const Vec3 at = button->gameObject().position();
        const Vec2 d{at.x - from.x, at.y - from.y};
        // The dot product is the distance along the way, the cross product the distance off it.
        // Going right, a button 100 across and 30 up scores 100 + 2 * 30 = 160 and beats one 170
        // straight ahead; one 40 across and 90 up is skipped, as 90 exceeds 80. The focused button
        // itself has 0 ahead and drops out too.
        const float ahead = d.x * way.x + d.y * way.y;
        const float aside = std::abs(d.x * way.y - d.y * way.x);
        // Only what lies that way: past the slack of a row, and not so far to the side that it
        // reads as another way (the right end of the bottom row has nothing to its right, not
        // the top row's last button). One off to the side costs more than one as far ahead.
        if (ahead <= kRowTolerance / 2.0f || aside > 2.0f * ahead) continue;
        const float score = ahead + 2.0f * aside;
        // On equal scores the earlier button in reading order stays.
        if (!best || score < bestScore) {
            best = button;
            bestScore = score;
        }
    }
    if (best) {
        focused_ = best;
        Place();
    }
    // The key counts as used even when nothing lies that way, so it does not pass on to others.
    return true;
}

}  // namespace platform
