#pragma once

#include <string_view>
#include <vector>

#include "platform/scene/Math.h"
#include "platform/widgets/Sprite.h"

namespace platform {

enum class TextAlign { Left, Center, Right };

// One thing to draw this frame, already in world (canvas) units: the scene walks its
// active tree in hierarchy order and emits these; a renderer only has to draw them in order.
struct DrawItem {
    enum class Kind { Sprite, Text };
    Kind kind = Kind::Sprite;
    Vec2 center;            // world position of the item's centre
    Vec2 size;              // width and height after the world scale
    float rotation = 0;     // degrees, counter-clockwise
    Color color;            // tint, multiplied with the picture
    Sprite sprite;          // Kind::Sprite; an invalid sprite draws a plain rectangle
    float fill = 1.0f;      // Kind::Sprite: horizontal fill amount 0..1 from the left
    std::string_view text;  // Kind::Text: valid until the frame has been rendered
    float fontSize = 0;     // Kind::Text: in canvas units, already scaled
    TextAlign align = TextAlign::Center;
    bool bold = false;        // Kind::Text: the bold face, for numerals and titles
    bool decoration = false;  // drawn for a decoration (see GameObject::decoration)

    // Texts compare by content: an item equal to last frame's draws the same pixels.
    bool operator==(const DrawItem&) const = default;
};

using DrawList = std::vector<DrawItem>;

}  // namespace platform
