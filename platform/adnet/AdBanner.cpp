#include "platform/adnet/AdBanner.h"

#include <algorithm>

#include "platform/i18n/Translations.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Renderer.h"
#include "platform/scene/Runtime.h"
#include "platform/system/Bound.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/TextLayout.h"
#include "platform/widgets/TextMetrics.h"

namespace platform {
namespace {

constexpr Color kStrip = Color::Rgba8(36, 44, 70);
constexpr Color kTag = Color::Rgba8(250, 200, 80);
constexpr float kTagWords = 30.0f;
// The tag is at least as wide as "Ad" needs, and as wide as a longer word needs.
constexpr float kTagLeast = 80.0f;
constexpr float kTagPadding = 24.0f;
constexpr float kTagHeight = 50.0f;

}  // namespace

AdBanner* AdBanner::Build(const std::string& card) {
    GameObject* root = GameObject::Create("AdBanner");
    root->SetActive(false);
    Object::DontDestroyOnLoad(root);
    root->AddComponent<Image>(Sprite{}, kStrip)->raycastTarget = false;
    auto* banner = root->AddComponent<AdBanner>();
    GameObject* tag = GameObject::Create("AdTag", root);
    tag->size = {kTagLeast, kTagHeight};
    tag->AddComponent<Image>(Sprite{}, kTag)->raycastTarget = false;
    GameObject* tagText = GameObject::Create("Label", tag);
    tagText->size = tag->size;
    banner->tagText_ = tagText->AddComponent<Text>(N_("Ad"), kTagWords);
    banner->tagText_->color = kStrip;
    GameObject* text = GameObject::Create("AdText", root);
    banner->text_ = text->AddComponent<Text>("", 36.0f);
    banner->text_->alignment = TextAlign::Left;
    banner->tag_ = tag;
    banner->SetCard(card);
    banner->Fit();
    return banner;
}

void AdBanner::Fit() {
    // What the window shows, in canvas units: the canvas and the bars beside it.
    const Runtime* runtime = Runtime::CurrentOrNull();
    const Renderer* renderer = runtime ? runtime->renderer() : nullptr;
    const Vec2 window = renderer ? renderer->WindowExtent() : Canvas::Size();
    GameObject& root = gameObject();
    root.localPosition = {0, -window.y / 2 + kHeight / 2, 0};
    root.size = {window.x, kHeight};
    // The text keeps to the canvas's width, so a wide window's bar does not spread it out.
    const float width = std::min(window.x, Canvas::Size().x);
    const float tag = TagWidth();
    if (tag_) {
        tag_->localPosition = {-width / 2 + 20 + tag / 2, 0, 0};
        tag_->size = {tag, kTagHeight};
        if (tagText_) tagText_->gameObject().size = tag_->size;
    }
    // From 60 units after the tag to 40 before the right edge.
    if (text_) {
        text_->gameObject().localPosition = {(40 + tag) / 2, 0, 0};
        text_->gameObject().size = {width - 120 - tag, kHeight};
    }
}

float AdBanner::TagWidth() {
    TextMetrics* metrics = Bound<TextMetrics>();
    const Runtime* runtime = Runtime::CurrentOrNull();
    if (!tagText_ || !metrics || !runtime) return kTagLeast;
    // As the window draws it: at its pixel size, which has a floor in a small window.
    const float scale = runtime->PixelScale();
    const int pixels = TextLayout::PixelSize(kTagWords, scale);
    // Measured again only when the word or its size changes, as with the language.
    const std::string& word = tagText_->Shown();
    if (word != measuredWord_ || pixels != measuredPixels_) {
        measuredWord_ = word;
        measuredPixels_ = pixels;
        const float ink = metrics->Measure(word, pixels, false).x / scale;
        measuredWidth_ = std::max(kTagLeast, ink + kTagPadding);
    }
    return measuredWidth_;
}

void AdBanner::SetCard(const std::string& card) {
    if (text_) text_->text = card;
}

}  // namespace platform
