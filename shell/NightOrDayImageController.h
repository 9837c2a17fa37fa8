#pragma once

#include <string>
#include <vector>

#include "platform/scene/Cloneable.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Math.h"
#include "platform/widgets/Sprite.h"
#include "platform/widgets/Text.h"

namespace plinkora {

// The day/night theme: "FirstNightDays" 1 is night, anything else (or nothing) day. When it
// starts it gives every listed picture and the title its theme's look; the theme button
// flips the stored value, applies it again and recolours the board.
class NightOrDayImageController : public platform::Cloneable<NightOrDayImageController> {
public:
    // One picture that changes with the theme.
    class ObjectNightDay {
    public:
        platform::Handle<platform::GameObject> gameObjectNightDay;
        platform::Sprite nightIm;
        platform::Sprite DayIm;

        void setNight();
        void setDay();
    };
    // A text whose colour changes with the theme, so it stays readable on either ground.
    struct TextNightDay {
        platform::Handle<platform::Text> text;
        platform::Color night;
        platform::Color day;
    };

    static constexpr platform::Color kNightTitle = platform::Color::Rgba8(24, 48, 83, 255);
    static constexpr platform::Color kDayTitle = platform::Color::Rgba8(89, 67, 51, 255);

    std::string NIGHTORDAY = "FirstNightDays";
    platform::Handle<platform::Text> NameGame;
    std::vector<ObjectNightDay> NightDayList;
    std::vector<TextNightDay> NightDayTexts;
    // What the window shows around the canvas in each theme.
    platform::Color nightEdges = platform::Color::Black();
    platform::Color dayEdges = platform::Color::Black();

    void Start() override;
    void RemapReferences(const platform::CloneMap& map) override;

    void InitGameNightOrDay();
    void OnButtonNightOrDay();
    int getNightOrDay() const;
    void setNightOrDay(int value);
};

}  // namespace plinkora
