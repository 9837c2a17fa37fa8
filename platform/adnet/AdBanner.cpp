#include "platform/adnet/AdBanner.h"

#include <algorithm>

#include "platform/i18n/Translations.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Renderer.h"
#include "platform/scene/Runtime.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"

namespace platform {
namespace {

constexpr Color kStrip = Color::Rgba8(36, 44, 70);
constexpr Color kTag = Color::Rgba8(250, 200, 80);

}  // namespace

AdBanner* AdBanner::Build(const std::string& card) {
    GameObject* root = GameObject::Create("AdBanner");
    root->SetActive(false);
    Object::DontDestroyOnLoad(root);
    root->AddComponent<Image>(Sprite{}, kStrip)->raycastTarget = false;
    GameObject* tag = GameObject::Create("AdTag", root);
    tag->size = {80, 50};
    tag->AddComponent<Image>(Sprite{}, kTag)->raycastTarget = false;
    GameObject* tagText = GameObject::Create("Label", tag);
    tagText->size = tag->size;
    tagText->AddComponent<Text>(N_("Ad"), 30.0f)->color = kStrip;
    auto* banner = root->AddComponent<AdBanner>();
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
    if (tag_) tag_->localPosition = {-width / 2 + 60, 0, 0};
    if (text_) {
        text_->gameObject().localPosition = {60, 0, 0};
        text_->gameObject().size = {width - 200, kHeight};
    }
}

void AdBanner::SetCard(const std::string& card) {
    if (text_) text_->text = card;
}

}  // namespace platform
