/*
 * Builds a strip along the bottom of the canvas, with a small tag at the left and a line of text
 * beside it. The whole tree is made inactive and kept across scene loads, so whoever calls Build
 * must activate it to show it.
 */
#include "platform/net/AdBanner.h"

#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Text.h"

namespace platform {
namespace {

constexpr Color kStrip = Color::Rgba8(36, 44, 70);
constexpr Color kTag = Color::Rgba8(250, 200, 80);

}  // namespace

AdBanner* AdBanner::Build(const std::string& card) {
    GameObject* root = GameObject::Create("AdBanner");
    root->SetActive(false);
    Object::DontDestroyOnLoad(root);
    // Along the bottom of the canvas this run shows, portrait or landscape.
    const Vec2 canvas = Canvas::Size();
    root->localPosition = {0, -canvas.y / 2 + kHeight / 2, 0};
    root->size = {canvas.x, kHeight};
    root->AddComponent<Image>(Sprite{}, kStrip)->raycastTarget = false;
    GameObject* tag = GameObject::Create("AdTag", root);
    tag->localPosition = {-canvas.x / 2 + 60, 0, 0};
    tag->size = {80, 50};
    tag->AddComponent<Image>(Sprite{}, kTag)->raycastTarget = false;
    GameObject* tagText = GameObject::Create("Label", tag);
    tagText->size = tag->size;
    tagText->AddComponent<Text>("Ad", 30.0f)->color = kStrip;
    auto* banner = root->AddComponent<AdBanner>();
    GameObject* text = GameObject::Create("AdText", root);
    text->localPosition = {60, 0, 0};
    // Leaves 60 units between the tag and the text, and 40 at the right edge of the canvas.
    text->size = {canvas.x - 200, kHeight};
    banner->text_ = text->AddComponent<Text>("", 36.0f);
    banner->text_->alignment = TextAlign::Left;
    // Must follow the assignment of `text_`, as SetCard does nothing while that is null.
    banner->SetCard(card);
    return banner;
}

void AdBanner::SetCard(const std::string& card) {
    if (text_) text_->text = card;
}

}  // namespace platform
