/*
 * Assembles the object trees around the board and connects them through the pointers in Parts. The
 * builders hang their objects under the canvas or the home overlay, store the controllers that
 * others need, and set the click handlers. Order matters: BuildRatePanel uses the rate button that
 * BuildHomeButtons stores, and BindTheme and BindBackKey search the finished canvas, so an object
 * added after them gets no theme entry and no back key. The click lambdas hold handles and test
 * them, so a click that outlives its target does nothing.
 */
#include "scene/KestrelShell.h"

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gameplay/GameController.h"
#include "gameplay/KeyboardTray.h"
#include "gameplay/PieceController.h"
#include "items/ItemBoom.h"
#include "items/ItemController.h"
#include "items/ItemInit.h"
#include "items/ItemKeys.h"
#include "platform/media/Pictures.h"
#include "platform/motion/AnimationClip.h"
#include "platform/motion/Animator.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/EffectPool.h"
#include "platform/scene/FillWindow.h"
#include "platform/scene/GameObject.h"
#include "platform/widgets/BackKeyButton.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/FocusRing.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RawImage.h"
#include "platform/widgets/Text.h"
#include "promo/AppPromotionController.h"
#include "promo/LoadAppController.h"
#include "promo/PanelPromotion.h"
#include "scene/KestrelValues.h"
#include "scene/LiftedOnTop.h"
#include "shell/AutoDestroy.h"
#include "shell/CloudsMove.h"
#include "shell/FpsView.h"
#include "shell/HomeController.h"
#include "shell/NightOrDayImageController.h"
#include "shell/PanelRate.h"
#include "shell/QuitController.h"
#include "shell/SoundSwitchIcon.h"
#include "shell/StarManager.h"
#include "shell_base/SettingScreen.h"
#include "shell_base/SoundController.h"

namespace plinkora::assembly {

using platform::Color;
using platform::GameObject;
using platform::Vec2;
using platform::Vec3;

namespace {

// The title's face; its shadow (the theme's title colour) sits under it.
constexpr Color kTitleFace = Color::Rgba8(255, 164, 52);
// The y axis points up, so the shadow hangs ten units below the face.
constexpr Vec3 kTitleShadowOffset{0, -10, 0};

// BuildHomeButtons wires these rows by position: 0 rank, 1 rate, 2 settings, 3 sound. Reordering
// them without changing the indices there would give a button another one's job.
constexpr ButtonSpec kHomeButtons[] = {
    {"btRank", {-300, -560, 0}, {150, 150}, "button_round_blue", "icon_trophy", nullptr},
    {"btRate", {-190, -560, 0}, {150, 150}, "button_round", "icon_star", nullptr},
    {"btSetting", {0, -560, 0}, {150, 150}, "button_round_blue", "icon_gear", nullptr},
    {"ONbuttonSetSound", {190, -560, 0}, {150, 150}, "button_round", "icon_sound_high", nullptr},
};

constexpr TextSpec kExitTitle{"ExitTitle", "Leave Plinkora?", {0, 150, 0}, {640, 100}, 70, true,
                              kInk};
constexpr TextSpec kExitNote{"ExitNote", "Your game is saved.", {0, 60, 0}, {640, 64}, 44, false,
                             kInkSoft};
// Read by index in BuildQuitDialog: row 0 quits, row 1 stays. BindBackKey finds the second by its
// name, so a rename has to be made there as well.
constexpr ButtonSpec kExitButtons[] = {
    {"OnButtonYesQuit", {-150, -120, 0}, {270, 140}, "button_wide_blue", "icon_close", "Quit"},
    {"OnButtonNoQuit", {150, -120, 0}, {270, 140}, "button_wide", "icon_play", "Stay"},
};

constexpr TextSpec kRateTitle{"RateTitle", "Enjoying Plinkora?", {0, 250, 0}, {720, 100}, 66, true,
                              kInk};
constexpr TextSpec kRateNote{"RateNote", PanelRate::kAsk, {0, 160, 0}, {680, 64},
                             42,         false,           kInkSoft};
// Stars are 116 wide, so a pitch of 128 leaves 12 units between neighbours.
constexpr float kStarPitch = 128.0f;
// Row 0 is wired to NeverShow and row 1 to Close. The name ClosePanelRate is also in BindBackKey's
// list.
constexpr ButtonSpec kRateButtons[] = {
    {"NeverShow", {0, -200, 0}, {480, 130}, "button_wide_blue", "icon_close", "Never ask"},
    {"ClosePanelRate", {300, 330, 0}, {100, 100}, "button_round", "icon_close", nullptr},
};

// Twinkles over the home screen and the clouds drifting behind the logo.
constexpr int kStars = 6;
// One drifting cloud. Its alpha survives the theme, because BindTheme repaints the picture white
// but keeps the alpha it finds.
struct CloudSpec {
    Vec3 position;
    Vec2 size;
    float alpha;
};
constexpr CloudSpec kClouds[] = {
    {{-260, 780, 0}, {360, 170}, 0.85f},
    {{330, 430, 0}, {300, 140}, 0.7f},
    {{-120, -760, 0}, {420, 190}, 0.6f},
};
// Where the readout sits: along the top edge, between the best score and the pause button,
// where nothing else is drawn (in the top-left corner it covered the crown). Its box holds
// it at the smallest window, where text stays 16 pixels tall.
constexpr Vec3 kFpsAt{0, platform::kCanvasHeight * 0.5f - 34, 0};
constexpr Vec2 kFpsSize{300, 60};

// Cross-promotion. The home overlay's button shows the icon of a promoted app with its
// name; once play has closed the overlay (and the settings allow it), the panel with its
// large picture opens over the game after a while. Both stay hidden until a picture is up.
constexpr Vec3 kPromotionButtonAt{390, 790, 0};
constexpr Vec2 kPromotionIconSize{150, 150};
constexpr TextSpec kPromotionName{"textName", "", {0, -104, 0}, {260, 50}, 32, true, kInk};
constexpr TextSpec kPromotionPanelName{"textName", "", {0, -410, 0}, {680, 80}, 52, true, kInk};
constexpr Vec2 kPromotionPictureSize{680, 680};
// BindBackKey looks this button up by the name Close.
constexpr ButtonSpec kPromotionClose{"Close",        {330, 460, 0}, {110, 110},
                                     "button_round", "icon_close",  nullptr};
constexpr float kPromotionPanelDelay = 10.0f;

}  // namespace

// Puts the title and a shadow copy into one group, so that a single scale animation moves both. If
// the overlay has no title, it returns early and leaves the theme's NameGame and the home's
// NameAnimator unset. Run it before BindTheme: the title starts in kInk, and only the face colour
// set here keeps it from being matched as an ordinary ink text.
void TitleWithShadow(Parts& parts, GameObject* home) {
    GameObject* title = home->FindChild(kHomeTitle.name);
    if (!title) return;
    GameObject* group = Child("TitleGroup", home, title->localPosition, title->size);
    // The group takes over the title's place among its siblings, so the overlay's drawing order
    // stays as it was.
    group->SetSiblingIndex(title->GetSiblingIndex());
    platform::Text* face = title->GetComponent<platform::Text>();
    face->color = kTitleFace;
    // Copying the title's own spec keeps the words, size and box identical, so the two can't drift
    // apart when kHomeTitle is edited.
    TextSpec shadowSpec = kHomeTitle;
    shadowSpec.name = "NameGame";
    shadowSpec.position = kTitleShadowOffset;
    parts.theme->NameGame = Label(shadowSpec, group);
    // The title joins after the shadow has been made, which puts it later in the group and so
    // draws it on top.
    title->SetParent(group, false);
    // The group already stands where the title stood. Keeping the spec's y of 160 here as well
    // would lift the title to 320.
    title->localPosition = {};
    Outline(*face, 2 * kOutlineWidth);
    auto clip = std::make_shared<platform::AnimationClip>();
    // The title pops in: from 0.4 of its size it overshoots to 1.08 at 0.45, then settles at full
    // size at 0.7.
    clip->AddScaleKey(0.0f, 0.4f).AddScaleKey(0.45f, 1.08f).AddScaleKey(0.7f, 1.0f);
    auto* animator = group->AddComponent<platform::Animator>();
    animator->AddState("SettingStartAni", clip);
    parts.home->NameAnimator = animator;
}

// Builds the row and publishes three of its buttons through parts.home. Only the sound button gets
// its click here; the rate button gets its own in BuildRatePanel, which therefore has to run
// later.
void BuildHomeButtons(Parts& parts, const platform::PictureBook& book) {
    GameObject* home = &parts.home->gameObject();
    GameObject* row = Child("PnButtonHome", home, {}, {});
    auto* screen = row->AddComponent<SettingScreen>();
    screen->PnButtonHome = row;
    screen->fixedObj = parts.layout;
    // The loop runs to this array's length, not the table's, so the 4 has to follow the number of
    // rows in kHomeButtons.
    std::array<BuiltButton, 4> built{};
    for (std::size_t i = 0; i < built.size(); ++i)
        built[i] = MakeButton(kHomeButtons[i], row, book);
    parts.home->btRank = &built[0].button->gameObject();
    parts.home->btRate = &built[1].button->gameObject();
    parts.home->btSetting = &built[2].button->gameObject();
    // The records panel comes later; its button waits hidden.
    built[0].button->gameObject().SetActive(false);

    built[3].button->onClick = Call(parts.home, &HomeController::ONbuttonSetSound);
    built[3].icon->gameObject().AddComponent<SoundSwitchIcon>()->sound = parts.sound;
}

// Builds the rating dialog with its five stars and stores its controller in parts.rate. It ends by
// making the home row's rate button open the panel, so parts.home->btRate must already be set.
void BuildRatePanel(GameObject* canvas, Parts& parts, const platform::PictureBook& book) {
    const auto [panel, rate, box] =
        DialogPanel<PanelRate>("PanelRate", canvas, "RateBox", {760, 680}, kRateTitle, book);
    parts.rate = rate;
    rate->note = Label(kRateNote, box);

    // A sparkle over the touched star, lent by the panel's pool and handed back by itself.
    GameObject* sparkle = Child("Sparkle", box, {}, {150, 150});
    // This object is only the pool's prefab, so it stays hidden itself.
    sparkle->SetActive(false);
    // The sparkle lies over a star; as a raycast target it would take the next touch meant for
    // that star.
    sparkle->AddComponent<platform::Image>(book.Find("sparkle"))->raycastTarget = false;
    sparkle->AddComponent<AutoDestroy>()->LiveTime = 0.45f;
    auto* pool = box->AddComponent<platform::EffectPool>();
    pool->prefab = sparkle;

    for (int i = 0; i < 5; ++i) {
        const std::string name = "buttonStar" + std::to_string(i);
        // Centred on the middle star: i from 0 to 4 gives x of -256, -128, 0, 128 and 256.
        GameObject* star = Child(name.c_str(), box, {(i - 2) * kStarPitch, 10, 0}, {116, 116});
        auto* image = star->AddComponent<platform::Image>(book.Find("icon_star"));
        // Filled from left to right, so buttonStar[i] is the star whose click passes i to
        // OnClickRate, 0 for the leftmost.
        rate->buttonStar.emplace_back(image);
        star->AddComponent<platform::Button>()->onClick =
            Clicked([rate = rate->handle<PanelRate>(), pool = pool->handle<platform::EffectPool>(),
                     at = platform::Handle<GameObject>(star), i] {
                if (pool && at) pool->Take(at.get(), at->position());
                if (rate) rate->OnClickRate(i);
            });
    }
    MakeButton(kRateButtons[0], box, book).button->onClick =
        Clicked(Call(rate, &PanelRate::NeverShow));
    MakeButton(kRateButtons[1], box, book).button->onClick = Clicked(Call(rate, &PanelRate::Close));
    parts.home->btRate->GetComponent<platform::Button>()->onClick = Opens(panel);
}

// The controller sits on a holder that stays active, while the backdrop below it is switched off.
// The box is a child of the backdrop, so hiding the backdrop hides the whole dialog.
void BuildQuitDialog(GameObject* canvas, Parts& parts, const platform::PictureBook& book) {
    GameObject* holder = Child("QuitController", canvas, {}, {});
    parts.quit = holder->AddComponent<QuitController>();
    GameObject* backdrop = Child("ExitPanelColor", holder, {}, platform::kCanvasSize);
    // The dialog starts inactive, with a fully clear backdrop and its box at scale zero. Showing
    // it takes all three: activation, a fade and a scale.
    backdrop->SetActive(false);
    parts.quit->ExitPanelColor =
        backdrop->AddComponent<platform::Image>(book.Find("white"), Color::Black().WithAlpha(0.0f));
    // Over the whole window, whatever its shape: nothing behind the dialog takes a touch.
    backdrop->AddComponent<platform::FillWindow>();
    GameObject* box = PlainBox("ExitPanel", backdrop, {720, 560}, book);
    box->SetLocalScale(0.0f);
    parts.quit->ExitPanel = box;
    Label(kExitTitle, box);
    Label(kExitNote, box);
    QuitController* quit = parts.quit;
    MakeButton(kExitButtons[0], box, book).button->onClick =
        Clicked(Call(quit, &QuitController::OnButtonYesQuit));
    MakeButton(kExitButtons[1], box, book).button->onClick =
        Clicked(Call(quit, &QuitController::OnButtonNoQuit));
}

// Adds the clouds and twinkles in one layer under the home overlay. The overlay's background must
// already be its first child, since the layer is placed at index 1, directly after it.
void BuildDecorations(Parts& parts, const platform::PictureBook& book) {
    GameObject* home = &parts.home->gameObject();
    // Behind everything of the overlay but its background.
    GameObject* sky = Child("Sky", home, {}, platform::kCanvasSize);
    sky->SetSiblingIndex(1);
    sky->decoration = true;
    for (const CloudSpec& spec : kClouds) {
        // The object name Cloud is what BindTheme matches to swap in the night picture; the
        // twinkles have no row in its table and keep theirs.
        platform::Image* cloud = Picture("Cloud", sky, spec.position, spec.size, book.Find("cloud"),
                                         Color::White().WithAlpha(spec.alpha));
        cloud->gameObject().AddComponent<CloudsMove>();
    }
    auto* stars = sky->AddComponent<StarManager>();
    for (int i = 0; i < kStars; ++i) {
        platform::Image* star = Picture("Star", sky, {}, {90, 90}, book.Find("sparkle"));
        // The twinkles all start at the layer's centre, and scale zero keeps them unseen there.
        star->gameObject().SetLocalScale(0.0f);
        stars->StarList.emplace_back(star->gameObject().AddComponent<StartController>());
    }
}

// The readout is always built and only its visibility depends on the settings, so parts.fps can be
// switched on later without building anything. Its green is none of the inks BindTheme looks for,
// so it stays the same in both themes.
void BuildFpsView(GameObject* canvas, Parts& parts) {
    const TextSpec spec{"FpsView", "", kFpsAt, kFpsSize, 22, true, Color::Rgba8(40, 200, 90)};
    platform::Text* text = Label(spec, canvas);
    text->gameObject().AddComponent<FpsView>();
    parts.fps = &text->gameObject();
    parts.fps->SetActive(KestrelScene::showFps ||
                         platform::Prefs::GetInt(KestrelScene::kShowFpsKey) == 1);
}

// Fills the theme's lists in two passes over the canvas: pictures are chosen by object name, texts
// by their exact present colour. Run it after the builders and before anything recolours or fades
// a text, or that text won't match.
void BindTheme(Parts& parts, const platform::PictureBook& book) {
    NightOrDayImageController* theme = parts.theme;
    theme->dayEdges = platform::Pictures::kDayBottom;
    theme->nightEdges = platform::Pictures::kNightBottom;
    struct Themed {
        const char* object;
        const char* day;
        const char* night;
    };
    // Several objects may share a row, as the three clouds do; each gets its own entry in the
    // list.
    constexpr Themed kThemed[] = {
        {"Background", "background_day", "background_night"},
        {"HomeBackground", "background_day", "background_night"},
        {"BoardFrame", "frame_day", "frame_night"},
        {"TraySlot", "slot_day", "slot_night"},
        {"Panel", "panel", "panel_night"},
        {"SaveNoticeCard", "panel", "panel_night"},
        {"Shade", "shade_day", "shade_night"},
        {"Cloud", "cloud", "cloud_night"},
    };
    std::vector<platform::Image*> images;
    // The flag takes in inactive objects, which the hidden panels still are at this point.
    parts.canvas->GetComponentsInChildren(images, true);
    for (platform::Image* image : images) {
        for (const Themed& themed : kThemed) {
            // A cloud made at alpha 0.85 keeps 0.85, while a Shade goes to 1. That name is
            // compared through a string_view because comparing two char pointers would compare
            // addresses.
            if (image->gameObject().name != themed.object) continue;
            // The themed pictures carry their own colours; a fade set on the object stays.
            image->color = Color::White().WithAlpha(
                themed.object == std::string_view("Shade") ? 1.0f : image->color.a);
            // The entry takes the night picture first, the reverse of the table's columns; the
            // text entries below also put night before day.
            theme->NightDayList.push_back(
                {&image->gameObject(), book.Find(themed.night), book.Find(themed.day)});
        }
    }
    std::vector<platform::Text*> texts;
    parts.canvas->GetComponentsInChildren(texts, true);
    // The shadow has to be skipped by identity: it was made from kHomeTitle and still has kInk, so
    // the colour test would pick it up.
    for (platform::Text* text : texts) {
        // The title's shadow takes the theme's own title colours.
        if (text == theme->NameGame.get()) continue;
        if (text->color == kInk) theme->NightDayTexts.push_back({text, kNightInk, kInk});
        if (text->color == kInkSoft)
            theme->NightDayTexts.push_back({text, kNightInkSoft, kInkSoft});
        // kFinalScore and kScoreEat share the same red, green and blue and differ only in alpha,
        // opaque against 0. A score text already faded in would be taken for the wrong one.
        if (text->color == kFinalScore)
            theme->NightDayTexts.push_back({text, kNightFinalScore, kFinalScore});
        if (text->color == kScoreEat)
            theme->NightDayTexts.push_back({text, kNightScoreEat, kScoreEat});
        if (text->color == kPraise) theme->NightDayTexts.push_back({text, kNightPraise, kPraise});
    }
}

// Builds the home overlay's promotion button and the larger panel over the game. In both, the
// controller sits one level above what is drawn, so its object can be active while the picture
// stays hidden.
void BuildPromotion(GameObject* canvas, Parts& parts, const platform::PictureBook& book) {
    GameObject* holder = Child("AppPromotion", &parts.home->gameObject(), kPromotionButtonAt, {});
    auto* promotion = holder->AddComponent<AppPromotionController>();
    GameObject* face = Child("button", holder, {}, kPromotionIconSize);
    // Only the face is hidden; the holder with the controller stays active.
    face->SetActive(false);
    promotion->icon = face->AddComponent<platform::Image>();
    face->AddComponent<platform::Button>()->onClick =
        Clicked([view = promotion->handle<AppPromotionController>()] {
            if (view) view->OnClick();
        });
    promotion->button = face;
    promotion->textName = Label(kPromotionName, face);

    GameObject* panel = HiddenPanel("panelPromotion", canvas);
    auto* promotionPanel = panel->AddComponent<PanelPromotion>();
    // A second hidden level inside the panel: activating the panel alone shows nothing until this
    // content is switched on too.
    GameObject* content = HiddenPanel("button", panel);
    Shade(content, book);
    GameObject* box = DialogBox("PromotionBox", content, {760, 1060}, book);
    GameObject* picture = Child("icon", box, {0, 40, 0}, kPromotionPictureSize);
    promotionPanel->icon = picture->AddComponent<platform::RawImage>();
    picture->AddComponent<platform::Button>()->onClick =
        Clicked([view = promotionPanel->handle<PanelPromotion>()] {
            if (view) view->OnClick();
        });
    promotionPanel->textName = Label(kPromotionPanelName, box);
    MakeButton(kPromotionClose, box, book).button->onClick =
        Clicked(Call(promotionPanel, &PanelPromotion::Close));
    promotionPanel->button = content;
    parts.game->panelPromotion = promotionPanel;

    GameObject* inGame = Child("AppPromoteIngame", canvas, {}, {});
    // The loader can't run while its object is inactive; parts.home keeps the pointer to it.
    inGame->SetActive(false);
    auto* loader = inGame->AddComponent<LoadAppController>();
    loader->timeToShowAppPromotion = kPromotionPanelDelay;
    loader->app = panel;
    parts.home->AppPromoteIngame = inGame;
}

// Call this after the other builders that add to the canvas: a child added later would come after
// the key holder and see the keys before it. parts.boom and parts.items must be set by then.
void BuildKeys(GameObject* canvas, Parts& parts) {
    canvas->AddComponent<platform::FocusRing>();
    GameObject* holder = Child("KeyboardPlay", canvas, {}, {});
    holder->AddComponent<KeyboardTray>();
    auto* items = holder->AddComponent<ItemKeys>();
    items->boom = parts.boom;
    // With no items in the scene there is no button to press, and the key handler gets null.
    items->changeButton = parts.items->Item.empty() ? nullptr : &parts.items->Item[0]->gameObject();
}

// Adds back keys to the close buttons by name, and the draw-on-top behaviour to the tray pieces.
// It needs the dialogs, the quit controller and the piece list in place.
void BindBackKey(Parts& parts) {
    for (const char* name : {"CloseSetting", "CloseRecords", "ClosePanelRate", "CloseReview",
                             "Close", "OnButtonNoQuit"}) {
        GameObject* button = parts.canvas->FindDeep(name);
        // A name that isn't on the canvas, or isn't a button, is passed over, so a scene may lack
        // some of these panels.
        if (!button || !button->GetComponent<platform::Button>()) continue;
        auto* key = button->AddComponent<platform::BackKeyButton>();
        if (std::string_view(name) == "OnButtonNoQuit") {
            // Only Stay gets a condition: once the quit fade is running, or the controller is
            // gone, the key no longer counts as a press on it.
            key->open = [quit = parts.quit->handle<QuitController>()] {
                return quit && quit->exitGameColor != QuitController::kFadingOut;
            };
        }
    }
    // The dragged piece over the item row and the advert banner.
    for (const auto& piece : parts.game->ListPiece) {
        // Empty slots in the piece list are skipped.
        if (piece) piece->gameObject().AddComponent<LiftedOnTop>();
    }
}

}  // namespace plinkora::assembly
