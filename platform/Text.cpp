/*
 * Fills a DrawItem from the text's settings, or leaves it untouched and returns false when the
 * text is empty or its size is not positive.
 */
#include "platform/Text.h"

namespace platform {

bool Text::Describe(DrawItem& item) const {
    if (text.empty() || fontSize <= 0.0f) return false;
    item.kind = DrawItem::Kind::Text;
    item.text = text;
    item.fontSize = fontSize;
    item.align = alignment;
    item.bold = bold;
    return true;
}

}  // namespace platform
