/*
 * Checks what the runtime puts into the draw list and in which order: world geometry, visibility,
 * sibling order, picture substitution and the decoration mark. Most tests build a small tree of
 * objects, call BuildDrawList() directly and compare the items with expected values. The tests
 * that need a window or whole frames give the runtime a counting renderer and a simulated clock
 * instead. A runtime comes first in each test, since objects are created without naming one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SceneTestKit.h"
#include "platform/routines/SimulatedClock.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/DrawList.h"
#include "platform/scene/FillWindow.h"
#include "platform/scene/Renderer.h"
#include "platform/scene/Runtime.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RawImage.h"
#include "platform/widgets/Text.h"

namespace platform {
namespace {

// The panel is moved, turned by 90 degrees and doubled in size, so a child's place, size and font
// each show whether the parent's transform was applied.
TEST(DrawList, ActiveTreeInHierarchyOrderWithWorldGeometry) {
    Runtime runtime;
    GameObject* panel = GameObject::Create("panel");
    panel->localPosition = {100, 200, 0};
    panel->localRotation = 90;
    panel->SetLocalScale(2);
    panel->size = {300, 100};
    panel->AddComponent<Image>(Sprite{4}, Color{1, 0, 0, 0.5f});
    GameObject* label = GameObject::Create("label", panel);
    label->localPosition = {10, 0, 0};
    label->size = {100, 20};
    Text* text = label->AddComponent<Text>("Score: 13", 30);
    text->alignment = TextAlign::Left;
    text->bold = true;
    GameObject* hidden = GameObject::Create("hidden", panel);
    hidden->size = {10, 10};
    hidden->AddComponent<Image>();
    // Left out because it is inactive, while the next object is left out because its colour is
    // fully transparent. Of the six objects four remain: panel, label, bar and photo.
    hidden->SetActive(false);
    GameObject* clear = GameObject::Create("clear");
    clear->size = {10, 10};
    clear->AddComponent<Image>()->color = Color::Clear();
    GameObject* bar = GameObject::Create("bar");
    bar->size = {400, 20};
    bar->AddComponent<Image>()->fillAmount = 0.25f;
    GameObject* photo = GameObject::Create("photo");
    photo->size = {64, 64};
    photo->AddComponent<RawImage>(Sprite{9});

    DrawList list;
    runtime.BuildDrawList(list);
    ASSERT_EQ(list.size(), 4u) << "inactive and invisible items are left out";

    const DrawItem& p = list[0];
    EXPECT_EQ(p.kind, DrawItem::Kind::Sprite);
    EXPECT_EQ(p.center, (Vec2{100, 200}));
    // The object's own size times its scale: 300 by 100 doubled. The rotation is reported
    // separately and does not swap width and height.
    EXPECT_EQ(p.size, (Vec2{600, 200}));
    EXPECT_FLOAT_EQ(p.rotation, 90);
    EXPECT_EQ(p.color, (Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(p.sprite, (Sprite{4}));

    const DrawItem& t = list[1];
    EXPECT_EQ(t.kind, DrawItem::Kind::Text);
    EXPECT_EQ(t.text, "Score: 13");
    EXPECT_FLOAT_EQ(t.fontSize, 60) << "font size follows the world scale";
    EXPECT_EQ(t.align, TextAlign::Left);
    EXPECT_TRUE(t.bold);
    // The label's offset (10, 0) is doubled to (20, 0), turned by 90 degrees to (0, 20) and added
    // to the panel's (100, 200), giving (100, 220). The turn goes through sine and cosine, hence
    // the tolerance.
    EXPECT_NEAR(t.center.x, 100, 1e-3);
    EXPECT_NEAR(t.center.y, 220, 1e-3);
    EXPECT_EQ(t.size, (Vec2{200, 40}));

    EXPECT_FLOAT_EQ(list[2].fill, 0.25f);
    EXPECT_EQ(list[3].sprite, (Sprite{9}));
}

TEST(DrawList, LaterSiblingsDrawOnTopAndScenesKeptAcrossLoadsLast) {
    Runtime runtime;
    GameObject* kept = GameObject::Create("kept");
    kept->size = {1, 1};
    kept->AddComponent<Image>(Sprite{0});
    // Created first, yet expected last: being kept across loads outweighs the order of creation.
    Object::DontDestroyOnLoad(kept);
    GameObject* a = GameObject::Create("a");
    a->size = {1, 1};
    a->AddComponent<Image>(Sprite{1});
    GameObject* b = GameObject::Create("b");
    b->size = {1, 1};
    b->AddComponent<Image>(Sprite{2});
    // Moves b ahead of a, so the list reads 2, 1 and then the kept object's 0.
    b->SetAsFirstSibling();
    DrawList list;
    runtime.BuildDrawList(list);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].sprite, (Sprite{2}));
    EXPECT_EQ(list[1].sprite, (Sprite{1}));
    EXPECT_EQ(list[2].sprite, (Sprite{0}));
}

// Counts what the frame hands to the renderer.
struct CountingRenderer final : Renderer {
    int frames = 0;
    std::size_t items = 0;
    // Answer given by DrawsItems(); a test clears it to act as a renderer that has no use for the
    // items.
    bool draws = true;
    bool Upload(const PictureBook&) override { return true; }
    void Render(const DrawList& list) override {
        ++frames;
        items = list.size();
    }
    bool DrawsItems() const override { return draws; }
    bool SaveScreenshot(const std::string&) override { return false; }
    // Pixels and canvas units are the same here, so expected sizes can be worked out straight from
    // the extent.
    Vec2 WindowToCanvas(Vec2 pixels) const override { return pixels; }
    Vec2 WindowExtent() const override { return extent; }
    void SetCanvas(Vec2) override {}
    // A test changes this between frames to act out a window that is resized.
    Vec2 extent = kCanvasSize;
};

TEST(DrawList, SubstitutedPicturesAreDrawnInsteadWhileTheObjectsKeepTheirOwn) {
    Runtime runtime;
    auto image = [](Sprite sprite) {
        GameObject* o = GameObject::Create("cell");
        o->size = {10, 10};
        return o->AddComponent<Image>(sprite);
    };
    Image* first = image(Sprite{1});
    image(Sprite{2});
    // A default sprite has index -1. It has no entry in the substitution table and must come
    // through unchanged.
    image(Sprite{});
    GameObject::Create("label")->AddComponent<Text>("1", 20)->gameObject().size = {10, 10};
    auto drawn = [&] {
        DrawList list;
        runtime.BuildDrawList(list);
        std::vector<int> sprites;
        // Texts have no picture to compare, so they are entered as 100, a number none of the
        // sprites here uses.
        for (const DrawItem& item : list)
            sprites.push_back(item.kind == DrawItem::Kind::Sprite ? item.sprite.index : 100);
        return sprites;
    };
    EXPECT_EQ(drawn(), (std::vector<int>{1, 2, -1, 100}));
    // The entry from 7 to 9 is a trap: following the table repeatedly would turn 1 into 9.
    runtime.SetDrawnAs({{Sprite{1}, Sprite{7}}, {Sprite{2}, Sprite{8}}, {Sprite{7}, Sprite{9}}});
    // One substitution per item: 1 becomes 7, not 9.
    EXPECT_EQ(drawn(), (std::vector<int>{7, 8, -1, 100}));
    // Only the drawn item is substituted. The component still holds 1, which is why an empty table
    // is enough to bring the old pictures back.
    EXPECT_EQ(first->sprite, Sprite{1});
    runtime.SetDrawnAs({});
    EXPECT_EQ(drawn(), (std::vector<int>{1, 2, -1, 100}));
}

TEST(DrawList, EveryFrameRendersThroughTheRendererWithTheListOnlyWhenItDraws) {
    for (const bool draws : {true, false}) {
        CountingRenderer renderer;
        renderer.draws = draws;
        SimulatedClock clock;
        // The runtime is given pointers to the renderer and a reference-like use of the clock, so
        // both are declared before it and are destroyed after it.
        Runtime runtime(nullptr, &renderer, nullptr, clock);
        GameObject* o = GameObject::Create("o");
        o->size = {5, 5};
        o->AddComponent<Image>();
        testing::RunFrames(runtime, 3);
        // Render() is called for each frame even when the renderer draws no items; it then
        // receives an empty list.
        EXPECT_EQ(renderer.frames, 3);
        EXPECT_EQ(renderer.items, draws ? 1u : 0u);
        EXPECT_EQ(runtime.drawList().size(), draws ? 1u : 0u);
    }
}

// The runtime keeps the tree it builds the list from between frames: every change to the
// hierarchy, and every change that is not one (places, pictures, drawn on top), shows in
// the next list.
TEST(DrawList, EveryChangeShowsInTheNextList) {
    struct World {
        Runtime runtime;
        GameObject* a;
        GameObject* a1;
        GameObject* a2;
        GameObject* empty;
        GameObject* b;
        Image* image(GameObject* o) { return o->GetComponent<Image>(); }
        World() {
            // Gives each object a picture number of its own, so a list of numbers shows both which
            // objects were drawn and in what order.
            auto picture = [](const char* name, GameObject* parent, int sprite) {
                GameObject* o = GameObject::Create(name, parent);
                o->size = {10, 10};
                o->AddComponent<Image>(Sprite{sprite});
                return o;
            };
            a = picture("a", nullptr, 1);
            a1 = picture("a1", a, 11);
            a2 = picture("a2", a, 12);
            empty = GameObject::Create("empty", a);
            b = picture("b", nullptr, 2);
        }
        // Builds straight from the current tree without running a frame, so a change has to show
        // at once, destruction included.
        std::vector<int> Drawn() {
            DrawList list;
            runtime.BuildDrawList(list);
            std::vector<int> sprites;
            for (const DrawItem& item : list)
                sprites.push_back(item.sprite.index);
            return sprites;
        }
    };
    // Each row holds one change to a fresh world and the pictures expected after it. For example,
    // moving b under a1 puts 2 right after 11 and before 12, while destroying only a's picture
    // leaves its children 11 and 12 drawn.
    const struct {
        const char* name;
        std::function<void(World&)> change;
        std::vector<int> drawn;
    } cases[] = {
        {"nothing", [](World&) {}, {1, 11, 12, 2}},
        {"deactivate", [](World& w) { w.a->SetActive(false); }, {2}},
        {"disable", [](World& w) { w.image(w.a1)->SetEnabled(false); }, {1, 12, 2}},
        {"reparent", [](World& w) { w.b->SetParent(w.a1); }, {1, 11, 2, 12}},
        {"reorder", [](World& w) { w.a2->SetAsFirstSibling(); }, {1, 12, 11, 2}},
        {"destroy an object", [](World& w) { Object::Destroy(w.a1); }, {1, 12, 2}},
        {"destroy a picture", [](World& w) { Object::Destroy(w.image(w.a)); }, {11, 12, 2}},
        {"a picture where there was none",
         [](World& w) {
             // As the last child of a, this object places its 13 after 12 and before b's 2.
             w.empty->size = {10, 10};
             w.empty->AddComponent<Image>(Sprite{13});
         },
         {1, 11, 12, 13, 2}},
        {"a copy", [](World& w) { Object::Instantiate(*w.a2, w.b); }, {1, 11, 12, 2, 12}},
        {"drawn on top", [](World& w) { w.a1->drawOnTop = true; }, {1, 12, 2, 11}},
        {"another picture", [](World& w) { w.image(w.a2)->sprite = Sprite{7}; }, {1, 11, 7, 2}},
        {"faded out", [](World& w) { w.image(w.b)->color.a = 0; }, {1, 11, 12}},
        {"shrunk away",
         [](World& w) {
             // A width of zero is enough, even with the height kept, and it takes the children
             // along, so only b is left.
             w.a->localScale = {0, 1, 1};
         },
         {2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        // Not just a check of the start: this first build makes the runtime form its kept tree, so
        // the second one shows whether the change was noticed. Without it a stale tree would go
        // unseen.
        EXPECT_EQ(w.Drawn(), (std::vector<int>{1, 11, 12, 2}));
        c.change(w);
        EXPECT_EQ(w.Drawn(), c.drawn);
    }
}

TEST(DrawList, ADecorationsItemsAndThoseOfItsSubtreeAndCopiesSayWhoseTheyAre) {
    Runtime runtime;
    auto picture = [](const char* name, GameObject* parent) {
        GameObject* o = GameObject::Create(name, parent);
        o->size = {10, 10};
        o->AddComponent<Image>();
        return o;
    };
    GameObject* sky = picture("sky", nullptr);
    sky->decoration = true;
    picture("cloud", sky);
    picture("board", nullptr);
    // The copy lands at the root behind the board and brings its cloud along. The expected marks
    // are therefore sky, cloud, board, then the copied sky and cloud.
    Object::Instantiate(*sky, nullptr);
    DrawList list;
    runtime.BuildDrawList(list);
    std::vector<bool> decoration;
    for (const DrawItem& item : list)
        decoration.push_back(item.decoration);
    EXPECT_EQ(decoration, (std::vector<bool>{true, true, false, true, true}));
}

TEST(DrawList, AWindowFillingObjectCoversTheWholeWindowAtItsParentsScale) {
    CountingRenderer renderer;
    SimulatedClock clock;
    Runtime runtime(nullptr, &renderer, nullptr, clock);
    GameObject* panel = GameObject::Create("panel");
    // Unequal factors, so that mixing up the axes or using a single scale for both would give
    // wrong sizes.
    panel->localScale = {2, 0.5f, 1};
    GameObject* shade = GameObject::Create("shade", panel);
    shade->size = kCanvasSize;
    shade->AddComponent<FillWindow>();
    renderer.extent = {4000, 1920};
    runtime.Frame();
    // The window divided by the parent's scale on each axis: 4000 / 2 = 2000 and 1920 / 0.5 =
    // 3840. Scaled by the panel again, that is exactly the window.
    EXPECT_EQ(shade->size, (Vec2{2000, 3840}));
    // The window changes shape: the next frame follows it.
    renderer.extent = {1080, 2400};
    runtime.Frame();
    EXPECT_EQ(shade->size, (Vec2{540, 4800}));
    // Under a parent scaled to nothing it keeps its size rather than growing without end.
    panel->localScale = {0, 0, 1};
    runtime.Frame();
    // Dividing by a scale of zero has no usable result, so the size from the frame before stays.
    EXPECT_EQ(shade->size, (Vec2{540, 4800}));
}

TEST(DrawList, AWindowFillingObjectIsTheCanvasWithoutAWindow) {
    Runtime runtime;
    GameObject* background = GameObject::Create("background");
    // No frame is run after this, so the size must be set while the component is being added.
    background->AddComponent<FillWindow>();
    EXPECT_EQ(background->size, kCanvasSize) << "sized as soon as it is enabled";
}

}  // namespace
}  // namespace platform
