#include "platform/widgets/Text.h"

#include "platform/system/Bound.h"
#include "platform/widgets/TextLayout.h"
#include "platform/widgets/TextMetrics.h"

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

void Text::Fit(DrawItem& item, float scale) const {
    TextMetrics* metrics = Bound<TextMetrics>();
    if (!wrap || !metrics) return;
    const int pixels = TextLayout::PixelSize(item.fontSize, scale);
    if (wrappedFrom_ != text || wrappedWidth_ != item.size.x || wrappedPixels_ != pixels ||
        wrappedScale_ != scale) {
        wrapped_ = TextLayout::Wrap(text, item.size.x, pixels, scale, bold, *metrics);
        wrappedFrom_ = text;
        wrappedWidth_ = item.size.x;
        wrappedPixels_ = pixels;
        wrappedScale_ = scale;
    }
    item.text = wrapped_;
}

}  // namespace platform
