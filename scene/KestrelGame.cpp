/*
 * Builds the main scene's object tree piece by piece and wires its components together. Each
 * builder adds children to the canvas and most leave their component in Parts, where later
 * builders pick it up, so the order of calls matters: the controller before the tray, the board
 * and items before the floating texts, the sound before the pause panel, the score area before the
 * game-over panel. BindGame comes last and makes the links between parts built at different times.
 * Children added later draw over earlier ones, which also fixes the order.
 */
#include "scene/KestrelGame.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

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
#include "platform/scene/Canvas.h"
#include "platform/scene/FillWindow.h"
#include "platform/scene/GameObject.h"
#include "platform/sound/AudioSource.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/GridLayoutGroup.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "scene/CountBadge.h"
#include "scene/FadeAway.h"
#include "scene/KestrelValues.h"
#include "scene/SaveNotice.h"
#include "shell/HomeController.h"
#include "shell/SoundSwitchIcon.h"
#include "shell_base/BoundSize.h"
#include "shell_base/FixedObject.h"
#include "shell_base/SoundController.h"

namespace plinkora::assembly {

using platform::Color;
using platform::GameObject;
using platform::Sprite;
using platform::Vec2;
using platform::Vec3;

namespace {

// BuildGameOverPanel looks up this label, BestTx and ScoreTx by name to hide them, so a new name
// has to be changed there too.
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
constexpr TextSpec kSaveNotice{"SaveNotice", "", {0, 0, 0}, {1000, 100}, 34, true, kInk};
// The notice's card: it shares the advert banner's strip, over which it must still read.
constexpr Vec3 kSaveNoticeAt{0, -910, 0};
// 40 wider than the label it holds, so that the text keeps clear of the card's sides.
constexpr Vec2 kSaveNoticeCard{1040, 100};

// Has no caption, just the icon; BindGame gives the button its action.
constexpr ButtonSpec kPauseButton{"OnbuttonPause", {444, 852, 0}, {124, 124},
                                  "button_round",  "icon_pause",  nullptr};

// The item row under the tray, in item order: change pieces, bomb, one cell. Each button
// is named after its item.
// Clear of the tray plates above and of the advert banner along the canvas bottom.
constexpr float kItemRowY = -770.0f;
// BuildItems uses the position in this table as the item number and attaches each item's component
// by it, so a new order here needs the same change there.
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
// The position and size also serve the disc behind the number, which keeps the two on the same
// spot.
constexpr TextSpec kItemCount{"txNumber", "", {50, 50, 0}, {60, 60}, 40, true, kLabel};
constexpr Color kItemUsed = Color::Rgba8(70, 60, 52, 170);

// Pause panel, inside its box.
constexpr TextSpec kPauseTitle{"PauseTitle", "Paused", {0, 330, 0}, {600, 110}, 84, true, kInk};
// Matched by position with the actions in BuildPausePanel, which also recognises the sound button
// by its name. A new entry needs an action at the same place.
constexpr ButtonSpec kPauseButtons[] = {
    {"OnButtonContinue", {0, 150, 0}, {520, 160}, "button_wide", "icon_play", "Continue"},
    {"OnButtonReplay", {0, -40, 0}, {520, 160}, "button_wide_blue", "icon_replay", "Replay"},
    {"OnButtonHome", {-110, -250, 0}, {160, 160}, "button_round_blue", "icon_home", nullptr},
    {"OnButtonSound", {110, -250, 0}, {160, 160}, "button_round", "icon_sound_high", nullptr},
};

// Game-over panel, inside its box.
constexpr TextSpec kGameOverTitle{
    "GameOverTitle", "Game Over", {0, 400, 0}, {640, 100}, 80, true, kInk};
// The score, large, counting up; under it the crown and the best the game had to beat.
constexpr TextSpec kTextScore{"textScore", "0", {0, 276, 0}, {640, 130}, 110, true, kFinalScore};
constexpr TextSpec kTextHScore{"textHScore", "Best 0", {110, 160, 0}, {360, 60},
                               42,           false,    kInkSoft,      platform::TextAlign::Left};
constexpr Vec3 kGameOverCrownAt{-110, 162, 0};
// Three rows: replay, continue, home and review side by side. Without the continue its row
// closes up, the rest staying centred.
constexpr float kContinueRowPitch = 184.0f;
// The rows are kContinueRowPitch apart: -26, -210 and -394, a step of 184 each. Moving a row means
// changing the pitch too, or the gap left by a missing continue won't close evenly. The order must
// match the actions in BuildGameOverPanel.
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

// Home overlay, under its title.
constexpr TextSpec kHomeSubtitle{
    "Subtitle", "Fit the pieces. Clear the lines.", {0, 40, 0}, {1000, 70}, 46, false, kInkSoft};
constexpr ButtonSpec kPlayButton{"btPlay",      {0, -300, 0}, {500, 180},
                                 "button_wide", "icon_play",  "Play"};
// The logo over the title: a few raised cells (column, row, picture) in a loose L and T.
struct LogoCell {
    // Counted from the logo's middle column, so it may be negative.
    int column;
    // Counted downwards from the top row, 0.
    int row;
    // An index into the piece pictures, wrapped round when there are fewer of them.
    int picture;
};
constexpr LogoCell kLogo[] = {
    {-2, 0, 0}, {-2, 1, 0}, {-1, 1, 0}, {0, 0, 5}, {0, 1, 5},  {1, 1, 5},  {0, 2, 5},
    {2, 0, 3},  {2, 1, 3},  {2, 2, 2},  {1, 2, 2}, {-1, 2, 1}, {-2, 2, 1},
};
// From one cell's middle to the next. The cells are drawn 6 smaller, at 86, which leaves a thin
// gap between them.
constexpr float kLogoPitch = 92.0f;
// The place of column 0, row 0. Columns -2 to 2 spread 184 to either side of it, and the cell at
// column -2, row 1 lands at x -184, y 528.
constexpr Vec3 kLogoTopLeft{0, 620, 0};

// Collects cell_0, cell_1 and so on until a number is missing, so the numbering must have no gap:
// without cell_3 the list ends at three pictures even if cell_4 exists. The index in the list
// equals the number in the name.
std::vector<Sprite> PiecePictures(const platform::PictureBook& book) {
    std::vector<Sprite> pieces;
    for (int i = 0;; ++i) {
        const Sprite cell = book.Find("cell_" + std::to_string(i));
        if (!cell) break;
        pieces.push_back(cell);
    }
    return pieces;
}

// A name without a clip gives an empty clip, so a missing sound doesn't stop the scene from being
// built.
platform::AudioClip ClipNamed(const KestrelScene::Clips& clips, std::string_view name) {
    const auto found = clips.find(name);
    return found == clips.end() ? platform::AudioClip{} : found->second;
}

// The board's background and its cells share these settings; a different spacing on one of them
// would shift the two layers against each other.
void AddGrid(GameObject& object) {
    auto* grid = object.AddComponent<platform::GridLayoutGroup>();
    grid->spacing = {kCellGap, kCellGap};
    grid->childAlignment = platform::GridLayoutGroup::Alignment::MiddleCenter;
}

}  // namespace

// The holder has no offset of its own, so the children's positions count from the middle of the
// canvas. Its component goes into parts.score, from which the game-over panel later finds these
// children.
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
    // parts.layout is read here and not set by the builders around it, so it has to be filled in
    // beforehand.
    parts.game->fixO = parts.layout;
    // These are the pictures KestrelBoardContext hands to the board.
    parts.game->SpriteOnePiece = PiecePictures(book);
    auto* pool = holder->AddComponent<PieceManager>();
    parts.pool = pool;
    GameObject* cell = Child("OnePieceObj", templates, {}, {});
    // The pieces' cells take no touches themselves; in the tray the press goes to the grab area.
    cell->AddComponent<platform::Image>()->raycastTarget = false;
    pool->OnePieceObj = cell;
}

// Stacks three layers of equal size on the same centre: the frame, the background squares and the
// playing cells. They are created in that order so that each is drawn over the one before. The
// cells and background squares are not made here; their components get a template each, kept under
// templates.
void BuildBoard(GameObject* canvas, Parts& parts, int boardSize, const platform::PictureBook& book,
                GameObject* templates) {
    // The cell size depends on the number of cells, so the side has to be worked out anew for each
    // board size and can't be a constant.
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
    // A prototype: the pictures and colours set on it here are meant for the cells made from it,
    // so they have to be set before the board is filled.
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
    // Mirrored about the middle. With a canvas 1000 wide and pieces 400 wide, x0 would be -425 +
    // 100 = -325, giving slots at -325, 0 and 325.
    const std::array<float, 3> slots{x0, 0.0f, -x0};
    // The plates get a loop of their own, ahead of the pieces, so that no plate is drawn over a
    // piece from a neighbouring slot.
    for (float x : slots) {
        Picture("TraySlot", canvas, {x, kTrayY, 0}, kTraySlotSize, book.Find("slot_plate"),
                kTrayTint);
    }
    const std::array<const char*, 3> names{"ListPiece0", "ListPiece1", "ListPiece2"};
    for (int i = 0; i < 3; ++i) {
        GameObject* object =
            Child(names[i], canvas, {slots[i], kTrayY, 0}, {kPieceWidth, kPieceWidth});
        // Invisible, since the piece's look comes from its cells; the clear colour hides the image
        // without removing the component.
        object->AddComponent<platform::Image>()->color = Color::Clear();
        auto* piece = object->AddComponent<PieceController>();
        // The whole plate takes the press: the area is the plate's size at the tray's scale
        // of one half.
        GameObject* grab = Child("GrabArea", object, {}, kTraySlotSize * 2.0f);
        grab->AddComponent<platform::Image>()->color = Color::Clear();
        piece->grabArea = grab;
        piece->SpChoseSquare = book.Find("cell_empty_day");
        // Added left to right, so the index in ListPiece is the slot number. parts.game must
        // already exist.
        parts.game->ListPiece.emplace_back(piece);
    }
}

// Builds the three item buttons alike in a loop, then gives each its own behaviour by index. The
// click actions are set after the loop because they call components that don't exist until then.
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
        // Sits at the lower right of the button, while the count takes the upper right, so the two
        // don't overlap.
        platform::Image* badge = Picture("ImVideo", &object, {52, -48, 0}, {64, 64},
                                         book.Find("icon_video"), Color::Rgba8(238, 104, 28));
        button->ImVideo = badge;
        platform::Image* disc = Picture("CountBadge", &object, kItemCount.position, kItemCount.size,
                                        book.Find("badge"), Color::Rgba8(238, 104, 28));
        button->txNumber = Label(kItemCount, &object);
        // The disc is created before the number, which is therefore drawn on top of it; CountBadge
        // hides the disc while the number's text is empty.
        disc->gameObject().AddComponent<CountBadge>()->count = button->txNumber;
        // Last, so that a used item's overlay dims the whole button.
        GameObject* used = Child("imageUsed", &object, {}, object.size);
        // The overlay covers the button but takes no touches, so presses still reach the button
        // beneath it.
        used->AddComponent<platform::Image>(book.Find("circle"), kItemUsed)->raycastTarget = false;
        button->imageUsed = used;
        parts.items->Item.emplace_back(button);
    }

    auto* change = objects[0]->AddComponent<ItemChangeBlock>();
    objects[0]->GetComponent<platform::Button>()->onClick =
        Clicked(Call(change, &ItemChangeBlock::Item3));
    parts.boom = objects[1]->AddComponent<ItemBoom>();
    // Relies on MakeButton naming the picture on the button "Icon"; under another name the lookup
    // would not find the picture to drag.
    parts.boom->dragBomb = objects[1]->FindChild("Icon");
    objects[1]->GetComponent<platform::Button>()->onClick =
        Clicked(Call(parts.boom, &ItemBoom::OnClickBoom));
    auto* single = objects[2]->AddComponent<ItemBlock1x1>();
    objects[2]->GetComponent<platform::Button>()->onClick =
        Clicked(Call(single, &ItemBlock1x1::OnWatchVideo));

    // What a bomb leaves on screen when it goes off, each going by itself.
    platform::Image* icon =
        Picture("iconBomb", canvas, {0, 0, 0}, {220, 220}, book.Find("icon_bomb"), kInk);
    icon->gameObject().AddComponent<FadeAway>();
    // Starts hidden, since activating the object is what sets off its FadeAway; the same goes for
    // the blast below.
    icon->gameObject().SetActive(false);
    parts.boom->iconBomb = icon;
    // Placed at the board's centre, as the frame and the cells are.
    platform::Image* blast = Picture("effect", canvas, {0, kBoardY, 0}, {640, 640},
                                     book.Find("dot_soft"), Color::Rgba8(255, 196, 92));
    blast->gameObject().AddComponent<FadeAway>();
    blast->gameObject().SetActive(false);
    parts.boom->effect = &blast->gameObject();
}

// The button comes back without an action, so that it can be created before the pause controller
// it will call. The caller keeps it for BindGame.
platform::Button* BuildPauseButton(GameObject* canvas, const platform::PictureBook& book) {
    return MakeButton(kPauseButton, canvas, book).button;
}

// Needs the board and the bomb item, whose fields it fills. Being created after them, the texts
// are drawn over the cells and buttons.
void BuildFloatingTexts(GameObject* canvas, Parts& parts) {
    parts.board->tx_ScoreEat = Label(kScoreEatText, canvas);
    parts.board->tx_Praise = Label(kPraiseText, canvas);
    parts.boom->notice = Label(kBombNotice, canvas);
    // The notice appears over the playing area, so it must let touches through.
    parts.boom->notice->raycastTarget = false;
    parts.boom->notice->gameObject().SetActive(false);
}

// Must run before BuildPausePanel, which binds its sound button to the component left in
// parts.sound. A clip missing from the map leaves that sound empty.
void BuildSound(GameObject* canvas, Parts& parts, const platform::PictureBook& book,
                const KestrelScene::Clips& clips) {
    GameObject* holder = Child("SoundController", canvas, {}, {});
    holder->AddComponent<platform::AudioSource>();
    SoundController* sound = holder->AddComponent<SoundController>();
    sound->ClickSound = ClipNamed(clips, "click");
    sound->GameOverSound = ClipNamed(clips, "game_over");
    sound->ItemSound = ClipNamed(clips, "item");
    sound->BoomSound = ClipNamed(clips, "boom");
    // Shares the "eat" clip with eatSound below, so replacing that clip changes both.
    sound->ComboLineSound = ClipNamed(clips, "eat");
    sound->SetBlockSound = ClipNamed(clips, "set_block");
    sound->PutSound = ClipNamed(clips, "put");
    sound->PiecesSound = ClipNamed(clips, "pieces");
    sound->eatSound = ClipNamed(clips, "eat");
    sound->OnSp = book.Find("icon_sound_high");
    sound->OffSp = book.Find("icon_sound_off");
    sound->LowSp = book.Find("icon_sound_low");
    sound->MediumSp = book.Find("icon_sound_medium");
    parts.sound = sound;
}

void BuildBlocker(GameObject* canvas, Parts& parts, const platform::PictureBook& book) {
    GameObject* blocker = Child("pnRaycast", canvas, {}, platform::kCanvasSize);
    parts.blocker = blocker->AddComponent<platform::Image>(book.Find("white"), Color::Clear());
    // Off at first, so the clear image spanning the window lets touches through. BindGame hands it
    // to the game controller as pnRaycast; turning this flag on is what makes it hold touches
    // back.
    parts.blocker->raycastTarget = false;
    blocker->AddComponent<platform::FillWindow>();
}

void BuildPausePanel(GameObject* canvas, Parts& parts, const platform::PictureBook& book) {
    // The controller sits on an object of its own beside the panel, because the panel starts
    // hidden and the controller is what has to open it.
    parts.pause = Child("PauseController", canvas, {}, {})->AddComponent<PauseController>();
    GameObject* panel = HiddenPanel("PausePanel", canvas);
    parts.pause->PausePanel = panel;
    Shade(panel, book);
    GameObject* box = DialogBox("PauseBox", panel, {720, 900}, book);
    Label(kPauseTitle, box);

    PauseController* pause = parts.pause;
    SoundController* sound = parts.sound;
    // One action per entry of kPauseButtons, in the same order: the loop takes both by the same
    // index, and its length comes from this array.
    const std::array<std::function<void()>, 4> actions{
        Clicked(Call(pause, &PauseController::OnButtonContinue)),
        Clicked(Call(pause, &PauseController::OnButtonReplay)),
        Clicked(Call(pause, &PauseController::OnButtonHome)),
        // The switch clicks by itself, and only when it turns the sound on.
        Call(sound, &SoundController::OnButtonSound),
    };
    for (std::size_t i = 0; i < actions.size(); ++i) {
        const BuiltButton built = MakeButton(kPauseButtons[i], box, book);
        built.button->onClick = actions[i];
        if (std::string_view(kPauseButtons[i].name) == "OnButtonSound") {
            // The sound button needs more than an action: the sound controller gets its icon, and
            // a SoundSwitchIcon on that icon gets the controller, so each can reach the other.
            sound->BtImSound = built.icon;
            built.icon->gameObject().AddComponent<SoundSwitchIcon>()->sound = sound;
        }
    }
}

// Needs parts.score, because the panel lists the parts of the score area to hide while it is open.
// The buttons hang under a holder of their own, which the panel also keeps, so they can be handled
// as a group apart from the score.
void BuildGameOverPanel(GameObject* canvas, Parts& parts, const platform::PictureBook& book) {
    const auto dialog = DialogPanel<PanelGameOver>("GameOverPanel", canvas, "GameOverBox",
                                                   {720, 1000}, kGameOverTitle, book);
    parts.gameOver = dialog.component;
    GameObject* box = dialog.box;
    parts.gameOver->textScore = Label(kTextScore, box);
    parts.gameOver->textHScore = Label(kTextHScore, box);
    Picture("Crown", box, kGameOverCrownAt, {56, 56}, book.Find("icon_crown"));
    parts.gameOver->continueRowPitch = kContinueRowPitch;
    // The panel is where the score shows while it is open.
    GameObject* scoreArea = &parts.score->gameObject();
    // Searched under the score area alone, so the panel's own crown, which has the same name,
    // isn't hidden with them. A name that isn't found is left out of the list.
    for (const char* name : {"Crown", "BestLabel", "BestTx", "ScoreTx"}) {
        if (GameObject* part = scoreArea->FindChild(name))
            parts.gameOver->hiddenWhileOpen.emplace_back(part);
    }

    GameObject* buttons = Child("buttons", box, {}, {});
    parts.gameOver->buttons = buttons;
    const std::array<std::function<void()>, 3> actions{
        Clicked([] {
            // Looked up at the moment of the click instead of being captured, and the click does
            // nothing if no controller is registered then.
            if (GameController* game = GameController::GameControllerIns.get()) {
                game->OnClickButtonReplayGameOver();
            }
        }),
        Clicked(Call(parts.gameOver, &PanelGameOver::OnButtonContinue)),
        Clicked(Call(parts.gameOver, &PanelGameOver::GoHome)),
    };
    for (std::size_t i = 0; i < actions.size(); ++i) {
        const BuiltButton built = MakeButton(kGameOverButtons[i], buttons, book);
        built.button->onClick = actions[i];
        if (std::string_view(kGameOverButtons[i].name) == "Continue") {
            // Kept so that the panel can take this row away; continueRowPitch is the height that
            // then closes up.
            parts.gameOver->buttonContinue = &built.button->gameObject();
        }
    }
}

// Created as a visible panel, unlike the pause panel, so the scene opens on it. It belongs late in
// the order, since it covers just what was created before it.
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
        // The remainder keeps the index in range with a smaller set of pictures: of four, picture
        // 5 becomes picture 1. The empty case is tested first because a remainder by zero is
        // undefined.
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
    // Its idle pulse is for looks; a press is input, which the window always answers at once.
    parts.home->btPlay->decoration = true;
    // Press and release go to separate handlers, and just the release passes through Clicked, so
    // one tap goes through it once.
    play.button->onPointerDown = Call(parts.home, &HomeController::ClickPlayBt);
    play.button->onPointerUp = Clicked(Call(parts.home, &HomeController::OnUpButtonPlay));
}

void BuildSaveNotice(GameObject* canvas, const platform::PictureBook& book) {
    platform::Image* card = Picture("SaveNoticeCard", canvas, kSaveNoticeAt, kSaveNoticeCard,
                                    book.Find("panel"), Color::White());
    card->gameObject().SetActive(false);
    // A child of the card, so that showing or hiding the card does the same to the text.
    platform::Text* notice = Label(kSaveNotice, &card->gameObject());
    notice->wrap = true;
    notice->raycastTarget = false;
    // Put on the canvas and not on the card, because the card starts hidden and the component has
    // to be there to show it.
    auto* saveNotice = canvas->AddComponent<SaveNotice>();
    saveNotice->card = card;
    saveNotice->label = notice;
}

// Makes the links that point from early parts to later ones, such as from the game controller to
// the game-over panel, so it has to run after the builders. It uses the pause, game-over, home and
// blocker entries of Parts, and the pointers it follows must be set by then.
void BindGame(Parts& parts, platform::Button& pauseButton) {
    pauseButton.onClick = Clicked(Call(parts.pause, &PauseController::OnbuttonPause));
    parts.game->GameOverPanel = &parts.gameOver->gameObject();
    parts.game->pnRaycast = parts.blocker;
    parts.game->PausePanel = parts.pause;
    parts.pause->HomePanel = &parts.home->gameObject();
    parts.gameOver->homeController = parts.home;
}

}  // namespace plinkora::assembly
