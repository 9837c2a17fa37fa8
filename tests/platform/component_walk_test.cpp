// The runtime keeps its lists of components between frames; every kind of change to the
// hierarchy, made between frames or from inside a step, must show in the next walk exactly
// as a fresh walk of the tree would.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SceneTestKit.h"
#include "platform/routines/SimulatedClock.h"
#include "platform/scene/Object.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/SceneManager.h"

namespace platform {
namespace {

using testing::Journal;
using testing::Recorder;

// Runs its action from inside the Update of the frame it is armed for.
struct Hook : Cloneable<Hook> {
    std::function<void()> action;
    void Update() override {
        if (!action) return;
        auto run = std::move(action);
        action = nullptr;
        run();
    }
};

// Overrides no step: the runtime learns that from its first Update and stops calling it.
struct Plain : Cloneable<Plain> {};

// a (a) { a1 (a1, Plain) , a2 (a2) }, b (b, b2 disabled), c inactive (c); a hook first.
struct World {
    Journal journal;
    SimulatedClock clock{0.02};  // one fixed step every frame
    Runtime runtime{nullptr, nullptr, nullptr, clock};
    Hook* hook;
    GameObject* a;
    GameObject* a1;
    GameObject* a2;
    GameObject* b;
    GameObject* c;
    Recorder* ra;
    Recorder* rb;
    Recorder* rb2;

    World() {
        hook = GameObject::Create("hook")->AddComponent<Hook>();
        a = GameObject::Create("a");
        a1 = GameObject::Create("a1", a);
        a2 = GameObject::Create("a2", a);
        b = GameObject::Create("b");
        c = GameObject::Create("c");
        ra = a->AddComponent<Recorder>(&journal, "a");
        a1->AddComponent<Recorder>(&journal, "a1");
        a1->AddComponent<Plain>();
        a2->AddComponent<Recorder>(&journal, "a2");
        rb = b->AddComponent<Recorder>(&journal, "b");
        rb2 = b->AddComponent<Recorder>(&journal, "b2");
        rb2->SetEnabled(false);
        c->AddComponent<Recorder>(&journal, "c");
        c->SetActive(false);
        SceneManager::Register("Next", [this](Scene&) {
            GameObject::Create("n")->AddComponent<Recorder>(&journal, "n");
        });
    }

    // One frame's Starts, Updates and fixed steps, as "S: … U: … F: …".
    std::string Frame() {
        journal.lines.clear();
        runtime.Frame();
        std::string out;
        for (const char* step : {"Start", "Update", "FixedUpdate"}) {
            const std::vector<std::string> lines = journal.Only(step);
            if (lines.empty()) continue;
            out += out.empty() ? "" : " ";
            out += std::string(1, step[0]) + ":";
            for (const std::string& line : lines)
                out += " " + line.substr(0, line.find(':'));
        }
        return out;
    }
};

struct Change {
    const char* name;
    bool fromUpdate;  // made by the hook inside frame 3's Update, else before frame 3
    std::function<void(World&)> apply;
    const char* frame3;
    const char* frame4;
};

constexpr const char* kAll = "U: a a1 a2 b F: a a1 a2 b";

const Change kChanges[] = {
    {"nothing", false, [](World&) {}, kAll, kAll},
    {"deactivate a parent", false, [](World& w) { w.a->SetActive(false); }, "U: b F: b",
     "U: b F: b"},
    {"activate an object", false, [](World& w) { w.c->SetActive(true); },
     "S: c U: a a1 a2 b c F: a a1 a2 b c", "U: a a1 a2 b c F: a a1 a2 b c"},
    {"disable a component", false, [](World& w) { w.rb->SetEnabled(false); },
     "U: a a1 a2 F: a a1 a2", "U: a a1 a2 F: a a1 a2"},
    {"enable a component", false, [](World& w) { w.rb2->SetEnabled(true); },
     "S: b2 U: a a1 a2 b b2 F: a a1 a2 b b2", "U: a a1 a2 b b2 F: a a1 a2 b b2"},
    {"reparent", false, [](World& w) { w.b->SetParent(w.a1); }, "U: a a1 b a2 F: a a1 b a2",
     "U: a a1 b a2 F: a a1 b a2"},
    {"reorder children", false, [](World& w) { w.a2->SetAsFirstSibling(); },
     "U: a a2 a1 b F: a a2 a1 b", "U: a a2 a1 b F: a a2 a1 b"},
    {"reorder roots", false, [](World& w) { w.b->SetAsFirstSibling(); },
     "U: b a a1 a2 F: b a a1 a2", "U: b a a1 a2 F: b a a1 a2"},
    {"destroy an object", false, [](World& w) { Object::Destroy(w.a1); }, "U: a a2 b F: a a2 b",
     "U: a a2 b F: a a2 b"},
    {"destroy a component", false, [](World& w) { Object::Destroy(w.ra); }, "U: a1 a2 b F: a1 a2 b",
     "U: a1 a2 b F: a1 a2 b"},
    {"add a component", false, [](World& w) { w.a1->AddComponent<Recorder>(&w.journal, "x"); },
     "S: x U: a a1 x a2 b F: a a1 x a2 b", "U: a a1 x a2 b F: a a1 x a2 b"},
    {"copy an object", false, [](World& w) { Object::Instantiate(*w.a2, w.b); },
     "S: a2 U: a a1 a2 b a2 F: a a1 a2 b a2", "U: a a1 a2 b a2 F: a a1 a2 b a2"},
    {"keep across loads", false, [](World& w) { Object::DontDestroyOnLoad(w.a); },
     "U: b a a1 a2 F: b a a1 a2", "U: b a a1 a2 F: b a a1 a2"},
    {"load a scene", false, [](World&) { SceneManager::LoadScene("Next"); }, "S: n U: n F: n",
     "U: n F: n"},
    // From inside an Update, the frame's walk is the one taken before its Starts: only
    // the active-and-enabled test at each turn sees the change; the fixed step walks anew.
    {"deactivate from Update", true, [](World& w) { w.a1->SetActive(false); },
     "U: a a2 b F: a a2 b", "U: a a2 b F: a a2 b"},
    {"reactivate from Update", true,
     [](World& w) {
         w.c->SetActive(true);
         w.c->SetActive(false);
         w.c->SetActive(true);
     },
     kAll, "S: c U: a a1 a2 b c F: a a1 a2 b c"},
    {"reorder from Update", true, [](World& w) { w.b->SetAsFirstSibling(); },
     "U: a a1 a2 b F: b a a1 a2", "U: b a a1 a2 F: b a a1 a2"},
    {"add from Update", true, [](World& w) { w.a->AddComponent<Recorder>(&w.journal, "x"); }, kAll,
     "S: x U: a x a1 a2 b F: a x a1 a2 b"},
    {"destroy from Update", true, [](World& w) { Object::Destroy(w.a); }, "U: b F: b", "U: b F: b"},
    {"destroy a later component from Update", true, [](World& w) { Object::Destroy(w.rb); },
     "U: a a1 a2 F: a a1 a2", "U: a a1 a2 F: a a1 a2"},
};

TEST(ComponentWalk, EveryChangeShowsInTheNextWalkAsAFreshWalkWouldSeeIt) {
    for (const Change& change : kChanges) {
        SCOPED_TRACE(change.name);
        World w;
        EXPECT_EQ(w.Frame(), "S: a a1 a2 b U: a a1 a2 b F: a a1 a2 b");
        EXPECT_EQ(w.Frame(), kAll);
        if (change.fromUpdate) {
            w.hook->action = [&] { change.apply(w); };
        } else {
            change.apply(w);
        }
        EXPECT_EQ(w.Frame(), change.frame3);
        EXPECT_EQ(w.Frame(), change.frame4);
    }
}

TEST(ComponentWalk, AStartThatChangesTheTreeLeavesTheRestOfTheFrameToTheOldWalk) {
    // The first Start deactivates the second object and adds a component to the third: the
    // second neither starts nor updates, the new one waits for the next frame.
    Journal journal;
    Runtime runtime;
    struct Meddler : Cloneable<Meddler> {
        GameObject* off = nullptr;
        GameObject* grow = nullptr;
        Journal* journal = nullptr;
        void Start() override {
            off->SetActive(false);
            grow->AddComponent<Recorder>(journal, "new");
        }
    };
    auto* meddler = GameObject::Create("m")->AddComponent<Meddler>();
    GameObject* off = GameObject::Create("off");
    off->AddComponent<Recorder>(&journal, "off");
    GameObject* grow = GameObject::Create("grow");
    grow->AddComponent<Recorder>(&journal, "grow");
    meddler->off = off;
    meddler->grow = grow;
    meddler->journal = &journal;
    journal.lines.clear();
    runtime.Frame();
    EXPECT_EQ(journal.Without("FixedUpdate"),
              (std::vector<std::string>{"off:OnDisable", "new:Awake", "new:OnEnable", "grow:Start",
                                        "grow:Update"}));
    journal.lines.clear();
    off->SetActive(true);
    runtime.Frame();
    EXPECT_EQ(journal.Without("FixedUpdate"),
              (std::vector<std::string>{"off:OnEnable", "off:Start", "new:Start", "off:Update",
                                        "grow:Update", "new:Update"}));
}

}  // namespace
}  // namespace platform
