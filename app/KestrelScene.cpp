/*
 * Builds the one scene that holds board, tray, items, pause, game-over and home panels as a single
 * tree under a canvas, from constant tables of positions, texts and pictures. Build runs the part
 * builders in a fixed order. That order is both the start order and the drawing order, later
 * siblings covering earlier ones. KestrelParts is passed along and filled step by step, so a
 * builder may use what earlier ones left there; references that point forward in the order are set
 * at the end of Build. Register stores Build with its arguments in the SceneManager, and
 * AddPictures draws two pictures that Build finds by name.
 */
#include "app/KestrelScene.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "app/CountBadge.h"
#include "app/FadeAway.h"
#include "app/KestrelBoardContext.h"
#include "app/KestrelGameItems.h"
#include "app/PanelPopIn.h"
#include "app/SeededDeals.h"
#include "board/InitImageSquareBG.h"
#include "board/OneSquare.h"
#include "board/PieceManager.h"
#include "board/SquareController.h"
#include "gameplay/GameController.h"
#include "gameplay/PanelGameOver.h"
#include "gameplay/PauseController.h"
#include "gameplay/PieceController.h"
#include "gameplay/ScoreManager.h"
#include "items/ItemBlock1x1.h"
#include "items/ItemBoom.h"
#include "items/ItemChangeBlock.h"
#include "items/ItemController.h"
#include "items/ItemInit.h"
#include "platform/AudioSource.h"
#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/GridLayoutGroup.h"
#include "platform/Image.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "platform/media/Painter.h"
#include "platform/media/Pictures.h"
#include "shell/BoundSize.h"
#include "shell/FixedObject.h"
#include "shell/HomeController.h"
#include "shell/SoundController.h"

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
constexpr Color kInkSoft = Color::Rgba8(156, 122, 94);
constexpr Color kFrameTint = Color::Rgba8(222, 198, 168);
constexpr Color kTrayTint = Color::Rgba8(240, 225, 201);
constexpr Color kDim = Color::Rgba8(46, 30, 18, 150);
// Alpha 0: the score label starts invisible although it is active. kPraiseText uses the same
// trick, so neither shows until its colour is changed.
constexpr Color kScoreEat = Color::Rgba8(238, 104, 28, 0);
constexpr Color kLabel = Color::White();

// Layout of the portrait canvas (origin at its centre, y up).
constexpr float kBoardY = KestrelScene::kBoardY;
constexpr float kFrameMarginCells = 0.5f;
constexpr float kTrayY = KestrelScene::kTrayY;
constexpr Vec2 kTraySlotSize{300.0f, 300.0f};
// A tray piece's rect is the hit area a drag starts on (half of it while the piece rests at
// tray scale).
constexpr float kPieceWidth = KestrelScene::kPieceWidth;
// Shared by both board grids through AddGrid, so the cells of the background layer and those of
// the playing layer keep the same spacing and lie on top of each other.
constexpr float kCellGap = 2.0f;

// A text object as data. The tables fill it by position, so a new field belongs at the end with a
// default, as align has; the position is relative to the parent handed to Label.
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
    // Null for a button with an icon alone: MakeButton then centres the icon and makes no label
    // object.
    const char* label;
};

constexpr TextSpec kBestLabel{"BestLabel", "BEST", {-250, 878, 0}, {300, 40},
                              30,          true,   kInkSoft,       platform::TextAlign::Left};
constexpr TextSpec kBestTx{"BestTx", "0",  {-250, 830, 0}, {300, 64},
                           54,       true, kInk,           platform::TextAlign::Left};
constexpr TextSpec kScoreTx{"ScoreTx", "0", {0, 680, 0}, {800, 170}, 150, true, kInk};
constexpr TextSpec kScoreEatText{"tx_ScoreEat", "", {0, 0, 0}, {520, 140}, 112, true, kScoreEat};
constexpr TextSpec kPraiseText{
    "tx_Praise", "", {0, 0, 0}, {760, 120}, 96, true, Color::Rgba8(226, 64, 120, 0)};

constexpr ButtonSpec kPauseButton{"OnbuttonPause", {444, 852, 0}, {124, 124},
                                  "button_round",  "icon_pause",  nullptr};

// The item row under the tray, in item order: change pieces, bomb, one cell. Each button
// is named after its item.
constexpr float kItemRowY = -820.0f;
// The index is the item's number: BuildItems stores it in ItemInit and attaches the matching item
// component by the same index, so reordering the rows without changing BuildItems would put the
// wrong action behind a picture.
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
// Relative to the button's centre, so up and to the right of it. BuildItems takes position and
// size from here for the disc behind the number too, which keeps the two together.
constexpr TextSpec kItemCount{"txNumber", "", {50, 50, 0}, {60, 60}, 40, true, kLabel};
constexpr Color kItemUsed = Color::Rgba8(70, 60, 52, 170);

// Pause panel, inside its box.
constexpr TextSpec kPauseTitle{"PauseTitle", "Paused", {0, 330, 0}, {600, 110}, 84, true, kInk};
// Paired by index with the actions in BuildPausePanel, so a row added or moved here needs the same
// change there. The names matter as well: OnButtonSound is looked for by name.
constexpr ButtonSpec kPauseButtons[] = {
    {"OnButtonContinue", {0, 150, 0}, {520, 160}, "button_wide", "icon_play", "Continue"},
    {"OnButtonReplay", {0, -40, 0}, {520, 160}, "button_wide_blue", "icon_replay", "Replay"},
    {"OnButtonHome", {-110, -250, 0}, {160, 160}, "button_round_blue", "icon_home", nullptr},
    {"OnButtonSound", {110, -250, 0}, {160, 160}, "button_round", "icon_sound_on", nullptr},
};

// Game-over panel, inside its box.
constexpr TextSpec kGameOverTitle{
    "GameOverTitle", "Game Over", {0, 400, 0}, {640, 100}, 80, true, kInk};
// The final score, large, with the count-up line under it.
constexpr TextSpec kScoreGameOver{
    "ScoreGameOver", "0", {0, 292, 0}, {640, 110}, 100, true, Color::Rgba8(238, 104, 28)};
constexpr TextSpec kTextScore{"textScore", "Score: 0", {0, 196, 0}, {640, 70}, 50, true, kInk};
// Set 36 to the right of the box's centre to leave room for the small crown that
// BuildGameOverPanel puts at its left.
constexpr TextSpec kTextHScore{"textHScore", "H-Score: 0", {36, 126, 0}, {560, 56},
                               42,           false,        kInkSoft};
// Paired by index with the actions in BuildGameOverPanel, whose loop runs over the actions: a
// fourth row here would show no button until it has an action too.
constexpr ButtonSpec kGameOverButtons[] = {
    {"OnClickButtonReplayGameOver",
     {0, -40, 0},
     {520, 160},
     "button_wide",
     "icon_replay",
     "Replay"},
    {"Continue", {0, -220, 0}, {520, 160}, "button_wide_blue", "icon_continue", "Continue"},
    {"GoHome", {0, -390, 0}, {130, 130}, "button_round_blue", "icon_home", nullptr},
};

// Home overlay.
constexpr TextSpec kHomeTitle{"Title", "Plinkora", {0, 160, 0}, {1000, 190}, 160, true, kInk};
constexpr TextSpec kHomeSubtitle{
    "Subtitle", "Fit the pieces. Clear the lines.", {0, 40, 0}, {1000, 70}, 46, false, kInkSoft};
constexpr ButtonSpec kPlayButton{"btPlay",      {0, -300, 0}, {500, 180},
                                 "button_wide", "icon_play",  "Play"};
// The logo over the title: a few raised cells (column, row, picture) in a loose L and T.
struct LogoCell {
    // Columns count from the logo's middle (-2 to 2) and rows count downwards from the top (0 to
    // 2). The picture is an index into the piece pictures, wrapped around when there are fewer of
    // them.
    int column;
    int row;
    int picture;
};
constexpr LogoCell kLogo[] = {
    {-2, 0, 0}, {-2, 1, 0}, {-1, 1, 0}, {0, 0, 5}, {0, 1, 5},  {1, 1, 5},  {0, 2, 5},
    {2, 0, 3},  {2, 1, 3},  {2, 2, 2},  {1, 2, 2}, {-1, 2, 1}, {-2, 2, 1},
};
// Distance between cell centres. The cells are drawn 6 smaller, at 86, which leaves a gap of 6
// between neighbours.
constexpr float kLogoPitch = 92.0f;
// Where the cell of column 0, row 0 is centred, so the middle of the top row. The cell at column
// -2, row 1 lands at x = 0 - 2 * 92 = -184, y = 620 - 92 = 528.
constexpr Vec3 kLogoTopLeft{0, 620, 0};

// ---- Building blocks ----

GameObject* Child(const char* name, GameObject* parent, Vec3 position, Vec2 size) {
    // A null parent makes a root object, as for the canvas. Otherwise the new object becomes the
    // parent's next child, so the order of the calls decides what covers what.
    GameObject* object = GameObject::Create(name, parent);
    object->localPosition = position;
    object->size = size;
    return object;
}

platform::Image* Picture(const char* name, GameObject* parent, Vec3 position, Vec2 size,
                         Sprite sprite, Color tint = Color::White()) {
    auto* image = Child(name, parent, position, size)->AddComponent<platform::Image>(sprite, tint);
    // Decoration lets touches through. Without this an icon would take the press meant for the
    // button under it, and a tray slot could take the one meant for what lies around it.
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

// A full-screen shade that also takes every touch meant for what lies below.
void Shade(GameObject* parent, const platform::PictureBook& book) {
    // Added directly rather than through Picture, which would turn raycastTarget off and let
    // touches reach the board behind the panel.
    Child("Shade", parent, {}, platform::kCanvasSize)
        ->AddComponent<platform::Image>(book.Find("white"), kDim);
}

// A cream dialog box with its soft shadow; returns the box to put the content in.
GameObject* DialogBox(const char* name, GameObject* parent, Vec2 size,
                      const platform::PictureBook& book) {
    // The box is centred 20 above its panel's centre, and its content is placed relative to the
    // box: the pause title at y 330 is at 350 in the panel. Shadow and panel are its first
    // children, so what callers add later is drawn over them.
    GameObject* box = Child(name, parent, {0, 20, 0}, size);
    box->AddComponent<PanelPopIn>();
    // The shadow picture is the panel plus 32 px a side at the panel picture's 480 px width.
    const float pad = 32.0f * size.x / 480.0f;
    // For a box 720 wide the pad is 32 * 720 / 480 = 48, so the 720 x 900 pause box gets a shadow
    // of 816 x 996. It is shifted 14 down to make the box look raised.
    Picture("Shadow", box, {0, -14, 0}, {size.x + 2 * pad, size.y + 2 * pad},
            book.Find("panel_shadow"));
    Picture("Panel", box, {}, size, book.Find("panel"));
    return box;
}

// The icon is handed out beside the button because some callers change it later: the sound switch
// shows its state there.
struct BuiltButton {
    platform::Button* button;
    platform::Image* icon;
};

BuiltButton MakeButton(const ButtonSpec& spec, GameObject* parent,
                       const platform::PictureBook& book) {
    GameObject* object = Child(spec.name, parent, spec.position, spec.size);
    // The face is added directly, so it stays a touch target and gives the button its hit area;
    // the icon, made by Picture, does not get in its way.
    object->AddComponent<platform::Image>(book.Find(spec.face));
    auto* button = object->AddComponent<platform::Button>();
    // The icon takes 56% of the height, up to 96. A 520 x 160 button gets an icon of 89.6 at x =
    // -260 + 88 = -172; one 180 high would get 100.8 and is held at 96.
    const float iconSize = std::min(spec.size.y * 0.56f, 96.0f);
    const float iconX = spec.label ? -spec.size.x * 0.5f + spec.size.y * 0.55f : 0.0f;
    platform::Image* icon =
        Picture("Icon", object, {iconX, 4, 0}, {iconSize, iconSize}, book.Find(spec.icon));
    if (spec.label) {
        // The label is centred in the room between the icon and the button's right end.
        const float from = iconX + iconSize * 0.5f;
        // Leaves a fifth of the height free at the right end. For 520 x 160 the room runs from
        // -127.2 to 228, so the label is centred at 50.4 and is 355.2 wide.
        const float to = spec.size.x * 0.5f - spec.size.y * 0.2f;
        const TextSpec text{"Label",
                            spec.label,
                            {(from + to) * 0.5f, 4, 0},
                            {to - from, spec.size.y * 0.6f},
                            spec.size.y * 0.33f,
                            true,
                            kLabel};
        Label(text, object);
    }
    return {button, icon};
}

// Every press of a UI button clicks, then does its job.
std::function<void()> Clicked(std::function<void()> action) {
    return [action = std::move(action)] {
        // Looked up at each press, not when the button is built: the item buttons are made before
        // BuildSound has run. With no sound controller the press is silent but still does its job.
        if (SoundController* sound = SoundController::SoundControlerIns.get()) {
            sound->PlayClickSound();
        }
        action();
    };
}

// Collects cell_0, cell_1 and so on up to the first name the book lacks. A gap in the numbering
// therefore hides every picture after it, and a book without cell_0 gives an empty list.
std::vector<Sprite> PiecePictures(const platform::PictureBook& book) {
    std::vector<Sprite> pieces;
    for (int i = 0;; ++i) {
        const Sprite cell = book.Find("cell_" + std::to_string(i));
        if (!cell) break;
        pieces.push_back(cell);
    }
    return pieces;
}

// A name missing from the clips gives an empty clip instead of an error, so a scene can be built
// with some sounds, or all of them, left out.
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

// Must run before BuildGameOverPanel, which stores the large final score label in parts.score.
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
    // The layout has to exist by now: Build adds FixedObject to the canvas before it calls the
    // part builders.
    parts.game->fixO = parts.layout;
    parts.game->SpriteOnePiece = PiecePictures(book);
    auto* pool = holder->AddComponent<PieceManager>();
    parts.pool = pool;
    // The pool's pattern for one cell of a piece. It lies under the template root, not the canvas,
    // and takes no touches, so that a drag reaches the piece's own hit area.
    GameObject* cell = Child("OnePieceObj", templates, {}, {});
    cell->AddComponent<platform::Image>()->raycastTarget = false;
    pool->OnePieceObj = cell;
}

void BuildBoard(GameObject* canvas, Parts& parts, int boardSize, const platform::PictureBook& book,
                GameObject* templates) {
    // Frame, background layer and cell layer all get this side and the same centre, which keeps
    // the three aligned whatever the board size.
    const float side = boardSize * FixedObject::CellSize(platform::kCanvasWidth,
                                                         platform::kCanvasHeight, boardSize);
    GameObject* frame = Child("BoardFrame", canvas, {0, kBoardY, 0}, {side, side});
    frame->AddComponent<platform::Image>(book.Find("board_frame"), kFrameTint)->raycastTarget =
        false;
    frame->AddComponent<BoundSize>()->SizeBound = kFrameMarginCells;

    // Made before the cell layer and so drawn beneath it, and after the frame, which it covers.
    GameObject* layer = Child("InitImageSquareBG", canvas, {0, kBoardY, 0}, {side, side});
    AddGrid(*layer);
    auto* background = layer->AddComponent<InitImageSquareBG>();
    background->ImSquare = &InitImageSquareBG::CreateTemplate(*templates);
    background->ColorChose = KestrelScene::kPreviewTint;
    parts.background = background;

    GameObject* cells = Child("SquareController", canvas, {0, kBoardY, 0}, {side, side});
    AddGrid(*cells);
    parts.board = cells->AddComponent<SquareController>();
    // Set up once here, before the controller gets it as its pattern. The pictures and the
    // game-over colour belong to the template, so a change to the look of cells goes here.
    OneSquare& cell = OneSquare::CreateTemplate(*templates);
    cell.ColorDay = book.Find("cell_empty_day");
    cell.colorNight = book.Find("cell_empty_night");
    cell.colorGameOver = KestrelScene::kGameOverCell;
    cell.spFlash = book.Find("cell_flash");
    parts.board->SquarePr = &cell;
}

void BuildTray(GameObject* canvas, Parts& parts, const platform::PictureBook& book) {
    // The slots where the controller's formula puts them, so the pieces start there.
    const float x0 = -0.85f * platform::kCanvasWidth * 0.5f + kPieceWidth * 0.25f;
    // Symmetrical about the centre: the right slot mirrors the left one, and the middle one is at
    // 0.
    const std::array<float, 3> slots{x0, 0.0f, -x0};
    for (float x : slots) {
        // All slots are made before the first piece, so a piece dragged across a neighbouring slot
        // is drawn over it.
        Picture("TraySlot", canvas, {x, kTrayY, 0}, kTraySlotSize, book.Find("board_frame"),
                kTrayTint);
    }
    const std::array<const char*, 3> names{"ListPiece0", "ListPiece1", "ListPiece2"};
    for (int i = 0; i < 3; ++i) {
        GameObject* object =
            Child(names[i], canvas, {slots[i], kTrayY, 0}, {kPieceWidth, kPieceWidth});
        // Invisible but still a touch target: this image is what a drag can take hold of, even
        // between the cells of a piece.
        object->AddComponent<platform::Image>()->color = Color::Clear();
        auto* piece = object->AddComponent<PieceController>();
        piece->SpChoseSquare = book.Find("cell_empty_day");
        // Added from left to right, so the index in ListPiece is the slot's index.
        parts.game->ListPiece.emplace_back(piece);
    }
}

void BuildItems(GameObject* canvas, Parts& parts, const platform::PictureBook& book) {
    GameObject* holder = Child("ItemController", canvas, {}, {});
    parts.items = holder->AddComponent<ItemController>();
    std::array<GameObject*, 3> objects{};
    for (int i = 0; i < 3; ++i) {
        // The buttons are children of the canvas, not of the ItemController's holder, which
        // carries the component alone.
        const BuiltButton built = MakeButton(kItemButtons[i], canvas, book);
        GameObject& object = built.button->gameObject();
        objects[i] = &object;
        auto* button = object.AddComponent<ItemInit>();
        button->number = i;
        button->buttonItem = built.button;
        platform::Image* badge = Picture("ImVideo", &object, {52, -48, 0}, {64, 64},
                                         book.Find("icon_video"), Color::Rgba8(238, 104, 28));
        button->ImVideo = badge;
        // Made before the number so that it lies behind it. CountBadge gets the label, which links
        // the disc to the text it backs.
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

    // The item components go onto the button objects themselves, by the index of kItemButtons. The
    // callbacks hold handles and test them, so a press does nothing once the component is gone.
    auto* change = objects[0]->AddComponent<ItemChangeBlock>();
    objects[0]->GetComponent<platform::Button>()->onClick =
        Clicked([change = change->handle<ItemChangeBlock>()] {
            if (change) change->Item3();
        });
    parts.boom = objects[1]->AddComponent<ItemBoom>();
    // Found by the name MakeButton gives its icon; renaming that child there would leave the bomb
    // with nothing to drag.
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
    // Starts switched off, as does the blast below, so neither shows nor fades while the scene
    // starts. Both are children of the canvas rather than of the button, so they can appear over
    // the board.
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
    // The AudioSource goes on before the controller, so it is already on the object when the
    // controller is added.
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
    // The same clip as ComboLineSound: nine fields are filled from eight clip names.
    sound->eatSound = ClipNamed(clips, "eat");
    sound->OnSp = book.Find("icon_sound_on");
    sound->OffSp = book.Find("icon_sound_off");
    parts.sound = sound;
}

void BuildPausePanel(GameObject* canvas, Parts& parts, const platform::PictureBook& book) {
    // The controller sits on an object of its own, outside the panel, so it stays active while the
    // panel is hidden and can open it.
    parts.pause = Child("PauseController", canvas, {}, {})->AddComponent<PauseController>();
    GameObject* panel = Child("PausePanel", canvas, {}, platform::kCanvasSize);
    panel->SetActive(false);
    parts.pause->PausePanel = panel;
    Shade(panel, book);
    GameObject* box = DialogBox("PauseBox", panel, {720, 900}, book);
    Label(kPauseTitle, box);

    PauseController* pause = parts.pause;
    // Needs BuildSound to have run: the switch's action takes a handle from it, and its icon is
    // stored in it below.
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
        // The sound controller holds both the on and off pictures and gets this icon to show them
        // on. The button is built with the on picture.
        if (std::string_view(kPauseButtons[i].name) == "OnButtonSound") {
            sound->BtImSound = built.icon;
        }
    }
}

void BuildGameOverPanel(GameObject* canvas, Parts& parts, const platform::PictureBook& book) {
    GameObject* panel = Child("GameOverPanel", canvas, {}, platform::kCanvasSize);
    panel->SetActive(false);
    // Unlike the pause controller, this component sits on the panel itself, which starts switched
    // off.
    parts.gameOver = panel->AddComponent<PanelGameOver>();
    Shade(panel, book);
    GameObject* box = DialogBox("GameOverBox", panel, {720, 1000}, book);
    Label(kGameOverTitle, box);
    parts.score->ScoreGameOver = Label(kScoreGameOver, box);
    parts.gameOver->textScore = Label(kTextScore, box);
    parts.gameOver->textHScore = Label(kTextHScore, box);
    Picture("Crown", box, {-160, 130, 0}, {56, 56}, book.Find("icon_crown"));

    // One holder for the three buttons, handed to the panel so that it can treat them as a group,
    // apart from the scores.
    GameObject* buttons = Child("buttons", box, {}, {});
    parts.gameOver->buttons = buttons;
    auto panelHandle = parts.gameOver->handle<PanelGameOver>();
    const std::array<std::function<void()>, 3> actions{
        Clicked([] {
            // Replay goes to the game controller, looked up at the press; the other two buttons go
            // to the panel.
            if (GameController* game = GameController::GameControllerIns.get()) {
                game->OnClickButtonReplayGameOver();
            }
        }),
        Clicked([panelHandle] {
            if (panelHandle) panelHandle->Continue();
        }),
        Clicked([panelHandle] {
            if (panelHandle) panelHandle->GoHome();
        }),
    };
    for (std::size_t i = 0; i < actions.size(); ++i) {
        MakeButton(kGameOverButtons[i], buttons, book).button->onClick = actions[i];
    }
}

void BuildHomePanel(GameObject* canvas, Parts& parts, const platform::PictureBook& book) {
    GameObject* panel = Child("HomePanel", canvas, {}, platform::kCanvasSize);
    panel->AddComponent<platform::AudioSource>();
    parts.home = panel->AddComponent<HomeController>();
    // Opaque: the home screen hides the board and tray and takes every touch.
    Child("HomeBackground", panel, {}, platform::kCanvasSize)
        ->AddComponent<platform::Image>(book.Find("background_day"));
    const std::vector<Sprite> pieces = PiecePictures(book);
    // With no piece pictures the logo cells get an empty sprite, which also avoids a remainder by
    // zero. With five pictures, picture 5 wraps around to 0.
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
    // Press and release are separate steps here, unlike the other buttons' single onClick. The
    // press is silent and the click sounds on release, through Clicked.
    play.button->onPointerDown = [home] {
        if (home) home->ClickPlayBt();
    };
    play.button->onPointerUp = Clicked([home] {
        if (home) home->OnUpButtonPlay();
    });
}

}  // namespace

KestrelParts KestrelScene::Build(platform::Scene& scene, int boardSize,
                                 const platform::PictureBook& book, const Clips& clips,
                                 std::optional<std::uint64_t> dealSeed) {
    // Templates live in the scene being built, so they go with it.
    GameObject* templates = scene.TemplateRoot();
    // Both Bind calls come before the first component is added, so the board and item code is
    // connected to the game before any of it is created.
    Parts parts;
    KestrelBoardContext::Bind();
    KestrelGameItems::Bind();

    GameObject* canvas = Child("Canvas", nullptr, {}, platform::kCanvasSize);
    parts.canvas = canvas;
    parts.layout = canvas->AddComponent<FixedObject>();
    // Sizes other than 8 and 10 leave both flags false, though BuildBoard would still use the
    // number given.
    parts.layout->Block8x8 = boardSize == 8;
    parts.layout->Block10x10 = boardSize == 10;
    parts.layout->CanvasGame = platform::kCanvasSize;
    Picture("Background", canvas, {}, platform::kCanvasSize, book.Find("background_day"));

    BuildScoreArea(canvas, parts, book);
    BuildController(canvas, parts, book, templates);
    // Placed between the controller and the board, and so started in that order. Without a seed
    // the object is not made at all.
    if (dealSeed)
        Child("SeededDeals", canvas, {}, {})->AddComponent<SeededDeals>()->seed = *dealSeed;
    BuildBoard(canvas, parts, boardSize, book, templates);
    BuildTray(canvas, parts, book);
    BuildItems(canvas, parts, book);

    // Built here so that the panels made later cover it, but its action is set further down, once
    // the pause controller exists.
    const BuiltButton pause = MakeButton(kPauseButton, canvas, book);
    parts.board->tx_ScoreEat = Label(kScoreEatText, canvas);
    parts.board->tx_Praise = Label(kPraiseText, canvas);
    BuildSound(canvas, parts, book, clips);

    // Covers board, tray, items and the pause button but lies under the panels. It is clear and
    // lets touches through at first; the game gets it as pnRaycast and can block play by turning
    // raycastTarget on, with the panels still usable.
    GameObject* blocker = Child("pnRaycast", canvas, {}, platform::kCanvasSize);
    parts.blocker = blocker->AddComponent<platform::Image>(book.Find("white"), Color::Clear());
    parts.blocker->raycastTarget = false;

    BuildPausePanel(canvas, parts, book);
    BuildGameOverPanel(canvas, parts, book);
    BuildHomePanel(canvas, parts, book);

    pause.button->onClick = Clicked([pauseController = parts.pause->handle<PauseController>()] {
        if (pauseController) pauseController->OnbuttonPause();
    });
    // These links point from early parts to later ones, so they wait until everything is built.
    // The game's PausePanel takes the PauseController, while the controller's own PausePanel is
    // the panel object.
    parts.game->GameOverPanel = &parts.gameOver->gameObject();
    parts.game->pnRaycast = parts.blocker;
    parts.game->PausePanel = parts.pause;
    parts.pause->HomePanel = &parts.home->gameObject();
    parts.gameOver->homeController = parts.home;
    return parts;
}

// Has to run on the book before a scene is built from it, since Build looks up icon_crown and
// cell_flash by name. Picture coordinates run downwards from the top left, unlike the canvas,
// where y goes up.
void KestrelScene::AddPictures(platform::PictureBook& book) {
    // A golden three-pointed crown with jewels on its tips, for the best score.
    constexpr int kSize = 96;
    platform::Pixmap crown(kSize, kSize);
    platform::Painter painter(crown);
    const Color gold = Color::Rgba8(250, 192, 46);
    const Color deep = Color::Rgba8(214, 140, 24);
    const std::array<Vec2, 7> outline{Vec2{12, 74}, Vec2{10, 30}, Vec2{32, 50}, Vec2{48, 20},
                                      Vec2{64, 50}, Vec2{86, 30}, Vec2{84, 74}};
    // The first pass is a shadow: the same outline with a wide, soft edge, 3 lower and at 35%
    // alpha. Edge and offset are then set back, or the gold shapes would be blurred and shifted as
    // well.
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
    // The painter draws into crown, so the pixmap is moved into the book only after the last
    // stroke.
    book.Add("icon_crown", std::move(crown));

    // A cleared line lights up in a warm white before it sweeps away.
    platform::Pixmap flash(platform::Pictures::kCellSize, platform::Pictures::kCellSize);
    // Inset by 3 on each side, so a border of the picture stays empty around the lit cell.
    platform::Painter(flash).BevelCell(
        {3, 3, platform::Pictures::kCellSize - 6.0f, platform::Pictures::kCellSize - 6.0f}, 20,
        Color::Rgba8(255, 238, 176));
    book.Add("cell_flash", std::move(flash));
}

void KestrelScene::Register(int boardSize, const platform::PictureBook& book, const Clips& clips,
                            std::optional<std::uint64_t> dealSeed) {
    // The book is captured by reference and must outlive the registration, while the clips are
    // copied. The seed is kept by value, so every build of the scene starts from the same one.
    platform::SceneManager::Register(kName,
                                     [boardSize, &book, clips, dealSeed](platform::Scene& scene) {
                                         Build(scene, boardSize, book, clips, dealSeed);
                                     });
}

}  // namespace plinkora
