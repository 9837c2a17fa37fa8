/*
 * Assembles the scenes' widgets from plain values, with one function building on the next. Objects
 * come from Child, and Picture and Label hang an image or a text on them; boxes and buttons are
 * put together from these. Siblings are added back to front, so the order of the calls decides
 * what covers what. Actions that open or close a panel hold a Handle to it and pass through
 * Clicked, which plays the sound first.
 */
#include "scene/SceneBlocks.h"

#include <algorithm>
#include <utility>

#include "platform/scene/Canvas.h"
#include "platform/scene/FillWindow.h"
#include "platform/scene/GameObject.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "scene/PanelPopIn.h"
#include "shell_base/SoundController.h"

namespace plinkora::assembly {

using platform::Color;
using platform::GameObject;
using platform::Vec2;
using platform::Vec3;

namespace {

// The shadow picture is the panel plus 32 px a side at the panel picture's 480 px width.
void ShadowAndPanel(GameObject* box, Vec2 size, const platform::PictureBook& book) {
    // The pad grows with the width: a box 960 wide gets 64 a side and so a shadow 1088 wide. The
    // shadow is added first so that the panel covers its middle.
    const float pad = 32.0f * size.x / 480.0f;
    Picture("Shadow", box, {0, -14, 0}, {size.x + 2 * pad, size.y + 2 * pad},
            book.Find("panel_shadow"));
    Picture("Panel", box, {}, size, book.Find("panel"));
}

// The handle is tested at the press, so a button that outlives its panel still clicks but switches
// nothing.
std::function<void()> Shows(GameObject* panel, bool shown) {
    return Clicked([panel = platform::Handle<GameObject>(panel), shown] {
        if (panel) panel->SetActive(shown);
    });
}

}  // namespace

GameObject* Child(const char* name, GameObject* parent, Vec3 position, Vec2 size) {
    GameObject* object = GameObject::Create(name, parent);
    object->localPosition = position;
    object->size = size;
    return object;
}

platform::Image* Picture(const char* name, GameObject* parent, Vec3 position, Vec2 size,
                         platform::Sprite sprite, Color tint) {
    auto* image = Child(name, parent, position, size)->AddComponent<platform::Image>(sprite, tint);
    image->raycastTarget = false;
    return image;
}

platform::Text* Label(const TextSpec& spec, GameObject* parent) {
    auto* text = Child(spec.name, parent, spec.position, spec.size)
                     ->AddComponent<platform::Text>(spec.text, spec.fontSize);
    text->bold = spec.bold;
    text->color = spec.color;
    text->alignment = spec.align;
    text->translate = spec.translate;
    return text;
}

// Copies the text as it stands now: later changes to its words or place do not reach the copies. A
// text without a parent gets no outline.
void Outline(platform::Text& text, float width) {
    GameObject& object = text.gameObject();
    GameObject* parent = object.parent();
    if (!parent) return;
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            if (dx == 0 && dy == 0) continue;
            const Vec3 at{object.localPosition.x + dx * width, object.localPosition.y + dy * width,
                          0};
            const TextSpec spec{"Outline",   text.text.c_str(), at,
                                object.size, text.fontSize,     text.bold,
                                kOutline,    text.alignment,    text.translate};
            GameObject& copy = Label(spec, parent)->gameObject();
            // The text's index is read anew for each copy, since a copy put there pushes the text
            // one place further; that keeps the text in front of all eight.
            copy.SetSiblingIndex(object.GetSiblingIndex());
        }
    }
}

GameObject* HiddenPanel(const char* name, GameObject* parent) {
    GameObject* panel = Child(name, parent, {}, platform::kCanvasSize);
    panel->SetActive(false);
    return panel;
}

void Shade(GameObject* parent, const platform::PictureBook& book) {
    GameObject* shade = Child("Shade", parent, {}, platform::kCanvasSize);
    shade->AddComponent<platform::Image>(book.Find("white"), kDim);
    shade->AddComponent<platform::FillWindow>();
}

GameObject* DialogBox(const char* name, GameObject* parent, Vec2 size,
                      const platform::PictureBook& book) {
    GameObject* box = Child(name, parent, {0, 20, 0}, size);
    box->AddComponent<PanelPopIn>();
    ShadowAndPanel(box, size, book);
    return box;
}

GameObject* PlainBox(const char* name, GameObject* parent, Vec2 size,
                     const platform::PictureBook& book) {
    GameObject* box = Child(name, parent, {0, 20, 0}, size);
    ShadowAndPanel(box, size, book);
    return box;
}

BuiltButton MakeButton(const ButtonSpec& spec, GameObject* parent,
                       const platform::PictureBook& book) {
    GameObject* object = Child(spec.name, parent, spec.position, spec.size);
    object->AddComponent<platform::Image>(book.Find(spec.face));
    auto* button = object->AddComponent<platform::Button>();
    // A button of 340 x 130 gets an icon of 72.8 centred at -170 + 71.5 = -98.5; the cap of 96
    // takes over from a height of about 171. Without a label the icon sits in the middle.
    const float iconSize = std::min(spec.size.y * 0.56f, 96.0f);
    const float iconX = spec.label ? -spec.size.x * 0.5f + spec.size.y * 0.55f : 0.0f;
    // Picture takes no touches, so a press on the icon reaches the button beneath. Without an icon
    // the caller gets null in BuiltButton.
    platform::Image* icon = spec.icon ? Picture("Icon", object, {iconX, 4, 0}, {iconSize, iconSize},
                                                book.Find(spec.icon))
                                      : nullptr;
    if (spec.label) {
        // The label is centred in the room between the icon (or, without one, the button's
        // left end) and the button's right end.
        const float to = spec.size.x * 0.5f - spec.size.y * 0.2f;
        // For a 340 x 130 button with an icon, the room runs from -62.1 to 144, so the label is
        // 206.1 wide and centred at about 41. Without an icon it runs from -144 to 144, centred on
        // the button.
        const float from = spec.icon ? iconX + iconSize * 0.5f : -to;
        const TextSpec text{"Label",
                            spec.label,
                            {(from + to) * 0.5f, 4, 0},
                            {to - from, spec.size.y * 0.6f},
                            spec.size.y * 0.33f,
                            true,
                            kLabel};
        Outline(*Label(text, object), kOutlineWidth);
    }
    return {button, icon};
}

// The action must not be empty, as calling an empty std::function throws. The sound controller is
// looked up at each press; without one the action still runs, silently.
std::function<void()> Clicked(std::function<void()> action) {
    return [action = std::move(action)] {
        if (SoundController* sound = SoundController::SoundControlerIns.get()) {
            sound->PlayClickSound();
        }
        action();
    };
}

std::function<void()> Opens(GameObject* panel) {
    return Shows(panel, true);
}

std::function<void()> Closes(GameObject* panel) {
    return Shows(panel, false);
}

}  // namespace plinkora::assembly
