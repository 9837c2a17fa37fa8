#pragma once

#include <functional>

#include "platform/i18n/Translations.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Math.h"
#include "platform/widgets/Sprite.h"
#include "platform/widgets/Text.h"

namespace platform {
class Button;
class Image;
}  // namespace platform

// The pieces every scene of the app is assembled from: objects, pictures, texts, dialog
// boxes and buttons as the designer sets them, each from a few values.
namespace plinkora::assembly {

// The English words a player reads are marked for the translators where they are written.
using platform::N_;

// A text: its object, its words and how they look; a name is not translated.
struct TextSpec {
    const char* name;
    const char* text;
    platform::Vec3 position;
    platform::Vec2 size;
    float fontSize;
    bool bold;
    platform::Color color;
    platform::TextAlign align = platform::TextAlign::Center;
    bool translate = true;
};

// A control: its object (named after the operation it calls), its look and its label.
struct ButtonSpec {
    const char* name;
    platform::Vec3 position;
    platform::Vec2 size;
    const char* face;
    const char* icon;
    const char* label;
};

struct BuiltButton {
    platform::Button* button;
    platform::Image* icon;
};

// White labels on the coloured buttons, with a dark outline around them (and around the
// title's face): alone they would not stand out 4.5:1 from what is behind them.
inline constexpr platform::Color kLabel = platform::Color::White();
inline constexpr platform::Color kOutline = platform::Color::Rgba8(48, 32, 22);
inline constexpr float kOutlineWidth = 3.0f;
// The shade behind a dialog.
inline constexpr platform::Color kDim = platform::Color::Rgba8(46, 30, 18, 150);

platform::GameObject* Child(const char* name, platform::GameObject* parent, platform::Vec3 position,
                            platform::Vec2 size);
// A picture that lets touches through to what lies below.
platform::Image* Picture(const char* name, platform::GameObject* parent, platform::Vec3 position,
                         platform::Vec2 size, platform::Sprite sprite,
                         platform::Color tint = platform::Color::White());
platform::Text* Label(const TextSpec& spec, platform::GameObject* parent);
// Eight dark copies of a static text just behind it, a few units out each way: an outline.
void Outline(platform::Text& text, float width);

// A panel over the whole canvas, hidden until something opens it.
platform::GameObject* HiddenPanel(const char* name, platform::GameObject* parent);
// A full-screen shade that also takes every touch meant for what lies below.
void Shade(platform::GameObject* parent, const platform::PictureBook& book);
// A cream dialog box with its soft shadow that pops in when shown; returns the box to put
// the content in.
platform::GameObject* DialogBox(const char* name, platform::GameObject* parent, platform::Vec2 size,
                                const platform::PictureBook& book);
// A dialog box without the pop-in, for the dialogs that scale themselves.
platform::GameObject* PlainBox(const char* name, platform::GameObject* parent, platform::Vec2 size,
                               const platform::PictureBook& book);

// A dialog that pops in: the panel that T runs, hidden over the whole canvas, a shade and
// the box with its title. The content goes in the box.
template <class T>
struct Dialog {
    platform::GameObject* panel;
    T* component;
    platform::GameObject* box;
};
template <class T>
Dialog<T> DialogPanel(const char* name, platform::GameObject* parent, const char* boxName,
                      platform::Vec2 size, const TextSpec& title,
                      const platform::PictureBook& book) {
    platform::GameObject* panel = HiddenPanel(name, parent);
    T* component = panel->AddComponent<T>();
    Shade(panel, book);
    platform::GameObject* box = DialogBox(boxName, panel, size, book);
    Label(title, box);
    return {panel, component, box};
}

BuiltButton MakeButton(const ButtonSpec& spec, platform::GameObject* parent,
                       const platform::PictureBook& book);

// Every press of a UI button clicks, then does its job.
std::function<void()> Clicked(std::function<void()> action);

// The method on the target for as long as the target lives.
template <class T>
std::function<void()> Call(T* target, void (T::*method)()) {
    return [handle = target->template handle<T>(), method] {
        if (T* live = handle.get()) (live->*method)();
    };
}

// A click that shows the panel, or hides it.
std::function<void()> Opens(platform::GameObject* panel);
std::function<void()> Closes(platform::GameObject* panel);

}  // namespace plinkora::assembly
