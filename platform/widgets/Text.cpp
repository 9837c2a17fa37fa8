/*
 * Chooses the words to draw and puts them into a draw item. Shown picks between the plain text,
 * its catalogue translation and the composer's output; Describe copies that into the item, and Fit
 * then replaces it with wrapped lines when wrapping is on. Composed and wrapped strings are cached
 * in mutable members, so these const methods do write state.
 */
#include "platform/widgets/Text.h"

#include "platform/i18n/Translations.h"
#include "platform/system/Bound.h"
#include "platform/widgets/TextLayout.h"
#include "platform/widgets/TextMetrics.h"

namespace platform {

void Text::Compose(std::function<std::string()> words) {
    text = Translations::InEnglish(words);
    // Composed() compares this copy with text, which is how a later write to text switches the
    // composer off.
    composedFrom_ = text;
    composer_ = std::move(words);
    composedValid_ = false;
}

const std::string& Text::Shown() const {
    if (Composed()) {
        if (Translations::InForce().code == Languages::kEnglish) return text;
        // The composer runs again only when the translations' generation has moved on, so drawing
        // the same words each frame does not rebuild them.
        if (!composedValid_ || composedGeneration_ != Translations::Generation()) {
            composed_ = composer_();
            composedGeneration_ = Translations::Generation();
            composedValid_ = true;
        }
        return composed_;
    }
    if (!translate) return text;
    const std::string* found = Translations::Find(text);
    return found ? *found : text;
}

bool Text::Translated() const {
    if (Composed()) return Translations::InForce().code != Languages::kEnglish;
    return translate && Translations::Find(text) != nullptr;
}

bool Text::Describe(DrawItem& item) const {
    const std::string& words = Shown();
    if (words.empty() || fontSize <= 0.0f) return false;
    item.kind = DrawItem::Kind::Text;
    item.text = words;
    item.fontSize = fontSize;
    item.align = alignment;
    item.bold = bold;
    return true;
}

void Text::Fit(DrawItem& item, float scale) const {
    TextMetrics* metrics = Bound<TextMetrics>();
    // Without metrics the item keeps the unbroken words Describe gave it.
    if (!wrap || !metrics) return;
    const std::string& words = Shown();
    const int pixels = TextLayout::PixelSize(item.fontSize, scale);
    // Compares the words as shown, so a change of language breaks the lines anew.
    if (wrappedFrom_ != words || wrappedWidth_ != item.size.x || wrappedPixels_ != pixels ||
        wrappedScale_ != scale) {
        wrapped_ = TextLayout::Wrap(words, item.size.x, pixels, scale, bold, *metrics);
        wrappedFrom_ = words;
        wrappedWidth_ = item.size.x;
        wrappedPixels_ = pixels;
        wrappedScale_ = scale;
    }
    item.text = wrapped_;
}

}  // namespace platform
