#include "scene/KestrelScene.h"

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "board/InitImageSquareBG.h"
#include "board/OneSquare.h"
#include "board/PieceManager.h"
#include "board/SquareController.h"
#include "gameplay/CoachController.h"
#include "gameplay/GameController.h"
#include "gameplay/KeyboardTray.h"
#include "gameplay/PanelGameOver.h"
#include "gameplay/PauseController.h"
#include "gameplay/PieceController.h"
#include "gameplay/RecordsPanel.h"
#include "gameplay/ReviewPanel.h"
#include "gameplay/ScoreManager.h"
#include "items/ItemBlock1x1.h"
#include "items/ItemBoom.h"
#include "items/ItemChangeBlock.h"
#include "items/ItemController.h"
#include "items/ItemInit.h"
#include "items/ItemKeys.h"
#include "platform/adnet/AdBanner.h"
#include "platform/media/Painter.h"
#include "platform/media/Pictures.h"
#include "platform/motion/AnimationClip.h"
#include "platform/motion/Animator.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/EffectPool.h"
#include "platform/scene/FillWindow.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/sound/AudioSource.h"
#include "platform/system/Bound.h"
#include "platform/widgets/BackKeyButton.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/FocusRing.h"
#include "platform/widgets/GridLayoutGroup.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RawImage.h"
#include "platform/widgets/Sprite.h"
#include "platform/widgets/Text.h"
#include "promo/AppPromotionController.h"
#include "promo/LoadAppController.h"
#include "promo/PanelPromotion.h"
#include "scene/BoardSizeSwitch.h"
#include "scene/CellLook.h"
#include "scene/CountBadge.h"
#include "scene/FadeAway.h"
#include "scene/LiftedOnTop.h"
#include "scene/PanelPopIn.h"
#include "scene/SaveNotice.h"
#include "scene/SeededDeals.h"
#include "scene/ShellPictures.h"
#include "shell/AutoDestroy.h"
#include "shell/AutoDisableObject.h"
#include "shell/BaseObject.h"
#include "shell/CloudsMove.h"
#include "shell/FpsView.h"
#include "shell/HomeController.h"
#include "shell/NightOrDayImageController.h"
#include "shell/PanelRate.h"
#include "shell/QuitController.h"
#include "shell/ReminderSwitch.h"
#include "shell/SoundSwitchIcon.h"
#include "shell/StarManager.h"
#include "shell_base/BoundSize.h"
#include "shell_base/FixedObject.h"
#include "shell_base/SettingScreen.h"
#include "shell_base/SoundController.h"

namespace plinkora {

using platform::Color;
using platform::GameObject;
using platform::Sprite;
using platform::Vec2;
using platform::Vec3;

namespace {

// ---- Scene values, as a designer would set them on the objects ----

// Palette of the day scene.
constexpr Color kInk = Color::Rgba8(92, 64, 44);
// Dark enough for 4.5:1 on the cream panels and the day background.
constexpr Color kInkSoft = Color::Rgba8(124, 92, 66);
// Around white labels on the coloured buttons and the title's face, which alone would not
// stand out 4.5:1 from what is behind them.
constexpr Color kOutline = Color::Rgba8(48, 32, 22);
constexpr float kOutlineWidth = 3.0f;
constexpr Color kFrameTint = Color::Rgba8(222, 198, 168);
constexpr Color kTrayTint = Color::Rgba8(240, 225, 201);
constexpr Color kDim = Color::Rgba8(46, 30, 18, 150);
// The floating score and praise, faded in and out over the board: deep by day, light by
// night, 4.5:1 on the empty board of either theme.
constexpr Color kScoreEat = Color::Rgba8(178, 64, 8, 0);
constexpr Color kNightScoreEat = Color::Rgba8(255, 170, 90, 0);
constexpr Color kPraise = Color::Rgba8(170, 30, 90, 0);
constexpr Color kNightPraise = Color::Rgba8(255, 150, 200, 0);
constexpr Color kLabel = Color::White();

// Layout of the portrait canvas (origin at its centre, y up).
constexpr float kBoardY = KestrelScene::kBoardY;
constexpr float kFrameMarginCells = 0.5f;
constexpr float kTrayY = KestrelScene::kTrayY;
constexpr Vec2 kTraySlotSize{300.0f, 300.0f};
// A tray piece's rect is the hit area a drag starts on (half of it while the piece rests at
// tray scale).
constexpr float kPieceWidth = KestrelScene::kPieceWidth;
constexpr float kCellGap = 2.0f;

struct TextSpec {
    const char* name;
    const char* text;
    Vec3 position;
    Vec2 size;
    float fontSize;
    bool bold;
    Color color;
    platform::TextAlign align = platform::TextAlign::Center;
};

// A control: its object (named after the operation it calls), its look and its label.
struct ButtonSpec {
    const char* name;
    Vec3 position;
    Vec2 size;
    const char* face;
    const char* icon;
    const char* label;
};

constexpr TextSpec kBestLabel{"BestLabel", "Best", {-250, 878, 0}, {300, 40},
                              30,          true,   kInkSoft,       platform::TextAlign::Left};
constexpr TextSpec kBestTx{"BestTx", "0",  {-250, 830, 0}, {300, 64},
                           54,       true, kInk,           platform::TextAlign::Left};
constexpr TextSpec kScoreTx{"ScoreTx", "0", {0, 680, 0}, {800, 170}, 150, true, kInk};
constexpr TextSpec kScoreEatText{"tx_ScoreEat", "", {0, 0, 0}, {520, 140}, 112, true, kScoreEat};
constexpr TextSpec kPraiseText{"tx_Praise", "", {0, 0, 0}, {760, 120}, 96, true, kPraise};
// Where a bomb let go over nothing to clear, in the floating score's colours.
constexpr TextSpec kBombNotice{"BombNotice", "", {0, 0, 0}, {640, 80}, 52, true, kScoreEat};

// Room for a second line when the reason is long; one line sits where it always did.
constexpr TextSpec kSaveNotice{"SaveNotice", "", {0, -900, 0}, {1000, 100}, 34, true, kInk};

constexpr ButtonSpec kPauseButton{"OnbuttonPause", {444, 852, 0}, {124, 124},
                                  "button_round",  "icon_pause",  nullptr};

// The item row under the tray, in item order: change pieces, bomb, one cell. Each button
// is named after its item.
// Clear of the tray plates above and of the advert banner along the canvas bottom.
constexpr float kItemRowY = -770.0f;
constexpr ButtonSpec kItemButtons[] = {
    {"ItemChangeBlock",
     {-300, kItemRowY, 0},
     {150, 150},
     "button_round_blue",
     "icon_change_pieces",
     nullptr},
    {"ItemBoom", {0, kItemRowY, 0}, {150, 150}, "button_round", "icon_bomb", nullptr},
    {"ItemBlock1x1",
     {300, kItemRowY, 0},
     {150, 150},
     "button_round_blue",
     "icon_one_cell",
     nullptr},
};
constexpr TextSpec kItemCount{"txNumber", "", {50, 50, 0}, {60, 60}, 40, true, kLabel};
constexpr Color kItemUsed = Color::Rgba8(70, 60, 52, 170);

// Pause panel, inside its box.
constexpr TextSpec kPauseTitle{"PauseTitle", "Paused", {0, 330, 0}, {600, 110}, 84, true, kInk};
constexpr ButtonSpec kPauseButtons[] = {
    {"OnButtonContinue", {0, 150, 0}, {520, 160}, "button_wide", "icon_play", "Continue"},
    {"OnButtonReplay", {0, -40, 0}, {520, 160}, "button_wide_blue", "icon_replay", "Replay"},
    {"OnButtonHome", {-110, -250, 0}, {160, 160}, "button_round_blue", "icon_home", nullptr},
    {"OnButtonSound", {110, -250, 0}, {160, 160}, "button_round", "icon_sound_on", nullptr},
};

// Game-over panel, inside its box.
constexpr TextSpec kGameOverTitle{
    "GameOverTitle", "Game Over", {0, 400, 0}, {640, 100}, 80, true, kInk};
// The score, large, counting up; under it the crown and the best the game had to beat.
// Deep orange on the day panel, light orange on the night one: 4.5:1 on either.
constexpr Color kFinalScore = Color::Rgba8(178, 64, 8);
constexpr Color kNightFinalScore = Color::Rgba8(255, 170, 90);
constexpr TextSpec kTextScore{"textScore", "0", {0, 276, 0}, {640, 130}, 110, true, kFinalScore};
constexpr TextSpec kTextHScore{"textHScore", "Best 0", {110, 160, 0}, {360, 60},
                               42,           false,    kInkSoft,      platform::TextAlign::Left};
constexpr Vec3 kGameOverCrownAt{-110, 162, 0};
// Three rows: replay, continue, home and review side by side. Without the continue its row
// closes up, the rest staying centred.
constexpr float kContinueRowPitch = 184.0f;
constexpr ButtonSpec kGameOverButtons[] = {
    {"OnClickButtonReplayGameOver",
     {0, -26, 0},
     {520, 160},
     "button_wide",
     "icon_replay",
     "Replay"},
    {"Continue", {0, -210, 0}, {520, 160}, "button_wide_blue", "icon_continue", "Continue"},
    {"GoHome", {-95, -394, 0}, {130, 130}, "button_round_blue", "icon_home", nullptr},
};

// Home overlay.
constexpr TextSpec kHomeTitle{"Title", "Plinkora", {0, 160, 0}, {1000, 190}, 160, true, kInk};
constexpr TextSpec kHomeSubtitle{
    "Subtitle", "Fit the pieces. Clear the lines.", {0, 40, 0}, {1000, 70}, 46, false, kInkSoft};
constexpr ButtonSpec kPlayButton{"btPlay",      {0, -300, 0}, {500, 180},
                                 "button_wide", "icon_play",  "Play"};
// The logo over the title: a few raised cells (column, row, picture) in a loose L and T.
struct LogoCell {
    int column;
    int row;
    int picture;
};
constexpr LogoCell kLogo[] = {
    {-2, 0, 0}, {-2, 1, 0}, {-1, 1, 0}, {0, 0, 5}, {0, 1, 5},  {1, 1, 5},  {0, 2, 5},
    {2, 0, 3},  {2, 1, 3},  {2, 2, 2},  {1, 2, 2}, {-1, 2, 1}, {-2, 2, 1},
};
constexpr float kLogoPitch = 92.0f;
constexpr Vec3 kLogoTopLeft{0, 620, 0};

// ---- Building blocks ----

GameObject* Child(const char* name, GameObject* parent, Vec3 position, Vec2 size) {
    GameObject* object = GameObject::Create(name, parent);
    object->localPosition = position;
    object->size = size;
    return object;
}

platform::Image* Picture(const char* name, GameObject* parent, Vec3 position, Vec2 size,
                         Sprite sprite, Color tint = Color::White()) {
    auto* image = Child(name, parent, position, size)->AddComponent<platform::Image>(sprite, tint);
    image->raycastTarget = false;
    return image;
}

platform::Text* Label(const TextSpec& spec, GameObject* parent) {
    auto* text = Child(spec.name, parent, spec.position, spec.size)
                     ->AddComponent<platform::Text>(spec.text, spec.fontSize);
    text->bold = spec.bold;
    text->color = spec.color;
    text->alignment = spec.align;
    return text;
}

// Eight dark copies of a static text just behind it, a few units out each way: an outline.
void Outline(platform::Text& text, float width) {
    GameObject& object = text.gameObject();
    GameObject* parent = object.parent();
    if (!parent) return;
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            if (dx == 0 && dy == 0) continue;
            const Vec3 at{object.localPosition.x + dx * width, object.localPosition.y + dy * width,
                          0};
            const TextSpec spec{"Outline",     text.text.c_str(), at,       object.size,
                                text.fontSize, text.bold,         kOutline, text.alignment};
            GameObject& copy = Label(spec, parent)->gameObject();
            copy.SetSiblingIndex(object.GetSiblingIndex());
        }
    }
}

// A full-screen shade that also takes every touch meant for what lies below.
void Shade(GameObject* parent, const platform::PictureBook& book) {
    GameObject* shade = Child("Shade", parent, {}, platform::kCanvasSize);
    shade->AddComponent<platform::Image>(book.Find("white"), kDim);
    shade->AddComponent<platform::FillWindow>();
}

// A cream dialog box with its soft shadow; returns the box to put the content in.
GameObject* DialogBox(const char* name, GameObject* parent, Vec2 size,
                      const platform::PictureBook& book) {
    GameObject* box = Child(name, parent, {0, 20, 0}, size);
    box->AddComponent<PanelPopIn>();
    // The shadow picture is the panel plus 32 px a side at the panel picture's 480 px width.
    const float pad = 32.0f * size.x / 480.0f;
    Picture("Shadow", box, {0, -14, 0}, {size.x + 2 * pad, size.y + 2 * pad},
            book.Find("panel_shadow"));
    Picture("Panel", box, {}, size, book.Find("panel"));
    return box;
}

struct BuiltButton {
    platform::Button* button;
    platform::Image* icon;
};

BuiltButton MakeButton(const ButtonSpec& spec, GameObject* parent,
                       const platform::PictureBook& book) {
    GameObject* object = Child(spec.name, parent, spec.position, spec.size);
    object->AddComponent<platform::Image>(book.Find(spec.face));
    auto* button = object->AddComponent<platform::Button>();
    const float iconSize = std::min(spec.size.y * 0.56f, 96.0f);
    const float iconX = spec.label ? -spec.size.x * 0.5f + spec.size.y * 0.55f : 0.0f;
    platform::Image* icon = spec.icon ? Picture("Icon", object, {iconX, 4, 0}, {iconSize, iconSize},
                                                book.Find(spec.icon))
                                      : nullptr;
    if (spec.label) {
        // The label is centred in the room between the icon (or, without one, the button's
        // left end) and the button's right end.
        const float to = spec.size.x * 0.5f - spec.size.y * 0.2f;
        const float from = spec.icon ? iconX + iconSize * 0.5f : -to;
        const TextSpec text{"Label",
                            spec.label,
                            {(from + to) * 0.5f, 4, 0},
                            {to - from, spec.size.y * 0.6f},
                            spec.size.y * 0.33f,
                            true,
                            kLabel};
        Outline(*Label(text, object), kOutlineWidth);
    }
    return {button, icon};
}

// Every press of a UI button clicks, then does its job.
std::function<void()> Clicked(std::function<void()> action) {
    return [action = std::move(action)] {
        if (SoundController* sound = SoundController::SoundControlerIns.get()) {
            sound->PlayClickSound();
        }
        action();
    };
}

std::vector<Sprite> PiecePictures(const platform::PictureBook& book) {
    std::vector<Sprite> pieces;
    for (int i = 0;; ++i) {
        const Sprite cell = book.Find("cell_" + std::to_string(i));
        if (!cell) break;
        pieces.push_back(cell);
    }
    return pieces;
}

platform::AudioClip ClipNamed(const KestrelScene::Clips& clips, std::string_view name) {
    const auto found = clips.find(name);
    return found == clips.end() ? platform::AudioClip{} : found->second;
}

void AddGrid(GameObject& object) {
    auto* grid = object.AddComponent<platform::GridLayoutGroup>();
    grid->spacing = {kCellGap, kCellGap};
    grid->childAlignment = platform::GridLayoutGroup::Alignment::MiddleCenter;
}

// ---- The parts of the scene, in hierarchy (and so start) order ----

using Parts = KestrelParts;

void BuildScoreArea(GameObject* canvas, Parts& parts, const platform::PictureBook& book) {
    GameObject* holder = Child("ScoreManager", canvas, {}, {});
    parts.score = holder->AddComponent<ScoreManager>();
    Picture("Crown", holder, {-450, 852, 0}, {84, 84}, book.Find("icon_crown"));
    Label(kBestLabel, holder);
    parts.score->BestTx = Label(kBestTx, holder);
    parts.score->ScoreTx = Label(kScoreTx, holder);
}

void BuildController(GameObject* canvas, Parts& parts, const platform::PictureBook& book,
                     GameObject* templates) {
    GameObject* holder = Child("GameController", canvas, {}, {});
    parts.game = holder->AddComponent<GameController>();
    parts.game->fixO = parts.layout;
    parts.game->SpriteOnePiece = PiecePictures(book);
    auto* pool = holder->AddComponent<PieceManager>();
    parts.pool = pool;
    GameObject* cell = Child("OnePieceObj", templates, {}, {});
    cell->AddComponent<platform::Image>()->raycastTarget = false;
    pool->OnePieceObj = cell;
}

void BuildBoard(GameObject* canvas, Parts& parts, int boardSize, const platform::PictureBook& book,
                GameObject* templates) {
    const float side = boardSize * FixedObject::CellSize(platform::kCanvasWidth,
                                                         platform::kCanvasHeight, boardSize);
    GameObject* frame = Child("BoardFrame", canvas, {0, kBoardY, 0}, {side, side});
    frame->AddComponent<platform::Image>(book.Find("board_frame"), kFrameTint)->raycastTarget =
        false;
    frame->AddComponent<BoundSize>()->SizeBound = kFrameMarginCells;

    GameObject* layer = Child("InitImageSquareBG", canvas, {0, kBoardY, 0}, {side, side});
    AddGrid(*layer);
    auto* background = layer->AddComponent<InitImageSquareBG>();
    background->ImSquare = &InitImageSquareBG::CreateTemplate(*templates);
    background->ColorChose = KestrelScene::kPreviewTint;
    parts.background = background;

    GameObject* cells = Child("SquareController", canvas, {0, kBoardY, 0}, {side, side});
    AddGrid(*cells);
    parts.board = cells->AddComponent<SquareController>();
    OneSquare& cell = OneSquare::CreateTemplate(*templates);
    cell.ColorDay = book.Find("cell_empty_day");
    cell.colorNight = book.Find("cell_empty_night");
    cell.colorGameOver = KestrelScene::kGameOverCell;
    cell.spFlash = book.Find("cell_flash");
    cell.spFlashNight = book.Find("cell_flash_night");
    parts.board->SquarePr = &cell;
}

void BuildTray(GameObject* canvas, Parts& parts, const platform::PictureBook& book) {
    // The slots where the controller's formula puts them, so the pieces start there.
    const float x0 = -0.85f * platform::kCanvasWidth * 0.5f + kPieceWidth * 0.25f;
    const std::array<float, 3> slots{x0, 0.0f, -x0};
    for (float x : slots) {
        Picture("TraySlot", canvas, {x, kTrayY, 0}, kTraySlotSize, book.Find("slot_plate"),
                kTrayTint);
    }
    const std::array<const char*, 3> names{"ListPiece0", "ListPiece1", "ListPiece2"};
    for (int i = 0; i < 3; ++i) {
        GameObject* object =
            Child(names[i], canvas, {slots[i], kTrayY, 0}, {kPieceWidth, kPieceWidth});
        object->AddComponent<platform::Image>()->color = Color::Clear();
        auto* piece = object->AddComponent<PieceController>();
        // The whole plate takes the press: the area is the plate's size at the tray's scale
        // of one half.
        GameObject* grab = Child("GrabArea", object, {}, kTraySlotSize * 2.0f);
        grab->AddComponent<platform::Image>()->color = Color::Clear();
        piece->grabArea = grab;
        piece->SpChoseSquare = book.Find("cell_empty_day");
        parts.game->ListPiece.emplace_back(piece);
    }
}

void BuildItems(GameObject* canvas, Parts& parts, const platform::PictureBook& book) {
    GameObject* holder = Child("ItemController", canvas, {}, {});
    parts.items = holder->AddComponent<ItemController>();
    std::array<GameObject*, 3> objects{};
    for (int i = 0; i < 3; ++i) {
        const BuiltButton built = MakeButton(kItemButtons[i], canvas, book);
        GameObject& object = built.button->gameObject();
        objects[i] = &object;
        auto* button = object.AddComponent<ItemInit>();
        button->number = i;
        button->buttonItem = built.button;
        platform::Image* badge = Picture("ImVideo", &object, {52, -48, 0}, {64, 64},
                                         book.Find("icon_video"), Color::Rgba8(238, 104, 28));
        button->ImVideo = badge;
        platform::Image* disc = Picture("CountBadge", &object, kItemCount.position, kItemCount.size,
                                        book.Find("badge"), Color::Rgba8(238, 104, 28));
        button->txNumber = Label(kItemCount, &object);
        disc->gameObject().AddComponent<CountBadge>()->count = button->txNumber;
        // Last, so that a used item's overlay dims the whole button.
        GameObject* used = Child("imageUsed", &object, {}, object.size);
        used->AddComponent<platform::Image>(book.Find("circle"), kItemUsed)->raycastTarget = false;
        button->imageUsed = used;
        parts.items->Item.emplace_back(button);
    }

    auto* change = objects[0]->AddComponent<ItemChangeBlock>();
    objects[0]->GetComponent<platform::Button>()->onClick =
        Clicked([change = change->handle<ItemChangeBlock>()] {
            if (change) change->Item3();
        });
    parts.boom = objects[1]->AddComponent<ItemBoom>();
    parts.boom->dragBomb = objects[1]->FindChild("Icon");
    objects[1]->GetComponent<platform::Button>()->onClick =
        Clicked([boom = parts.boom->handle<ItemBoom>()] {
            if (boom) boom->OnClickBoom();
        });
    auto* single = objects[2]->AddComponent<ItemBlock1x1>();
    objects[2]->GetComponent<platform::Button>()->onClick =
        Clicked([single = single->handle<ItemBlock1x1>()] {
            if (single) single->OnWatchVideo();
        });

    // What a bomb leaves on screen when it goes off, each going by itself.
    platform::Image* icon =
        Picture("iconBomb", canvas, {0, 0, 0}, {220, 220}, book.Find("icon_bomb"), kInk);
    icon->gameObject().AddComponent<FadeAway>();
    icon->gameObject().SetActive(false);
    parts.boom->iconBomb = icon;
    platform::Image* blast = Picture("effect", canvas, {0, kBoardY, 0}, {640, 640},
                                     book.Find("dot_soft"), Color::Rgba8(255, 196, 92));
    blast->gameObject().AddComponent<FadeAway>();
    blast->gameObject().SetActive(false);
    parts.boom->effect = &blast->gameObject();
}

void BuildSound(GameObject* canvas, Parts& parts, const platform::PictureBook& book,
                const KestrelScene::Clips& clips) {
    GameObject* holder = Child("SoundController", canvas, {}, {});
    holder->AddComponent<platform::AudioSource>();
    SoundController* sound = holder->AddComponent<SoundController>();
    sound->ClickSound = ClipNamed(clips, "click");
    sound->GameOverSound = ClipNamed(clips, "game_over");
    sound->ItemSound = ClipNamed(clips, "item");
    sound->BoomSound = ClipNamed(clips, "boom");
    sound->ComboLineSound = ClipNamed(clips, "eat");
    sound->SetBlockSound = ClipNamed(clips, "set_block");
    sound->PutSound = ClipNamed(clips, "put");
    sound->PiecesSound = ClipNamed(clips, "pieces");
    sound->eatSound = ClipNamed(clips, "eat");
    sound->OnSp = book.Find("icon_sound_on");
    sound->OffSp = book.Find("icon_sound_off");
    parts.sound = sound;
}

void BuildPausePanel(GameObject* canvas, Parts& parts, const platform::PictureBook& book) {
    parts.pause = Child("PauseController", canvas, {}, {})->AddComponent<PauseController>();
    GameObject* panel = Child("PausePanel", canvas, {}, platform::kCanvasSize);
    panel->SetActive(false);
    parts.pause->PausePanel = panel;
    Shade(panel, book);
    GameObject* box = DialogBox("PauseBox", panel, {720, 900}, book);
    Label(kPauseTitle, box);

    PauseController* pause = parts.pause;
    SoundController* sound = parts.sound;
    const std::array<std::function<void()>, 4> actions{
        Clicked([pause = pause->handle<PauseController>()] {
            if (pause) pause->OnButtonContinue();
        }),
        Clicked([pause = pause->handle<PauseController>()] {
            if (pause) pause->OnButtonReplay();
        }),
        Clicked([pause = pause->handle<PauseController>()] {
            if (pause) pause->OnButtonHome();
        }),
        // The switch clicks by itself, and only when it turns the sound on.
        [sound = sound->handle<SoundController>()] {
            if (sound) sound->OnButtonSound();
        },
    };
    for (std::size_t i = 0; i < actions.size(); ++i) {
        const BuiltButton built = MakeButton(kPauseButtons[i], box, book);
        built.button->onClick = actions[i];
        if (std::string_view(kPauseButtons[i].name) == "OnButtonSound") {
            sound->BtImSound = built.icon;
        }
    }
}

void BuildGameOverPanel(GameObject* canvas, Parts& parts, const platform::PictureBook& book) {
    GameObject* panel = Child("GameOverPanel", canvas, {}, platform::kCanvasSize);
    panel->SetActive(false);
    parts.gameOver = panel->AddComponent<PanelGameOver>();
    Shade(panel, book);
    GameObject* box = DialogBox("GameOverBox", panel, {720, 1000}, book);
    Label(kGameOverTitle, box);
    parts.gameOver->textScore = Label(kTextScore, box);
    parts.gameOver->textHScore = Label(kTextHScore, box);
    Picture("Crown", box, kGameOverCrownAt, {56, 56}, book.Find("icon_crown"));
    parts.gameOver->continueRowPitch = kContinueRowPitch;
    // The panel is where the score shows while it is open.
    GameObject* scoreArea = &parts.score->gameObject();
    for (const char* name : {"Crown", "BestLabel", "BestTx", "ScoreTx"}) {
        if (GameObject* part = scoreArea->FindChild(name))
            parts.gameOver->hiddenWhileOpen.emplace_back(part);
    }

    GameObject* buttons = Child("buttons", box, {}, {});
    parts.gameOver->buttons = buttons;
    auto panelHandle = parts.gameOver->handle<PanelGameOver>();
    const std::array<std::function<void()>, 3> actions{
        Clicked([] {
            if (GameController* game = GameController::GameControllerIns.get()) {
                game->OnClickButtonReplayGameOver();
            }
        }),
        Clicked([panelHandle] {
            if (panelHandle) panelHandle->OnButtonContinue();
        }),
        Clicked([panelHandle] {
            if (panelHandle) panelHandle->GoHome();
        }),
    };
    for (std::size_t i = 0; i < actions.size(); ++i) {
        const BuiltButton built = MakeButton(kGameOverButtons[i], buttons, book);
        built.button->onClick = actions[i];
        if (std::string_view(kGameOverButtons[i].name) == "Continue") {
            parts.gameOver->buttonContinue = &built.button->gameObject();
        }
    }
}

void BuildHomePanel(GameObject* canvas, Parts& parts, const platform::PictureBook& book) {
    GameObject* panel = Child("HomePanel", canvas, {}, platform::kCanvasSize);
    panel->AddComponent<platform::AudioSource>();
    parts.home = panel->AddComponent<HomeController>();
    // Opaque: the home screen hides the board and tray and takes every touch.
    GameObject* background = Child("HomeBackground", panel, {}, platform::kCanvasSize);
    background->AddComponent<platform::Image>(book.Find("background_day"));
    background->AddComponent<platform::FillWindow>();
    const std::vector<Sprite> pieces = PiecePictures(book);
    for (const LogoCell& cell : kLogo) {
        const Sprite sprite = pieces.empty()
                                  ? Sprite{}
                                  : pieces[static_cast<std::size_t>(cell.picture) % pieces.size()];
        Picture(
            "LogoCell", panel,
            {kLogoTopLeft.x + cell.column * kLogoPitch, kLogoTopLeft.y - cell.row * kLogoPitch, 0},
            {kLogoPitch - 6, kLogoPitch - 6}, sprite);
    }
    Label(kHomeTitle, panel);
    Label(kHomeSubtitle, panel);

    const BuiltButton play = MakeButton(kPlayButton, panel, book);
    parts.home->btPlay = &play.button->gameObject();
    auto home = parts.home->handle<HomeController>();
    play.button->onPointerDown = [home] {
        if (home) home->ClickPlayBt();
    };
    play.button->onPointerUp = Clicked([home] {
        if (home) home->OnUpButtonPlay();
    });
}

// ---- The coach: hints, the marker after a weak drop ----

constexpr ButtonSpec kHintButton{"OnButtonHint", {262, 330, 0}, {120, 120},
                                 "button_round", "icon_hint",   nullptr};

// Over the board and tray, under every panel.
void BuildCoach(GameObject* canvas, Parts& parts, const platform::PictureBook& book) {
    auto* coach = Child("CoachController", canvas, {}, {})->AddComponent<CoachController>();
    coach->ghostSprite = book.Find("hint_cell");
    coach->markerSprite = book.Find("coach_marker");
    parts.coach = coach;
}

// The pause panel's hint: back to the board, where the hint shows.
void BuildHintButton(Parts& parts, const platform::PictureBook& book) {
    GameObject* box = parts.pause->PausePanel->FindChild("PauseBox");
    if (!box) return;
    MakeButton(kHintButton, box, book).button->onClick =
        Clicked([pause = parts.pause->handle<PauseController>(),
                 coach = parts.coach->handle<CoachController>()] {
            if (pause) pause->OnButtonContinue();
            if (coach) coach->OnButtonHint();
        });
}

// ---- The landscape layout: the same scene rearranged for a wide canvas ----

constexpr float kLandscapeMargin = 60.0f;
constexpr float kLandscapeTrayY = -60.0f;
// Dialogs and the home screen keep their portrait design, at three quarters of its size at
// most (see FitPanels).
constexpr float kLandscapePanelScale = 0.75f;

void Place(GameObject* parent, std::string_view name, Vec2 at) {
    if (GameObject* object = parent ? parent->FindChild(name) : nullptr) {
        object->localPosition = {at.x, at.y, 0.0f};
    }
}

// The board on the left filling most of the height, the score at the top of the column
// beside it and the tray under the score; dialogs over the middle.
void ApplyLandscape(Parts& parts, int boardSize) {
    const Vec2 canvas = platform::Canvas::Size();
    const float W = canvas.x;
    const float H = canvas.y;
    const float side =
        static_cast<float>(boardSize) * FixedObject::LandscapeCellSize(W, H, boardSize);
    GameObject* root = parts.canvas;
    root->size = canvas;
    parts.layout->CanvasGame = canvas;
    parts.layout->Landscape = true;

    const float boardX = -W * 0.5f + kLandscapeMargin + side * 0.5f;
    // The frame's top just under the canvas's top edge, so the advert banner along the bottom
    // passes under the board.
    const float cell = side / static_cast<float>(boardSize);
    const float boardY = H * 0.5f - 15.0f - (side * 0.5f + cell * kFrameMarginCells * 0.5f);
    for (const char* name : {"BoardFrame", "InitImageSquareBG", "SquareController"}) {
        if (GameObject* object = root->FindChild(name)) {
            object->localPosition = {boardX, boardY, 0.0f};
            object->size = {side, side};
        }
    }

    const float left = boardX + side * 0.5f + kLandscapeMargin;
    const float right = W * 0.5f - kLandscapeMargin * 0.5f;
    const float cx = (left + right) * 0.5f;
    const float spacing = std::min(340.0f, (right - left) / 3.0f);
    const std::array<float, 3> slots{cx - spacing, cx, cx + spacing};
    parts.game->slotX.assign(slots.begin(), slots.end());
    const float plate = std::min(kTraySlotSize.x, spacing - 12.0f);
    int slot = 0;
    for (int i = 0; i < root->childCount(); ++i) {
        GameObject* child = root->GetChild(i);
        if (child->name != "TraySlot" || slot >= 3) continue;
        child->localPosition = {slots[slot++], kLandscapeTrayY, 0.0f};
        child->size = {plate, plate};
    }
    for (std::size_t i = 0; i < parts.game->ListPiece.size() && i < slots.size(); ++i) {
        if (PieceController* piece = parts.game->ListPiece[i].get()) {
            piece->gameObject().localPosition = {slots[i], kLandscapeTrayY, 0.0f};
            if (piece->grabArea) piece->grabArea->size = Vec2{plate, plate} * 2.0f;
        }
    }

    GameObject* score = &parts.score->gameObject();
    // The best score's labels are left-aligned in 300-unit boxes, the crown before them.
    Place(score, "Crown", {cx - 180, 452});
    Place(score, "BestLabel", {cx + 20, 478});
    Place(score, "BestTx", {cx + 20, 430});
    Place(score, "ScoreTx", {cx, 270});
    // The item row under the tray, as in portrait.
    Place(root, "ItemChangeBlock", {cx - spacing, kLandscapeTrayY - 270.0f});
    Place(root, "ItemBoom", {cx, kLandscapeTrayY - 270.0f});
    Place(root, "ItemBlock1x1", {cx + spacing, kLandscapeTrayY - 270.0f});
    Place(root, "OnbuttonPause", {W * 0.5f - 90.0f, H * 0.5f - 90.0f});
    // Along the top edge, between the best score and the pause button.
    Place(root, "FpsView", {W * 0.5f - 330.0f, H * 0.5f - 34.0f});
    Place(root, "SaveNotice", {0.0f, -H * 0.5f + 50.0f});

    parts.blocker->gameObject().size = canvas;
}

// ---- The shell around the game: theme, home buttons, dialogs, settings, decorations ----

// Night colours of the scene's inks: light on the dark ground.
constexpr Color kNightInk = Color::Rgba8(236, 228, 214);
constexpr Color kNightInkSoft = Color::Rgba8(168, 184, 214);
// The title's face; its shadow (the theme's title colour) sits under it.
constexpr Color kTitleFace = Color::Rgba8(255, 164, 52);
constexpr Vec3 kTitleShadowOffset{0, -10, 0};

constexpr ButtonSpec kHomeButtons[] = {
    {"btRank", {-300, -560, 0}, {150, 150}, "button_round_blue", "icon_trophy", nullptr},
    {"btRate", {-190, -560, 0}, {150, 150}, "button_round", "icon_star", nullptr},
    {"btSetting", {0, -560, 0}, {150, 150}, "button_round_blue", "icon_gear", nullptr},
    {"ONbuttonSetSound", {190, -560, 0}, {150, 150}, "button_round", "icon_sound_on", nullptr},
};

constexpr TextSpec kExitTitle{"ExitTitle", "Leave Plinkora?", {0, 150, 0}, {640, 100}, 70, true,
                              kInk};
constexpr TextSpec kExitNote{"ExitNote", "Your game is saved.", {0, 60, 0}, {640, 64}, 44, false,
                             kInkSoft};
constexpr ButtonSpec kExitButtons[] = {
    {"OnButtonYesQuit", {-150, -120, 0}, {270, 140}, "button_wide_blue", "icon_close", "Quit"},
    {"OnButtonNoQuit", {150, -120, 0}, {270, 140}, "button_wide", "icon_play", "Stay"},
};

constexpr TextSpec kRateTitle{"RateTitle", "Enjoying Plinkora?", {0, 250, 0}, {720, 100}, 66, true,
                              kInk};
constexpr TextSpec kRateNote{"RateNote", PanelRate::kAsk, {0, 160, 0}, {680, 64},
                             42,         false,           kInkSoft};
constexpr float kStarPitch = 128.0f;
constexpr ButtonSpec kRateButtons[] = {
    {"NeverShow", {0, -200, 0}, {480, 130}, "button_wide_blue", "icon_close", "Never ask"},
    {"ClosePanelRate", {300, 330, 0}, {100, 100}, "button_round", "icon_close", nullptr},
};

constexpr TextSpec kSettingTitle{"SettingTitle", "Settings", {0, 420, 0}, {640, 100}, 76,
                                 true,           kInk};
struct SettingRow {
    const char* label;
    const char* button;
    const char* icon;
};
constexpr SettingRow kSettingRows[] = {
    {"Sound", "BtSound2", "icon_sound_on"},
    {"Night theme", "OnButtonNightOrDay", "icon_day"},
    {"Reminders", "OnButtonReminders", "icon_bell_on"},
    {"Frame rate", "OnButtonFps", "icon_fps"},
    // Plain cells, a symbol on each colour, or the symbols on the colour-blind palette.
    {"Cell symbols", "OnButtonCellLook", "cell_4"},
};
constexpr float kSettingRowTop = 290.0f;
constexpr float kSettingRowPitch = 130.0f;
constexpr ButtonSpec kSettingLinks[] = {
    // Words alone: at the smallest window a label with an icon beside it would not fit.
    {"PP", {-262, -370, 0}, {256, 110}, "button_wide_blue", nullptr, "Privacy"},
    {"Rating", {0, -370, 0}, {256, 110}, "button_wide", nullptr, "Rate"},
    {"MoreGame", {262, -370, 0}, {256, 110}, "button_wide_blue", nullptr, "More"},
    {"CloseSetting", {370, 470, 0}, {100, 100}, "button_round", "icon_close", nullptr},
};
constexpr const char* kLinkOpening = "Opening in your browser...";
constexpr const char* kLinkNoBrowser = "No web browser here to open the page.";
constexpr TextSpec kLinkToast{"LinkToast", kLinkOpening, {0, -500, 0}, {700, 120},
                              36,          false,        kInkSoft};

// Twinkles over the home screen and the clouds drifting behind the logo.
constexpr int kStars = 6;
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

// A dialog box without the pop-in, for the dialogs that scale themselves.
GameObject* PlainBox(const char* name, GameObject* parent, Vec2 size,
                     const platform::PictureBook& book) {
    GameObject* box = Child(name, parent, {0, 20, 0}, size);
    const float pad = 32.0f * size.x / 480.0f;
    Picture("Shadow", box, {0, -14, 0}, {size.x + 2 * pad, size.y + 2 * pad},
            book.Find("panel_shadow"));
    Picture("Panel", box, {}, size, book.Find("panel"));
    return box;
}

template <class T>
std::function<void()> Call(T* target, void (T::*method)()) {
    return [handle = target->template handle<T>(), method] {
        if (T* live = handle.get()) (live->*method)();
    };
}

void TitleWithShadow(Parts& parts, GameObject* home) {
    GameObject* title = home->FindChild(kHomeTitle.name);
    if (!title) return;
    GameObject* group = Child("TitleGroup", home, title->localPosition, title->size);
    group->SetSiblingIndex(title->GetSiblingIndex());
    platform::Text* face = title->GetComponent<platform::Text>();
    face->color = kTitleFace;
    TextSpec shadowSpec = kHomeTitle;
    shadowSpec.name = "NameGame";
    shadowSpec.position = kTitleShadowOffset;
    parts.theme->NameGame = Label(shadowSpec, group);
    title->SetParent(group, false);
    title->localPosition = {};
    Outline(*face, 2 * kOutlineWidth);
    auto clip = std::make_shared<platform::AnimationClip>();
    clip->AddScaleKey(0.0f, 0.4f).AddScaleKey(0.45f, 1.08f).AddScaleKey(0.7f, 1.0f);
    auto* animator = group->AddComponent<platform::Animator>();
    animator->AddState("SettingStartAni", clip);
    parts.home->NameAnimator = animator;
}

void BuildHomeButtons(Parts& parts, const platform::PictureBook& book) {
    GameObject* home = &parts.home->gameObject();
    GameObject* row = Child("PnButtonHome", home, {}, {});
    auto* screen = row->AddComponent<SettingScreen>();
    screen->PnButtonHome = row;
    screen->fixedObj = parts.layout;
    std::array<BuiltButton, 4> built{};
    for (std::size_t i = 0; i < built.size(); ++i)
        built[i] = MakeButton(kHomeButtons[i], row, book);
    parts.home->btRank = &built[0].button->gameObject();
    parts.home->btRate = &built[1].button->gameObject();
    parts.home->btSetting = &built[2].button->gameObject();
    // The records panel comes later; its button waits hidden.
    built[0].button->gameObject().SetActive(false);

    built[3].button->onClick = Call(parts.home, &HomeController::ONbuttonSetSound);
    auto* icon = built[3].icon->gameObject().AddComponent<SoundSwitchIcon>();
    icon->onSprite = parts.sound->OnSp;
    icon->offSprite = parts.sound->OffSp;
}

void BuildRatePanel(GameObject* canvas, Parts& parts, const platform::PictureBook& book) {
    GameObject* panel = Child("PanelRate", canvas, {}, platform::kCanvasSize);
    panel->SetActive(false);
    parts.rate = panel->AddComponent<PanelRate>();
    Shade(panel, book);
    GameObject* box = DialogBox("RateBox", panel, {760, 680}, book);
    Label(kRateTitle, box);
    parts.rate->note = Label(kRateNote, box);

    // A sparkle over the touched star, lent by the panel's pool and handed back by itself.
    GameObject* sparkle = Child("Sparkle", box, {}, {150, 150});
    sparkle->SetActive(false);
    sparkle->AddComponent<platform::Image>(book.Find("sparkle"))->raycastTarget = false;
    sparkle->AddComponent<AutoDestroy>()->LiveTime = 0.45f;
    auto* pool = box->AddComponent<platform::EffectPool>();
    pool->prefab = sparkle;

    PanelRate* rate = parts.rate;
    for (int i = 0; i < 5; ++i) {
        const std::string name = "buttonStar" + std::to_string(i);
        GameObject* star = Child(name.c_str(), box, {(i - 2) * kStarPitch, 10, 0}, {116, 116});
        auto* image = star->AddComponent<platform::Image>(book.Find("icon_star"));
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
    parts.home->btRate->GetComponent<platform::Button>()->onClick =
        Clicked([panel = platform::Handle<GameObject>(panel)] {
            if (panel) panel->SetActive(true);
        });
}

void BuildSettingPanel(GameObject* canvas, Parts& parts, const platform::PictureBook& book) {
    GameObject* panel = Child("SettingPanel", canvas, {}, platform::kCanvasSize);
    panel->SetActive(false);
    auto* closer = panel->AddComponent<BaseObject>();
    Shade(panel, book);
    GameObject* box = DialogBox("SettingBox", panel, {880, 1080}, book);
    Label(kSettingTitle, box);

    std::array<platform::Image*, std::size(kSettingRows)> icons{};
    std::array<platform::Button*, std::size(kSettingRows)> buttons{};
    for (std::size_t i = 0; i < std::size(kSettingRows); ++i) {
        const SettingRow& row = kSettingRows[i];
        const float y = kSettingRowTop - static_cast<float>(i) * kSettingRowPitch;
        const TextSpec label{row.label, row.label, {-90, y, 0}, {420, 80},
                             50,        true,      kInk,        platform::TextAlign::Left};
        Label(label, box);
        const ButtonSpec spec{row.button,     {230, y, 0}, {130, 130},
                              "button_round", row.icon,    nullptr};
        const BuiltButton built = MakeButton(spec, box, book);
        icons[i] = built.icon;
        buttons[i] = built.button;
    }
    SoundController* sound = parts.sound;
    sound->BtSound2 = icons[0];
    buttons[0]->onClick = Call(sound, &SoundController::OnButtonSound);

    NightOrDayImageController* theme = parts.theme;
    theme->NightDayList.push_back(
        {&icons[1]->gameObject(), book.Find("icon_night"), book.Find("icon_day")});
    buttons[1]->onClick = Clicked(Call(theme, &NightOrDayImageController::OnButtonNightOrDay));

    auto* reminders = buttons[2]->gameObject().AddComponent<ReminderSwitch>();
    reminders->icon = icons[2];
    reminders->onSprite = book.Find("icon_bell_on");
    reminders->offSprite = book.Find("icon_bell_off");
    buttons[2]->onClick = Clicked(Call(reminders, &ReminderSwitch::OnButtonReminders));

    icons[3]->color = platform::Prefs::GetInt(KestrelScene::kShowFpsKey) == 1
                          ? Color::White()
                          : Color::White().WithAlpha(0.4f);
    buttons[3]->onClick = Clicked([icon = platform::Handle<platform::Image>(icons[3]),
                                   fps = platform::Handle<GameObject>(parts.fps)] {
        const bool on = platform::Prefs::GetInt(KestrelScene::kShowFpsKey) != 1;
        platform::Prefs::SetInt(KestrelScene::kShowFpsKey, on ? 1 : 0);
        if (icon) icon->color = on ? Color::White() : Color::White().WithAlpha(0.4f);
        if (fps) fps->SetActive(on || KestrelScene::showFps);
    });

    icons[4]->sprite = CellLook::Icon(book, CellLook::Apply(book));
    buttons[4]->onClick = Clicked([icon = platform::Handle<platform::Image>(icons[4]), &book] {
        const CellLook::Look look = CellLook::Next(book);
        if (icon) icon->sprite = CellLook::Icon(book, look);
    });

    // Links leave the game for the browser; a short note says so, or that no browser could
    // take the page, for longer.
    platform::Text* note = Label(kLinkToast, box);
    note->wrap = true;
    note->gameObject().SetActive(false);
    auto* noteTimer = note->gameObject().AddComponent<AutoDisableObject>();
    auto noted = [note = platform::Handle<platform::Text>(note),
                  timer = noteTimer->handle<AutoDisableObject>()](std::function<bool()> open) {
        return [note, timer, open = std::move(open)] {
            const bool opened = open();
            if (!note || !timer) return;
            note->text = opened ? kLinkOpening : kLinkNoBrowser;
            timer->TimeDisable = opened ? 1.5f : 3.0f;
            // Again from the start when a note still shows.
            note->gameObject().SetActive(false);
            note->gameObject().SetActive(true);
        };
    };
    auto link = [sound = sound->handle<SoundController>()](bool (SoundController::*open)()) {
        return [sound, open] { return sound && (sound.get()->*open)(); };
    };
    const std::array<std::function<void()>, 4> links{
        noted(link(&SoundController::PP)),
        noted(link(&SoundController::Rating)),
        noted([click = Clicked([] {}), open = link(&SoundController::MoreGame)] {
            click();
            return open();
        }),
        Clicked(Call(closer, &BaseObject::DisableObject)),
    };
    for (std::size_t i = 0; i < links.size(); ++i)
        MakeButton(kSettingLinks[i], box, book).button->onClick = links[i];

    parts.home->btSetting->GetComponent<platform::Button>()->onClick =
        Clicked([panel = platform::Handle<GameObject>(panel)] {
            if (panel) panel->SetActive(true);
        });
}

// The coach's switch, a fifth row of the settings: the links and the note move down a row's
// pitch and the box grows to hold them.
void BuildCoachSetting(Parts& parts, const platform::PictureBook& book) {
    GameObject* panel = parts.canvas->FindChild("SettingPanel");
    GameObject* box = panel ? panel->FindChild("SettingBox") : nullptr;
    if (!box) return;
    for (const char* below : {"PP", "Rating", "MoreGame", "LinkToast"}) {
        if (GameObject* object = box->FindChild(below)) object->localPosition.y -= kSettingRowPitch;
    }
    for (const char* part : {"Panel", "Shadow"}) {
        if (GameObject* object = box->FindChild(part)) {
            object->size.y += 2 * kSettingRowPitch;
            object->localPosition.y -= kSettingRowPitch / 2;
        }
    }
    const float y = kSettingRowTop - static_cast<float>(std::size(kSettingRows)) * kSettingRowPitch;
    const TextSpec label{"Coach", "Coach", {-90, y, 0}, {420, 80},
                         50,      true,    kInk,        platform::TextAlign::Left};
    Label(label, box);
    const ButtonSpec spec{"OnButtonCoach", {230, y, 0}, {130, 130},
                          "button_round",  "icon_hint", nullptr};
    const BuiltButton built = MakeButton(spec, box, book);
    auto look = [icon = platform::Handle<platform::Image>(built.icon)] {
        const bool on = platform::Prefs::GetInt(CoachController::kCoachKey) == 1;
        if (icon) icon->color = on ? Color::White() : Color::White().WithAlpha(0.4f);
    };
    look();
    built.button->onClick = Clicked([look] {
        const bool on = platform::Prefs::GetInt(CoachController::kCoachKey) != 1;
        platform::Prefs::SetInt(CoachController::kCoachKey, on ? 1 : 0);
        look();
    });
}

// The board size, a sixth row of the settings under the coach's: its button names the size
// in play and switches to the other at once. The links and the note move down a row again.
void BuildBoardSizeSetting(Parts& parts, int boardSize, const platform::PictureBook& book) {
    GameObject* panel = parts.canvas->FindChild("SettingPanel");
    GameObject* box = panel ? panel->FindChild("SettingBox") : nullptr;
    if (!box) return;
    for (const char* below : {"PP", "Rating", "MoreGame", "LinkToast"}) {
        if (GameObject* object = box->FindChild(below)) object->localPosition.y -= kSettingRowPitch;
    }
    for (const char* part : {"Panel", "Shadow"}) {
        if (GameObject* object = box->FindChild(part)) {
            object->size.y += kSettingRowPitch;
            object->localPosition.y -= kSettingRowPitch / 2;
        }
    }
    const float y =
        kSettingRowTop - static_cast<float>(std::size(kSettingRows) + 1) * kSettingRowPitch;
    const TextSpec label{"BoardSize", "Board size", {-90, y, 0}, {420, 80},
                         50,          true,         kInk,        platform::TextAlign::Left};
    Label(label, box);
    static const std::string kSizes[] = {"8 \xC3\x97 8", "10 \xC3\x97 10"};
    const std::string& shown = kSizes[boardSize == 8 ? 0 : 1];
    const ButtonSpec spec{"OnButtonBoardSize", {165, y, 0}, {260, 110},
                          "button_wide",       nullptr,     shown.c_str()};
    GameObject* note = box->FindChild("LinkToast");
    MakeButton(spec, box, book).button->onClick =
        Clicked([other = boardSize == 8 ? 10 : 8, note = platform::Handle<GameObject>(note)] {
            BoardSizeSwitch* sizes = platform::Bound<BoardSizeSwitch>();
            if (!sizes) return;
            KestrelScene::reopenSettings = true;
            const std::string problem = sizes->Request(other);
            if (problem.empty()) return;
            KestrelScene::reopenSettings = false;
            if (!note) return;
            if (auto* text = note->GetComponent<platform::Text>()) text->text = problem;
            if (auto* timer = note->GetComponent<AutoDisableObject>()) timer->TimeDisable = 3.0f;
            note->SetActive(false);
            note->SetActive(true);
        });
    // The grown panel back in the middle of its box, which takes its size, so a wide
    // canvas can fit it whole.
    if (GameObject* back = box->FindChild("Panel")) {
        const float middle = back->localPosition.y;
        for (int i = 0; i < box->childCount(); ++i)
            box->GetChild(i)->localPosition.y -= middle;
        box->size.y = back->size.y;
    }
    if (KestrelScene::reopenSettings) {
        KestrelScene::reopenSettings = false;
        panel->SetActive(true);
    }
}

// ---- The records panel behind the home screen's trophy ----

constexpr TextSpec kRecordsTitle{"RecordsTitle", "Records", {0, 600, 0}, {640, 100}, 76,
                                 true,           kInk};
constexpr ButtonSpec kRecordsClose{"CloseRecords", {370, 640, 0}, {100, 100},
                                   "button_round", "icon_close",  nullptr};
struct RecordsRow {
    const char* label;
    const char* value;
};
constexpr RecordsRow kRecordsRows[] = {
    {"Best score", "RecordBest"},   {"Games played", "RecordPlayed"},
    {"Mean score", "RecordMean"},   {"Median score", "RecordMedian"},
    {"Total lines", "RecordLines"}, {"Longest game", "RecordLongest"},
};
constexpr float kRecordsRowTop = 480.0f;
constexpr float kRecordsRowPitch = 68.0f;
constexpr Vec3 kPlotAt{40, -210, 0};
constexpr Vec2 kPlotSize{700, 500};

// The home row with the trophy shown: four buttons at an even pitch.
void ShowRecordsButton(Parts& parts) {
    constexpr std::array<const char*, 4> kRow{"btRank", "btRate", "btSetting", "ONbuttonSetSound"};
    GameObject* row = parts.home->gameObject().FindChild("PnButtonHome");
    if (!row) return;
    for (std::size_t i = 0; i < kRow.size(); ++i) {
        if (GameObject* button = row->FindChild(kRow[i])) {
            button->localPosition.x = -285.0f + 190.0f * static_cast<float>(i);
        }
    }
    parts.home->btRank->SetActive(true);
}

void BuildRecordsPanel(GameObject* canvas, Parts& parts, const platform::PictureBook& book) {
    GameObject* panel = Child("RecordsPanel", canvas, {}, platform::kCanvasSize);
    panel->SetActive(false);
    auto* records = panel->AddComponent<RecordsPanel>();
    Shade(panel, book);
    GameObject* box = DialogBox("RecordsBox", panel, {900, 1420}, book);
    Label(kRecordsTitle, box);
    MakeButton(kRecordsClose, box, book).button->onClick =
        Clicked([panel = platform::Handle<GameObject>(panel)] {
            if (panel) panel->SetActive(false);
        });
    std::array<platform::Text*, std::size(kRecordsRows)> values{};
    for (std::size_t i = 0; i < std::size(kRecordsRows); ++i) {
        const float y = kRecordsRowTop - static_cast<float>(i) * kRecordsRowPitch;
        Label({kRecordsRows[i].label,
               kRecordsRows[i].label,
               {-150, y, 0},
               {500, 60},
               42,
               false,
               kInkSoft,
               platform::TextAlign::Left},
              box);
        values[i] = Label({kRecordsRows[i].value,
                           "0",
                           {200, y, 0},
                           {400, 60},
                           44,
                           true,
                           kInk,
                           platform::TextAlign::Right},
                          box);
    }
    records->bestText = values[0];
    records->playedText = values[1];
    records->meanText = values[2];
    records->medianText = values[3];
    records->linesText = values[4];
    records->longestText = values[5];

    // The plot: axes in the theme's ink, scores as dots, the running best as a line.
    GameObject* plot = Child("RecordsPlot", box, kPlotAt, kPlotSize);
    records->plotArea = plot;
    const float half = kPlotSize.x / 2;
    const float rise = kPlotSize.y / 2;
    struct Axis {
        Vec3 at;
        Vec2 size;
    };
    for (const Axis& axis :
         {Axis{{-half, 0, 0}, {4, kPlotSize.y + 8}}, Axis{{0, -rise, 0}, {kPlotSize.x + 8, 4}},
          Axis{{-half - 10, rise, 0}, {20, 3}}, Axis{{-half - 10, 0, 0}, {20, 3}}}) {
        platform::Image* line =
            Picture("PlotAxis", plot, axis.at, axis.size, book.Find("plot_axis_day"));
        parts.theme->NightDayList.push_back(
            {&line->gameObject(), book.Find("plot_axis_night"), book.Find("plot_axis_day")});
    }
    records->topText = Label({"PlotTop",
                              "10",
                              {-half - 80, rise, 0},
                              {120, 44},
                              32,
                              false,
                              kInkSoft,
                              platform::TextAlign::Right},
                             plot);
    records->middleText = Label({"PlotMiddle",
                                 "5",
                                 {-half - 80, 0, 0},
                                 {120, 44},
                                 32,
                                 false,
                                 kInkSoft,
                                 platform::TextAlign::Right},
                                plot);
    Label({"PlotZero",
           "0",
           {-half - 80, -rise, 0},
           {120, 44},
           32,
           false,
           kInkSoft,
           platform::TextAlign::Right},
          plot);
    records->gamesText =
        Label({"PlotGames", "games", {0, -rise - 44, 0}, {500, 44}, 34, false, kInkSoft}, plot);
    platform::Text* empty = Label(
        {"RecordsEmpty", "No finished game yet", {0, 0, 0}, {600, 60}, 40, false, kInkSoft}, plot);
    records->emptyNote = &empty->gameObject();
    records->dotSprite = book.Find("plot_dot");
    records->lineSprite = book.Find("white");
    // The legend under the plot, each mark with room for its words at the smallest window.
    const float legendY = kPlotAt.y - rise - 110;
    Picture("LegendScore", box, {-300, legendY, 0}, {22, 22}, records->dotSprite,
            records->scoreColor);
    Label({"LegendScoreText",
           "score",
           {-160, legendY, 0},
           {240, 44},
           34,
           false,
           kInkSoft,
           platform::TextAlign::Left},
          box);
    Picture("LegendBest", box, {20, legendY, 0}, {44, 5}, book.Find("white"), records->bestColor);
    Label({"LegendBestText",
           "best so far",
           {245, legendY, 0},
           {370, 44},
           34,
           false,
           kInkSoft,
           platform::TextAlign::Left},
          box);

    ShowRecordsButton(parts);
    parts.home->btRank->GetComponent<platform::Button>()->onClick =
        Clicked([panel = platform::Handle<GameObject>(panel)] {
            if (panel) panel->SetActive(true);
        });
}

// ---- The post-game review, from the game-over panel ----

constexpr ButtonSpec kReviewButton{"OnButtonReview", {95, -394, 0}, {130, 130},
                                   "button_round",   "icon_review", nullptr};
constexpr TextSpec kReviewTitle{"ReviewTitle", "Review", {0, 640, 0}, {640, 100}, 76, true, kInk};
// From the top: the step, the turning point's mark, the legend, the board, then the drop in
// words, four lines tall at the smallest window.
constexpr TextSpec kReviewStep{"ReviewStep", "", {0, 560, 0}, {800, 60}, 44, true, kInk};
constexpr TextSpec kReviewTurning{
    "ReviewTurning", "Turning point", {0, 500, 0}, {640, 56}, 40, true, Color::Rgba8(226, 64, 120)};
constexpr float kReviewLegendY = 430.0f;
constexpr TextSpec kReviewPlayed{
    "ReviewLegendPlayed",     "played", {-145, kReviewLegendY, 0}, {240, 50}, 32, false, kInkSoft,
    platform::TextAlign::Left};
constexpr TextSpec kReviewBest{
    "ReviewLegendBest",       "best spot", {200, kReviewLegendY, 0}, {290, 50}, 32, false, kInkSoft,
    platform::TextAlign::Left};
constexpr Vec3 kReviewBoardAt{0, 20, 0};
constexpr Vec2 kReviewBoardSize{740, 740};
constexpr TextSpec kReviewDetail{"ReviewDetail", "", {0, -485, 0}, {840, 232}, 36, false, kInkSoft};
constexpr ButtonSpec kReviewButtons[] = {
    {"ReviewPrevious", {-200, -675, 0}, {130, 130}, "button_round_blue", "icon_back", nullptr},
    {"ReviewNext", {200, -675, 0}, {130, 130}, "button_round_blue", "icon_next", nullptr},
    {"CloseReview", {370, 680, 0}, {100, 100}, "button_round", "icon_close", nullptr},
};

void BuildReviewPanel(GameObject* canvas, Parts& parts, const platform::PictureBook& book) {
    GameObject* panel = Child("ReviewPanel", canvas, {}, platform::kCanvasSize);
    panel->SetActive(false);
    auto* review = panel->AddComponent<ReviewPanel>();
    Shade(panel, book);
    GameObject* box = DialogBox("ReviewBox", panel, {900, 1520}, book);
    Label(kReviewTitle, box);
    review->stepText = Label(kReviewStep, box);
    review->detailText = Label(kReviewDetail, box);
    review->detailText->wrap = true;
    review->turningText = Label(kReviewTurning, box);
    review->boardArea = Child("ReviewBoard", box, kReviewBoardAt, kReviewBoardSize);
    review->cellSprite = book.Find("review_cell");
    review->bestSprite = book.Find("coach_marker");
    // The legend: the marks as the board draws them, each with its word.
    Picture("LegendPlayed", box, {-300, kReviewLegendY, 0}, {44, 44}, review->cellSprite,
            review->playedTint);
    Label(kReviewPlayed, box);
    Picture("LegendBest", box, {20, kReviewLegendY, 0}, {48, 48}, review->bestSprite,
            review->bestTint);
    Label(kReviewBest, box);
    auto handle = review->handle<ReviewPanel>();
    const std::array<std::function<void()>, 3> actions{
        Clicked([handle] {
            if (handle) handle->Previous();
        }),
        Clicked([handle] {
            if (handle) handle->Next();
        }),
        Clicked([handle] {
            if (handle) handle->Close();
        }),
    };
    std::array<platform::Button*, 3> arrows{};
    for (std::size_t i = 0; i < actions.size(); ++i) {
        arrows[i] = MakeButton(kReviewButtons[i], box, book).button;
        arrows[i]->onClick = actions[i];
    }
    review->previousButton = arrows[0];
    review->nextButton = arrows[1];

    GameObject* buttons = parts.gameOver->buttons.get();
    if (!buttons) return;
    MakeButton(kReviewButton, buttons, book).button->onClick =
        Clicked([panel = platform::Handle<GameObject>(panel)] {
            if (panel) panel->SetActive(true);
        });
}

// ---- Panels on a wide canvas: each fits between the canvas's top and the advert banner ----

// What a panel's layout leaves out: what covers the window by itself (backdrops), what
// drifts past the edges by design (the sky), and the promotion button, placed on its own.
bool OutsidePanelLayout(const GameObject& object) {
    for (const char* name : {"Shade", "HomeBackground", "Sky", "AppPromotion"}) {
        if (object.name == name) return true;
    }
    return false;
}

bool HoldsBackdrop(const GameObject& object) {
    for (int i = 0; i < object.childCount(); ++i) {
        const GameObject& child = *object.GetChild(i);
        if (OutsidePanelLayout(child) || HoldsBackdrop(child)) return true;
    }
    return false;
}

struct Bounds {
    float yMin = 0, yMax = 0, halfWidth = 0;
    bool empty = true;
};

// Bounds, in the panel's own frame, of everything it can show, hidden parts too (they show
// later): every object with a picture or a text.
void PanelBounds(const GameObject& object, Vec2 offset, Vec2 scale, Bounds& bounds) {
    for (int i = 0; i < object.childCount(); ++i) {
        const GameObject& child = *object.GetChild(i);
        if (OutsidePanelLayout(child)) continue;
        const Vec2 at{offset.x + child.localPosition.x * scale.x,
                      offset.y + child.localPosition.y * scale.y};
        const Vec2 s{scale.x * child.localScale.x, scale.y * child.localScale.y};
        if (child.GetComponent<platform::Image>() || child.GetComponent<platform::Text>() ||
            child.GetComponent<platform::RawImage>()) {
            const float hw = std::abs(child.size.x * s.x) / 2;
            const float hh = std::abs(child.size.y * s.y) / 2;
            bounds.yMin = bounds.empty ? at.y - hh : std::min(bounds.yMin, at.y - hh);
            bounds.yMax = bounds.empty ? at.y + hh : std::max(bounds.yMax, at.y + hh);
            bounds.halfWidth = std::max(bounds.halfWidth, std::abs(at.x) + hw);
            bounds.empty = false;
        }
        PanelBounds(child, at, s, bounds);
    }
}

// Moves what the panel shows up or down; backdrops stay centred on the window.
void ShiftContent(GameObject& object, float dy) {
    for (int i = 0; i < object.childCount(); ++i) {
        GameObject& child = *object.GetChild(i);
        if (OutsidePanelLayout(child)) continue;
        if (HoldsBackdrop(child)) {
            ShiftContent(child, dy);
        } else {
            child.localPosition.y += dy;
        }
    }
}

constexpr float kPanelMargin = 20.0f;

// Dialogs and the home screen keep their portrait design, at three quarters of its size or
// smaller: each fits the band between the canvas's top and the advert banner along its
// bottom, centred in it.
void FitPanels(Parts& parts) {
    const Vec2 canvas = platform::Canvas::Size();
    const float bottom = -canvas.y / 2 + platform::AdBanner::kHeight + kPanelMargin;
    const float top = canvas.y / 2 - kPanelMargin;
    for (const char* name : {"PausePanel", "GameOverPanel", "HomePanel", "PanelRate",
                             "SettingPanel", "RecordsPanel", "ReviewPanel", "panelPromotion"}) {
        GameObject* panel = parts.canvas->FindChild(name);
        if (!panel) continue;
        Bounds bounds;
        PanelBounds(*panel, {}, {1, 1}, bounds);
        if (bounds.empty) continue;
        const float height = bounds.yMax - bounds.yMin;
        const float scale = std::min({kLandscapePanelScale, (top - bottom) / height,
                                      (canvas.x - 2 * kPanelMargin) / (2 * bounds.halfWidth)});
        ShiftContent(*panel, (top + bottom) / 2 / scale - (bounds.yMax + bounds.yMin) / 2);
        panel->size = canvas * (1.0f / scale);
        panel->SetLocalScale(scale);
    }
    // The promotion button in the home screen's top-right corner.
    if (GameObject* promotion = parts.home->gameObject().FindChild("AppPromotion")) {
        const float scale = parts.home->gameObject().localScale.x;
        promotion->localPosition = {(canvas.x / 2 - 160) / scale, (top - 120) / scale, 0};
    }
}

void BuildQuitDialog(GameObject* canvas, Parts& parts, const platform::PictureBook& book) {
    GameObject* holder = Child("QuitController", canvas, {}, {});
    parts.quit = holder->AddComponent<QuitController>();
    GameObject* backdrop = Child("ExitPanelColor", holder, {}, platform::kCanvasSize);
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

void BuildDecorations(Parts& parts, const platform::PictureBook& book) {
    GameObject* home = &parts.home->gameObject();
    // Behind everything of the overlay but its background.
    GameObject* sky = Child("Sky", home, {}, platform::kCanvasSize);
    sky->SetSiblingIndex(1);
    for (const CloudSpec& spec : kClouds) {
        platform::Image* cloud = Picture("Cloud", sky, spec.position, spec.size, book.Find("cloud"),
                                         Color::White().WithAlpha(spec.alpha));
        cloud->gameObject().AddComponent<CloudsMove>();
    }
    auto* stars = sky->AddComponent<StarManager>();
    for (int i = 0; i < kStars; ++i) {
        platform::Image* star = Picture("Star", sky, {}, {90, 90}, book.Find("sparkle"));
        star->gameObject().SetLocalScale(0.0f);
        stars->StarList.emplace_back(star->gameObject().AddComponent<StartController>());
    }
}

void BuildFpsView(GameObject* canvas, Parts& parts) {
    const TextSpec spec{"FpsView", "", kFpsAt, kFpsSize, 22, true, Color::Rgba8(40, 200, 90)};
    platform::Text* text = Label(spec, canvas);
    text->gameObject().AddComponent<FpsView>();
    parts.fps = &text->gameObject();
    parts.fps->SetActive(KestrelScene::showFps ||
                         platform::Prefs::GetInt(KestrelScene::kShowFpsKey) == 1);
}

// Every picture and text that changes with the theme: the backgrounds, the board's frame,
// the tray slots, the dialog panels and every text in the scene's inks.
void BindTheme(Parts& parts, const platform::PictureBook& book) {
    NightOrDayImageController* theme = parts.theme;
    theme->dayEdges = platform::Pictures::kDayBottom;
    theme->nightEdges = platform::Pictures::kNightBottom;
    struct Themed {
        const char* object;
        const char* day;
        const char* night;
    };
    constexpr Themed kThemed[] = {
        {"Background", "background_day", "background_night"},
        {"HomeBackground", "background_day", "background_night"},
        {"BoardFrame", "frame_day", "frame_night"},
        {"TraySlot", "slot_day", "slot_night"},
        {"Panel", "panel", "panel_night"},
        {"Shade", "shade_day", "shade_night"},
        {"Cloud", "cloud", "cloud_night"},
    };
    std::vector<platform::Image*> images;
    parts.canvas->GetComponentsInChildren(images, true);
    for (platform::Image* image : images) {
        for (const Themed& themed : kThemed) {
            if (image->gameObject().name != themed.object) continue;
            // The themed pictures carry their own colours; a fade set on the object stays.
            image->color = Color::White().WithAlpha(
                themed.object == std::string_view("Shade") ? 1.0f : image->color.a);
            theme->NightDayList.push_back(
                {&image->gameObject(), book.Find(themed.night), book.Find(themed.day)});
        }
    }
    std::vector<platform::Text*> texts;
    parts.canvas->GetComponentsInChildren(texts, true);
    for (platform::Text* text : texts) {
        // The title's shadow takes the theme's own title colours.
        if (text == theme->NameGame.get()) continue;
        if (text->color == kInk) theme->NightDayTexts.push_back({text, kNightInk, kInk});
        if (text->color == kInkSoft)
            theme->NightDayTexts.push_back({text, kNightInkSoft, kInkSoft});
        if (text->color == kFinalScore)
            theme->NightDayTexts.push_back({text, kNightFinalScore, kFinalScore});
        if (text->color == kScoreEat)
            theme->NightDayTexts.push_back({text, kNightScoreEat, kScoreEat});
        if (text->color == kPraise) theme->NightDayTexts.push_back({text, kNightPraise, kPraise});
    }
}

// Cross-promotion. The home overlay's button shows the icon of a promoted app with its
// name; once play has closed the overlay (and the settings allow it), the panel with its
// large picture opens over the game after a while. Both stay hidden until a picture is up.
constexpr Vec3 kPromotionButtonAt{390, 790, 0};
constexpr Vec2 kPromotionIconSize{150, 150};
constexpr TextSpec kPromotionName{"textName", "", {0, -104, 0}, {260, 50}, 32, true, kInk};
constexpr TextSpec kPromotionPanelName{"textName", "", {0, -410, 0}, {680, 80}, 52, true, kInk};
constexpr Vec2 kPromotionPictureSize{680, 680};
constexpr ButtonSpec kPromotionClose{"Close",        {330, 460, 0}, {110, 110},
                                     "button_round", "icon_close",  nullptr};
constexpr float kPromotionPanelDelay = 10.0f;

void BuildPromotion(GameObject* canvas, Parts& parts, const platform::PictureBook& book) {
    GameObject* holder = Child("AppPromotion", &parts.home->gameObject(), kPromotionButtonAt, {});
    auto* promotion = holder->AddComponent<AppPromotionController>();
    GameObject* face = Child("button", holder, {}, kPromotionIconSize);
    face->SetActive(false);
    promotion->icon = face->AddComponent<platform::Image>();
    face->AddComponent<platform::Button>()->onClick =
        Clicked([view = promotion->handle<AppPromotionController>()] {
            if (view) view->OnClick();
        });
    promotion->button = face;
    promotion->textName = Label(kPromotionName, face);

    GameObject* panel = Child("panelPromotion", canvas, {}, platform::kCanvasSize);
    panel->SetActive(false);
    auto* promotionPanel = panel->AddComponent<PanelPromotion>();
    GameObject* content = Child("button", panel, {}, platform::kCanvasSize);
    content->SetActive(false);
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
    inGame->SetActive(false);
    auto* loader = inGame->AddComponent<LoadAppController>();
    loader->timeToShowAppPromotion = kPromotionPanelDelay;
    loader->app = panel;
    parts.home->AppPromoteIngame = inGame;
}

// Keys go to the last in hierarchy order first: the items and the tray, last of all, see
// them before the focus ring on the canvas itself.
void BuildKeys(GameObject* canvas, Parts& parts) {
    canvas->AddComponent<platform::FocusRing>();
    GameObject* holder = Child("KeyboardPlay", canvas, {}, {});
    holder->AddComponent<KeyboardTray>();
    auto* items = holder->AddComponent<ItemKeys>();
    items->boom = parts.boom;
    items->changeButton = parts.items->Item.empty() ? nullptr : &parts.items->Item[0]->gameObject();
}

// Escape on the top panel or dialog presses its close control: the quit dialog's Stay (while
// it is not already leaving), and the close of every panel that has one.
void BindBackKey(Parts& parts) {
    for (const char* name : {"CloseSetting", "CloseRecords", "ClosePanelRate", "CloseReview",
                             "Close", "OnButtonNoQuit"}) {
        GameObject* button = parts.canvas->FindDeep(name);
        if (!button || !button->GetComponent<platform::Button>()) continue;
        auto* key = button->AddComponent<platform::BackKeyButton>();
        if (std::string_view(name) == "OnButtonNoQuit") {
            key->open = [quit = parts.quit->handle<QuitController>()] {
                return quit && quit->exitGameColor != QuitController::kFadingOut;
            };
        }
    }
    // The dragged piece over the item row and the advert banner.
    for (const auto& piece : parts.game->ListPiece) {
        if (piece) piece->gameObject().AddComponent<LiftedOnTop>();
    }
}

void BuildShell(GameObject* canvas, Parts& parts, int boardSize,
                const platform::PictureBook& book) {
    parts.theme = Child("NightOrDayImageController", canvas, {}, {})
                      ->AddComponent<NightOrDayImageController>();
    TitleWithShadow(parts, &parts.home->gameObject());
    BuildHomeButtons(parts, book);
    BuildDecorations(parts, book);
    BuildRatePanel(canvas, parts, book);
    BuildFpsView(canvas, parts);
    BuildSettingPanel(canvas, parts, book);
    BuildCoachSetting(parts, book);
    BuildBoardSizeSetting(parts, boardSize, book);
    BuildRecordsPanel(canvas, parts, book);
    BuildReviewPanel(canvas, parts, book);
    // Under the quit dialog, which must stay in sight over everything.
    BuildPromotion(canvas, parts, book);
    BuildQuitDialog(canvas, parts, book);
    parts.fps->SetAsLastSibling();
    BindTheme(parts, book);
    BindBackKey(parts);
}

}  // namespace

KestrelParts KestrelScene::Build(platform::Scene& scene, int boardSize,
                                 const platform::PictureBook& book, const Clips& clips,
                                 std::optional<std::uint64_t> dealSeed) {
    // Templates live in the scene being built, so they go with it.
    GameObject* templates = scene.TemplateRoot();
    Parts parts;

    GameObject* canvas = Child("Canvas", nullptr, {}, platform::kCanvasSize);
    parts.canvas = canvas;
    parts.layout = canvas->AddComponent<FixedObject>();
    parts.layout->Block8x8 = boardSize == 8;
    parts.layout->Block10x10 = boardSize == 10;
    parts.layout->CanvasGame = platform::kCanvasSize;
    Picture("Background", canvas, {}, platform::kCanvasSize, book.Find("background_day"))
        ->gameObject()
        .AddComponent<platform::FillWindow>();

    BuildScoreArea(canvas, parts, book);
    BuildController(canvas, parts, book, templates);
    if (dealSeed)
        Child("SeededDeals", canvas, {}, {})->AddComponent<SeededDeals>()->seed = *dealSeed;
    BuildBoard(canvas, parts, boardSize, book, templates);
    BuildTray(canvas, parts, book);
    BuildItems(canvas, parts, book);
    BuildCoach(canvas, parts, book);

    const BuiltButton pause = MakeButton(kPauseButton, canvas, book);
    parts.board->tx_ScoreEat = Label(kScoreEatText, canvas);
    parts.board->tx_Praise = Label(kPraiseText, canvas);
    parts.boom->notice = Label(kBombNotice, canvas);
    parts.boom->notice->raycastTarget = false;
    parts.boom->notice->gameObject().SetActive(false);
    BuildSound(canvas, parts, book, clips);

    GameObject* blocker = Child("pnRaycast", canvas, {}, platform::kCanvasSize);
    parts.blocker = blocker->AddComponent<platform::Image>(book.Find("white"), Color::Clear());
    parts.blocker->raycastTarget = false;
    blocker->AddComponent<platform::FillWindow>();

    BuildPausePanel(canvas, parts, book);
    BuildHintButton(parts, book);
    BuildGameOverPanel(canvas, parts, book);
    BuildHomePanel(canvas, parts, book);
    // Above every panel: it stays in sight for as long as nothing is saved.
    platform::Text* notice = Label(kSaveNotice, canvas);
    notice->wrap = true;
    notice->raycastTarget = false;
    canvas->AddComponent<SaveNotice>()->label = notice;

    pause.button->onClick = Clicked([pauseController = parts.pause->handle<PauseController>()] {
        if (pauseController) pauseController->OnbuttonPause();
    });
    parts.game->GameOverPanel = &parts.gameOver->gameObject();
    parts.game->pnRaycast = parts.blocker;
    parts.game->PausePanel = parts.pause;
    parts.pause->HomePanel = &parts.home->gameObject();
    parts.gameOver->homeController = parts.home;
    BuildShell(canvas, parts, boardSize, book);
    BuildKeys(canvas, parts);
    if (platform::Canvas::Landscape()) {
        ApplyLandscape(parts, boardSize);
        FitPanels(parts);
    }
    return parts;
}

void KestrelScene::AddPictures(platform::PictureBook& book) {
    // A golden three-pointed crown with jewels on its tips, for the best score.
    constexpr int kSize = 96;
    platform::Pixmap crown(kSize, kSize);
    platform::Painter painter(crown);
    const Color gold = Color::Rgba8(250, 192, 46);
    const Color deep = Color::Rgba8(214, 140, 24);
    const std::array<Vec2, 7> outline{Vec2{12, 74}, Vec2{10, 30}, Vec2{32, 50}, Vec2{48, 20},
                                      Vec2{64, 50}, Vec2{86, 30}, Vec2{84, 74}};
    painter.SetEdge(3.0f);
    painter.SetOffset({0, 3});
    painter.FillPolygon(outline, deep.WithAlpha(0.35f));
    painter.SetEdge(1.0f);
    painter.SetOffset({});
    painter.FillPolygon(outline, gold);
    painter.FillRoundedRect({12, 66, 72, 14}, 4, deep);
    painter.FillCircle({10, 28}, 7, gold);
    painter.FillCircle({48, 16}, 8, gold);
    painter.FillCircle({86, 28}, 7, gold);
    painter.FillCircle({48, 44}, 6, Color::Rgba8(232, 72, 84));
    painter.Gloss({10, 16, 76, 40}, 6, 0.35f);
    book.Add("icon_crown", std::move(crown));

    // The hint's ghost cells: a pale cell with a dashed-looking rim; the marker a warm ring.
    platform::Pixmap hint(platform::Pictures::kCellSize, platform::Pictures::kCellSize);
    platform::Painter hintPainter(hint);
    const float cell = static_cast<float>(platform::Pictures::kCellSize);
    hintPainter.FillRoundedRect({4, 4, cell - 8, cell - 8}, 18, Color::White().WithAlpha(0.55f));
    hintPainter.StrokeRoundedRect({6, 6, cell - 12, cell - 12}, 16, 5, Color::Rgba8(64, 150, 230));
    book.Add("hint_cell", std::move(hint));
    platform::Pixmap marker(platform::Pictures::kCellSize, platform::Pictures::kCellSize);
    platform::Painter(marker).StrokeCircle({cell / 2, cell / 2}, cell / 2 - 8, 8, Color::White());
    book.Add("coach_marker", std::move(marker));
    // The records plot: its dots, and its axes in the day and the night ink.
    platform::Pixmap dot(32, 32);
    platform::Painter(dot).FillCircle({16, 16}, 14, Color::White());
    book.Add("plot_dot", std::move(dot));
    platform::Pixmap axisDay(8, 8);
    platform::Painter(axisDay).Clear(kInkSoft);
    book.Add("plot_axis_day", std::move(axisDay));
    platform::Pixmap axisNight(8, 8);
    platform::Painter(axisNight).Clear(kNightInkSoft);
    book.Add("plot_axis_night", std::move(axisNight));
    // The review's cells, tinted by what they show; its icons: a magnifier and two arrows.
    platform::Pixmap reviewCell(64, 64);
    platform::Painter(reviewCell).FillRoundedRect({3, 3, 58, 58}, 10, Color::White());
    book.Add("review_cell", std::move(reviewCell));
    platform::Pixmap glass(kSize, kSize);
    platform::Painter glassPainter(glass);
    glassPainter.StrokeCircle({42, 40}, 20, 8, Color::White());
    glassPainter.StrokeLine({56, 56}, {78, 78}, 10, Color::White());
    book.Add("icon_review", std::move(glass));
    for (const bool next : {false, true}) {
        platform::Pixmap arrow(kSize, kSize);
        const float tip = next ? 70.0f : 26.0f;
        const float back = next ? 34.0f : 62.0f;
        const std::array<Vec2, 3> head{Vec2{tip, 48}, Vec2{back, 22}, Vec2{back, 74}};
        platform::Painter(arrow).FillPolygon(head, Color::White());
        book.Add(next ? "icon_next" : "icon_back", std::move(arrow));
    }
    // A light bulb for the hint button.
    platform::Pixmap bulb(kSize, kSize);
    platform::Painter bulbPainter(bulb);
    bulbPainter.FillCircle({48, 38}, 26, Color::White());
    bulbPainter.FillRoundedRect({34, 58, 28, 14}, 4, Color::White());
    bulbPainter.FillRoundedRect({37, 75, 22, 8}, 3, Color::White());
    bulbPainter.StrokeLine({48, 52}, {48, 36}, 4, Color::Rgba8(250, 192, 46));
    book.Add("icon_hint", std::move(bulb));

    // A cleared line lights up before it sweeps away: warm white by day, moonlight at night.
    for (const auto& [name, glow] : {std::pair{"cell_flash", Color::Rgba8(255, 238, 176)},
                                     std::pair{"cell_flash_night", Color::Rgba8(178, 206, 255)}}) {
        platform::Pixmap flash(platform::Pictures::kCellSize, platform::Pictures::kCellSize);
        platform::Painter(flash).BevelCell(
            {3, 3, platform::Pictures::kCellSize - 6.0f, platform::Pictures::kCellSize - 6.0f}, 20,
            glow);
        book.Add(name, std::move(flash));
    }
    ShellPictures::AddAll(book);
}

void KestrelScene::Register(int boardSize, const platform::PictureBook& book, const Clips& clips,
                            std::optional<std::uint64_t> dealSeed) {
    platform::SceneManager::Register(kName,
                                     [boardSize, &book, clips, dealSeed](platform::Scene& scene) {
                                         Build(scene, boardSize, book, clips, dealSeed);
                                     });
}

}  // namespace plinkora
