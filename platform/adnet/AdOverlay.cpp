#include "platform/adnet/AdOverlay.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/i18n/Translations.h"
#include "platform/routines/Wait.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/FillWindow.h"
#include "platform/scene/GameObject.h"
#include "platform/widgets/BackKeyButton.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"

namespace platform {
namespace {

constexpr Color kShade = Color::Rgba8(20, 24, 38, 235);
constexpr Color kCard = Color::Rgba8(255, 244, 222);
constexpr Color kInk = Color::Rgba8(60, 48, 40);
constexpr Color kCloseFace = Color::Rgba8(230, 92, 70);
constexpr Vec2 kCardSize{900, 1100};
constexpr float kCardLift = 80.0f;
constexpr float kCloseSide = 120.0f;
// From the canvas's edges to the card and to the close control.
constexpr float kMargin = 40.0f;

GameObject* Part(const char* name, GameObject* parent, Vec3 at, Vec2 size) {
    GameObject* object = GameObject::Create(name, parent);
    object->localPosition = at;
    object->size = size;
    return object;
}

Text* Words(const char* name, GameObject* parent, Vec3 at, Vec2 size, std::string text,
            float fontSize, Color color, bool bold = false) {
    auto* words = Part(name, parent, at, size)->AddComponent<Text>(std::move(text), fontSize);
    words->color = color;
    words->bold = bold;
    // Each stays inside the card, on as many lines as it takes.
    words->wrap = true;
    return words;
}

Handle<AdOverlay> current;

}  // namespace

AdOverlay* AdOverlay::Open(Kind kind, const std::string& card, double countdownSeconds,
                           std::function<void()> onEarned, std::function<void()> onClosed) {
    if (AdOverlay* open = current.get()) open->Close();
    GameObject* root = GameObject::Create("AdOverlay");
    root->SetActive(false);
    const Vec2 canvas = Canvas::Size();
    root->size = canvas;
    Object::DontDestroyOnLoad(root);
    root->AddComponent<Image>(Sprite{}, kShade);
    root->AddComponent<FillWindow>();
    // The card at its full size where the canvas has room, smaller on a short (landscape)
    // one; lifted a little, never past the top margin.
    const float scale = std::min(
        {1.0f, (canvas.y - 2 * kMargin) / kCardSize.y, (canvas.x - 2 * kMargin) / kCardSize.x});
    const float top = canvas.y / 2 - kMargin - kCardSize.y * scale / 2;
    GameObject* box = Part("AdCard", root, {0, std::min(kCardLift, top), 0}, kCardSize);
    box->SetLocalScale(scale);
    box->AddComponent<Image>(Sprite{}, kCard)->raycastTarget = false;
    const char* heading = kind == Kind::Rewarded
                              ? N_("Advert \u00B7 watch to the end for your reward")
                              : N_("Advert");
    Words("AdKind", box, {0, 460, 0}, {840, 120}, heading, 36, kInk);
    Words("AdTitle", box, {0, 300, 0}, {840, 120}, "Plinkora", 96, kInk, true)->translate = false;
    Words("AdMessage", box, {0, 40, 0}, {840, 200}, card, 44, kInk);
    auto* overlay = root->AddComponent<AdOverlay>();
    overlay->countdownText_ =
        Words("AdCountdown", box, {0, -300, 0}, {840, 160}, "", 52, kInk, true);
    // In the canvas's top-right corner, which every window shows whatever its shape.
    const float corner = kMargin + kCloseSide / 2;
    GameObject* close = Part("AdClose", root, {canvas.x / 2 - corner, canvas.y / 2 - corner, 0},
                             {kCloseSide, kCloseSide});
    close->AddComponent<Image>(Sprite{}, kCloseFace);
    // A mark, not a word.
    Words("Label", close, {}, {kCloseSide, kCloseSide}, "X", 64, Color::White(), true)->translate =
        false;
    close->AddComponent<Button>()->onClick = [open = overlay->handle<AdOverlay>()] {
        if (open) open->Close();
    };
    close->AddComponent<BackKeyButton>();
    overlay->kind_ = kind;
    overlay->countdown_ = countdownSeconds;
    overlay->onEarned_ = std::move(onEarned);
    overlay->onClosed_ = std::move(onClosed);
    root->SetActive(true);
    current = overlay;
    return overlay;
}

AdOverlay* AdOverlay::Current() {
    return current.get();
}

bool AdOverlay::OnKey(Key key) {
    // The close control took Escape if it could; an advert lets nothing below see it.
    return key == Key::Escape;
}

void AdOverlay::Start() {
    StartRoutine(Countdown());
}

Routine AdOverlay::Countdown() {
    // Real time: a paused or slowed game does not stretch an advert.
    double remaining = countdown_;
    while (remaining > 1e-6) {
        const double whole = std::ceil(remaining - 1e-6);
        const std::string left = std::to_string(static_cast<int>(whole));
        countdownText_->Compose([rewarded = kind_ == Kind::Rewarded, left] {
            // TRANSLATORS: {0} the whole seconds left of the advert.
            return Translations::Fill(rewarded ? Translations::Tr("Reward in {0} s")
                                               : Translations::Tr("Advert ends in {0} s"),
                                      {left});
        });
        // To the next whole second, so the number on screen is always the one due.
        const double step = remaining - (whole - 1.0);
        co_await WaitForSecondsRealtime(static_cast<float>(step));
        remaining -= step;
    }
    if (kind_ == Kind::Rewarded) {
        earned_ = true;
        if (countdownText_) countdownText_->text = N_("Reward earned \u00B7 close the advert");
        if (onEarned_) onEarned_();
    } else {
        Close();
    }
}

void AdOverlay::Close() {
    if (closed_) return;
    closed_ = true;
    auto closed = std::move(onClosed_);
    if (current.get() == this) current = Handle<AdOverlay>();
    Object::Destroy(&gameObject());
    if (closed) closed();
}

}  // namespace platform
