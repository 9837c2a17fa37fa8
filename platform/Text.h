#pragma once

#include <string>

#include "platform/Cloneable.h"
#include "platform/DrawList.h"
#include "platform/Graphic.h"

namespace platform {

// A line of text in its object's rect. fontSize is in canvas units before the object's
// scale. Texts do not catch the pointer unless raycastTarget is set, so a label never
// hides its button.
class Text : public Cloneable<Text, Graphic> {
public:
    std::string text;
    float fontSize = 40.0f;
    TextAlign alignment = TextAlign::Center;
    bool bold = false;

    Text() { raycastTarget = false; }
    explicit Text(std::string s, float size = 40.0f) : text(std::move(s)), fontSize(size) {
        raycastTarget = false;
    }

    bool Describe(DrawItem& item) const override;
};

}  // namespace platform
