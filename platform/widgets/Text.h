#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/scene/Cloneable.h"
#include "platform/scene/DrawList.h"
#include "platform/widgets/Graphic.h"

namespace platform {

// A line of text in its object's rect. fontSize is in canvas units before the object's
// scale. Texts do not catch the pointer unless raycastTarget is set, so a label never
// hides its button.
//
// The words are kept in English, as state dumps, scene trees and the game's own checks
// read them; what is drawn is their translation in the language in force (Shown).
class Text : public Cloneable<Text, Graphic> {
public:
    std::string text;
    float fontSize = 40.0f;
    TextAlign alignment = TextAlign::Center;
    bool bold = false;
    // Break the text into lines at spaces where it would run past its box's width.
    bool wrap = false;
    // Off for words that are no one's to translate: a name, a number, what a promoted app
    // or an advert says of itself.
    bool translate = true;

    Text() { raycastTarget = false; }
    explicit Text(std::string s, float size = 40.0f) : text(std::move(s)), fontSize(size) {
        raycastTarget = false;
    }

    // Words made of parts (a number, a name, other words): text becomes their English, and
    // what is drawn is made again by words() whenever the language changes. Setting text
    // later drops them.
    void Compose(std::function<std::string()> words);
    // The words as drawn in the language in force.
    const std::string& Shown() const;
    // Whether the words drawn are the catalogue's: false for English words it lacks (and
    // for every text while English is in force).
    bool Translated() const;

    bool Describe(DrawItem& item) const override;
    void Fit(DrawItem& item, float scale) const override;

private:
    std::function<std::string()> composer_;
    // The English the composer made, and what it made in the language of generation.
    std::string composedFrom_;
    mutable std::string composed_;
    mutable std::uint64_t composedGeneration_ = 0;
    mutable bool composedValid_ = false;
    // The lines last drawn and what they were broken for, so a text shown frame after frame
    // is measured once.
    mutable std::string wrapped_;
    mutable std::string wrappedFrom_;
    mutable float wrappedWidth_ = 0;
    mutable int wrappedPixels_ = 0;
    mutable float wrappedScale_ = 0;

    bool Composed() const { return composer_ && text == composedFrom_; }
};

}  // namespace platform
