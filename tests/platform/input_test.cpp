/*
 * Plays scripted platform events through a Runtime and checks which scene objects hear them, and
 * in what order. A test queues events on the source first; each runtime.Frame() then consumes one
 * batch, and EndFrame marks where a batch ends. The small components below append what they hear
 * to one shared list, so a comparison covers order as well as content. The tests go from
 * hit-testing through drags and interruptions to keys, runtime requests and the button and slider
 * widgets.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SceneTestKit.h"
#include "platform/input/ScriptedEventSource.h"
#include "platform/routines/SimulatedClock.h"
#include "platform/scene/Runtime.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Slider.h"
#include "platform/widgets/Text.h"

namespace platform {
namespace {

using Lines = std::vector<std::string>;

// Writes every pointer event it gets as "name:Event".
struct Listener : Cloneable<Listener> {
    // Not owned, and Note dereferences it unchecked, so it must be set before a frame delivers the
    // first event. Square does so as it adds the component.
    Lines* heard = nullptr;
    void Note(const char* what) { heard->push_back(gameObject().name + ":" + what); }
    // Makes this object one that a press can settle on: a press on a child without a handler
    // climbs to the nearest ancestor that answers true here.
    bool HandlesPointerEvents() const override { return true; }
    void OnPointerDown(const PointerEventData&) override { Note("Down"); }
    void OnPointerUp(const PointerEventData&) override { Note("Up"); }
    void OnPointerClick(const PointerEventData&) override { Note("Click"); }
    void OnBeginDrag(const PointerEventData&) override { Note("BeginDrag"); }
    void OnDrag(const PointerEventData&) override { Note("Drag"); }
    void OnEndDrag(const PointerEventData&) override { Note("EndDrag"); }
    void OnCancelDrag(const PointerEventData&) override { Note("CancelDrag"); }
    // Not a pointer event, but written to the same list so that a test can see that the pause
    // arrives after the drag was cancelled.
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
};

// Takes the keys it is given, writing "name:key" for every key offered to it.
struct KeyTaker : Cloneable<KeyTaker> {
    Lines* heard = nullptr;
    std::vector<Key> takes;
    bool HandlesKeys() const override { return true; }
    // The result says whether the key was used; false lets it go on to the next taker. The key is
    // noted before that is decided, so a refused key shows up in the list too.
    bool OnKey(Key key) override {
        heard->push_back(gameObject().name + ":" + std::to_string(static_cast<int>(key)));
        return std::find(takes.begin(), takes.end(), key) != takes.end();
    }
};

// The runtime is built from the event source and the clock, so both must be declared before it:
// members are initialised in this order and destroyed in reverse.
struct InputFixture : ::testing::Test {
    Lines heard;
    ScriptedEventSource events;
    SimulatedClock clock;
    Runtime runtime{&events, nullptr, nullptr, clock};

    // A hit-testing square of side 100 centred at (x, y), listening to the pointer.
    GameObject* Square(const char* name, float x, float y, GameObject* parent = nullptr) {
        GameObject* o = GameObject::Create(name, parent);
        o->localPosition = {x, y, 0};
        o->size = {100, 100};
        // The Image is what the pointer hits, the Listener is what hears of it; the tests below
        // use one without the other.
        o->AddComponent<Image>();
        o->AddComponent<Listener>()->heard = &heard;
        return o;
    }
    // Press and release fall into the same batch, so a single frame yields Down, Up and Click.
    void Tap(Vec2 at) {
        events.Down(at);
        events.Up(at);
        runtime.Frame();
    }
};

// "below" spans x from -50 to 50 and "above" from -20 to 80. At 20 they overlap and the one
// created later wins; -45 lies in "below" alone.
TEST_F(InputFixture, TopmostObjectUnderThePointerGetsThePress) {
    Square("below", 0, 0);
    Square("above", 30, 0);
    Tap({20, 0});
    EXPECT_EQ(heard, (Lines{"above:Down", "above:Up", "above:Click"}));
    heard.clear();
    Tap({-45, 0});
    EXPECT_EQ(heard, (Lines{"below:Down", "below:Up", "below:Click"}));
    heard.clear();
    Tap({400, 400});
    EXPECT_TRUE(heard.empty());
}

TEST_F(InputFixture, RaycastTargetOffAndInactiveObjectsLetThePointerThrough) {
    Square("below", 0, 0);
    GameObject* glass = Square("glass", 0, 0);
    // The two squares coincide, so as long as the glass takes the pointer, the one below hears
    // nothing.
    glass->GetComponent<Image>()->raycastTarget = false;
    Tap({0, 0});
    EXPECT_EQ(heard.front(), "below:Down");
    heard.clear();
    // Switched back on first, so that being inactive is the only thing left that can let the press
    // through.
    glass->GetComponent<Image>()->raycastTarget = true;
    glass->SetActive(false);
    Tap({0, 0});
    EXPECT_EQ(heard.front(), "below:Down");
}

// The blocker's clear colour does not exempt it from hit-testing. It has no listener and no parent
// with one, so the press ends there instead of falling through to the board behind.
TEST_F(InputFixture, ABlockerWithoutHandlersSwallowsThePointer) {
    Square("board", 0, 0);
    GameObject* blocker = GameObject::Create("pnRaycast");
    blocker->size = {1080, 1920};
    blocker->AddComponent<Image>()->color = Color::Clear();
    Tap({0, 0});
    EXPECT_TRUE(heard.empty());
}

TEST_F(InputFixture, PressOnAChildGoesToTheNearestAncestorThatHandlesIt) {
    GameObject* piece = Square("piece", 0, 0);
    GameObject* cell = GameObject::Create("cell", piece);
    cell->size = {40, 40};
    // The cell spans x from 180 to 220, far outside the piece's own square, which ends at 50. The
    // tap can therefore reach the piece only through its child.
    cell->localPosition = {200, 0, 0};
    cell->AddComponent<Image>();
    Tap({200, 0});
    EXPECT_EQ(heard, (Lines{"piece:Down", "piece:Up", "piece:Click"}));
}

TEST_F(InputFixture, DragBeginsPastTheThresholdAndStaysWithThePressedObject) {
    Square("piece", 0, 0);
    Square("other", 300, 0);
    events.Down({0, 0});
    // Exactly the threshold, the largest move that must still count as a press held in place.
    events.Move({Input::kDragThreshold, 0});
    // Three batches are queued up front and the Frame calls below play them one at a time; the
    // last batch needs no EndFrame.
    events.EndFrame();
    events.Move({150, 0});
    events.EndFrame();
    events.Move({300, 0});
    events.Up({300, 0});
    runtime.Frame();
    EXPECT_EQ(heard, (Lines{"piece:Down"})) << "a move within the threshold is no drag";
    EXPECT_TRUE(Input::pointerHeld());
    runtime.Frame();
    EXPECT_EQ(Input::pointerPosition(), (Vec2{150, 0}));
    runtime.Frame();
    // The second frame's move to 150 adds BeginDrag and Drag at once. The third adds a Drag for
    // the move, then Up before EndDrag for the release. The release point is the centre of
    // "other", which is why no Click follows.
    EXPECT_EQ(heard, (Lines{"piece:Down", "piece:BeginDrag", "piece:Drag", "piece:Drag", "piece:Up",
                            "piece:EndDrag"}))
        << "released over another object: no click, and the other hears nothing";
    EXPECT_FALSE(Input::pointerHeld());
}

struct InterruptionCase {
    const char* name;
    PlatformEvent::Type event;
    Lines heard;  // after down, a drag and the interruption
    // What runtime.paused() must say right after the interruption; losing focus alone does not
    // pause.
    bool paused;
};

TEST_F(InputFixture, AnInterruptionCutsADragShortWithoutAClickOrARelease) {
    using Type = PlatformEvent::Type;
    const InterruptionCase cases[] = {
        {"pause", Type::AppPause,
         Lines{"piece:Down", "piece:BeginDrag", "piece:Drag", "piece:Up", "piece:CancelDrag",
               "piece:Pause"},
         true},
        {"focus lost", Type::FocusLost,
         Lines{"piece:Down", "piece:BeginDrag", "piece:Drag", "piece:Up", "piece:CancelDrag"},
         false},
        // A down whose previous up never came: the old press is cut short, a new one begins.
        {"lost release", Type::PointerDown,
         Lines{"piece:Down", "piece:BeginDrag", "piece:Drag", "piece:Up", "piece:CancelDrag",
               "piece:Down"},
         false},
    };
    // The one piece serves each row in turn, so a row has to leave no press and no pause behind
    // for the next.
    GameObject* piece = Square("piece", 0, 0);
    for (const InterruptionCase& c : cases) {
        SCOPED_TRACE(c.name);
        heard.clear();
        events.Down({0, 0});
        events.Move({40, 0});
        // The position matters to the lost-release row, where this event is a new press: 40 is
        // still inside the piece, which ends at 50.
        events.Push({c.event, {40, 0}});
        events.EndFrame();
        // Falls into the second batch, so it arrives a frame after the interruption.
        events.Up({40, 0});
        runtime.Frame();
        EXPECT_EQ(heard, c.heard);
        EXPECT_EQ(runtime.paused(), c.paused);
        runtime.Frame();
        // After a cut-short press, the later release belongs to no press.
        const std::size_t last = c.event == Type::PointerDown ? 2 : 0;
        // The lost-release row grows from 6 lines to 8. The pause row stays at 6 and the focus row
        // at 5, since their press was already over.
        EXPECT_EQ(heard.size(), c.heard.size() + last) << "only the new press's Up and Click";
        if (c.paused) {
            // Without this the next row would start paused. The "Resume" it writes is dropped by
            // the clear at the top of the loop.
            events.Push({Type::AppResume, {}});
            runtime.Frame();
        }
    }
    EXPECT_TRUE(piece->activeSelf());
}

// Events of one frame are handled in the order they were queued, so the press has ended normally
// before the focus goes. The drag ended over the piece it began on, and so a Click comes as well,
// between Up and EndDrag.
TEST_F(InputFixture, ReleaseBeforeAnInterruptionInTheSameFrameStillCounts) {
    Square("piece", 0, 0);
    events.Down({0, 0});
    events.Move({40, 0});
    events.Up({40, 0});
    events.Push({PlatformEvent::Type::FocusLost, {}});
    runtime.Frame();
    EXPECT_EQ(heard, (Lines{"piece:Down", "piece:BeginDrag", "piece:Drag", "piece:Up",
                            "piece:Click", "piece:EndDrag"}));
}

TEST_F(InputFixture, FocusLostWithoutAPressChangesNothing) {
    Square("piece", 0, 0);
    events.Push({PlatformEvent::Type::FocusLost, {}});
    runtime.Frame();
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(runtime.paused());
}

TEST_F(InputFixture, ButtonIsClickedThroughTheDispatch) {
    GameObject* object = GameObject::Create("play");
    object->size = {200, 100};
    object->AddComponent<Image>();
    GameObject* label = GameObject::Create("label", object);
    // The label covers the whole button, so the tap hits the label first and has to climb to its
    // parent.
    label->size = {200, 100};
    Text* text = label->AddComponent<Text>("Play");
    text->raycastTarget = true;  // even a hit-testing label hands the press to its button
    Button* button = object->AddComponent<Button>();
    Lines calls;
    button->onPointerDown = [&] { calls.push_back("down"); };
    button->onPointerUp = [&] { calls.push_back("up"); };
    button->onClick = [&] { calls.push_back("click"); };
    Tap({10, 10});
    EXPECT_EQ(calls, (Lines{"down", "up", "click"}));
    button->interactable = false;
    Tap({10, 10});
    // Still the three calls of the first tap: a button that is not interactable reports neither
    // down nor up nor click.
    EXPECT_EQ(calls.size(), 3u);
}

// The reading belongs to the frame that delivered the event; the next frame clears it even though
// nothing new arrived.
TEST_F(InputFixture, BackKeyReadsReleasedForOneFrameOnly) {
    events.Push({PlatformEvent::Type::BackKey, {}});
    runtime.Frame();
    EXPECT_TRUE(Input::GetBackKeyUp());
    runtime.Frame();
    EXPECT_FALSE(Input::GetBackKeyUp());
}

TEST_F(InputFixture, KeysGoToTheLastTakerFirstAndAnUnusedEscapeIsTheBackKey) {
    auto taker = [&](const char* name, std::vector<Key> takes, GameObject* parent = nullptr) {
        GameObject* object = GameObject::Create(name, parent);
        auto* t = object->AddComponent<KeyTaker>();
        t->heard = &heard;
        t->takes = std::move(takes);
        return object;
    };
    GameObject* under = taker("under", {Key::Escape, Key::Enter});
    // A child of "under", so switching "under" off further down silences both.
    taker("over", {Key::Enter}, under);
    // Created last, it would be offered keys first if it were active. Its name must not turn up in
    // the list.
    taker("off", {Key::Enter})->SetActive(false);
    const std::string escape = std::to_string(static_cast<int>(Key::Escape));
    const std::string enter = std::to_string(static_cast<int>(Key::Enter));

    events.Push({PlatformEvent::Type::KeyPress, {}, Key::Enter});
    runtime.Frame();
    // "under" takes Enter too, but is not asked once "over" has used it.
    EXPECT_EQ(heard, (Lines{"over:" + enter}));

    heard.clear();
    events.Push({PlatformEvent::Type::KeyPress, {}, Key::Escape});
    runtime.Frame();
    // "over" is offered Escape and declines, then "under" uses it, so it does not become the back
    // key.
    EXPECT_EQ(heard, (Lines{"over:" + escape, "under:" + escape}));
    EXPECT_FALSE(Input::GetBackKeyUp());

    under->SetActive(false);
    heard.clear();
    events.Push({PlatformEvent::Type::KeyPress, {}, Key::Escape});
    runtime.Frame();
    EXPECT_TRUE(heard.empty());
    // With no active taker left, the same key press now reads as the back key.
    EXPECT_TRUE(Input::GetBackKeyUp());
}

// Both events sit in one batch, so the toggle must be carried out even though a quit follows in
// the same frame.
TEST_F(InputFixture, QuitAndFullscreenEventsReachTheRuntime) {
    int toggles = 0;
    runtime.onToggleFullscreen = [&] { ++toggles; };
    events.Push({PlatformEvent::Type::ToggleFullscreen, {}});
    events.Push({PlatformEvent::Type::Quit, {}});
    runtime.Frame();
    EXPECT_EQ(toggles, 1);
    EXPECT_TRUE(runtime.quitRequested());
}

TEST_F(InputFixture, InteractableSliderFollowsThePointer) {
    GameObject* object = GameObject::Create("slider");
    object->size = {400, 40};
    object->AddComponent<Image>();
    GameObject* fill = GameObject::Create("fill", object);
    Slider* slider = object->AddComponent<Slider>();
    slider->fillImage = fill->AddComponent<Image>();
    slider->interactable = true;
    // Outside the slider's range, so a callback that did not run would show.
    float reported = -1;
    slider->onValueChanged = [&](float v) { reported = v; };
    events.Down({100, 0});
    // The slider is 400 wide and centred, so its right end is at 200. The pointer at 300 is past
    // it, and the value must stop at 1 while still following the drag.
    events.Move({300, 0});
    runtime.Frame();
    EXPECT_FLOAT_EQ(slider->value(), 1);
    EXPECT_FLOAT_EQ(reported, 1);
    EXPECT_FLOAT_EQ(fill->GetComponent<Image>()->fillAmount, 1);
    // Setting the value from code must move the fill as well, without any pointer event.
    slider->SetValue(0.25f);
    EXPECT_FLOAT_EQ(fill->GetComponent<Image>()->fillAmount, 0.25f);
}

}  // namespace
}  // namespace platform
