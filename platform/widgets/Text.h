#pragma once

#include <string>

#include "platform/scene/Cloneable.h"
#include "platform/scene/DrawList.h"
#include "platform/widgets/Graphic.h"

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
    // Break the text into lines at spaces where it would run past its box's width.
    bool wrap = false;

    Text() { raycastTarget = false; }
    explicit Text(std::string s, float size = 40.0f) : text(std::move(s)), fontSize(size) {
        raycastTarget = false;
    }

    bool Describe(DrawItem& item) const override;
    void Fit(DrawItem& item, float scale) const override;

private:
    // The lines last drawn and what they were broken for, so a text shown frame after frame
    // is measured once.
    mutable std::string wrapped_;
    mutable std::string wrappedFrom_;
    mutable float wrappedWidth_ = 0;
    mutable int wrappedPixels_ = 0;
    mutable float wrappedScale_ = 0;
};

}  // namespace platform
