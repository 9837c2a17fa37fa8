/*
 * Builds a JSON snapshot of the running game for scripts to check, from the stored prefs and the
 * board to the texts on screen and what lies behind them. Capture makes one object and passes it
 * to a row of section functions, each of which writes top-level keys of its own. The sections read
 * live singletons and scene objects through handles that may be empty, and then write null or
 * leave the key out. Colours and picture names rest on the book given to SetPictures, the one
 * piece of state the sections share. Line gives the same snapshot as a single line of text.
 */
#include "app/StateDump.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <span>
#include <variant>
#include <vector>

#include "board/InitImageSquareBG.h"
#include "board/OneSquare.h"
#include "board/SquareController.h"
#include "gameplay/CoachController.h"
#include "gameplay/GameController.h"
#include "gameplay/KeyboardTray.h"
#include "gameplay/PieceController.h"
#include "items/ItemController.h"
#include "items/ItemInit.h"
#include "items/ItemKeys.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/routines/Time.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Renderer.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/SceneManager.h"
#include "platform/sound/Audio.h"
#include "platform/system/Bound.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/FocusRing.h"
#include "platform/widgets/Graphic.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Sprite.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/TextLayout.h"
#include "platform/widgets/TextMetrics.h"
#include "shell/HomeController.h"
#include "shell/LoadingSceneManager.h"
#include "shell/NightOrDayImageController.h"
#include "shell/QuitController.h"
#include "shell/ReminderSwitch.h"
#include "shell_base/SoundController.h"

namespace plinkora {

namespace {

using nlohmann::json;

// The overlays a player can see over the game, in drawing order.
constexpr const char* kOverlays[] = {"PausePanel", "GameOverPanel", "HomePanel", "ConfirmPopup",
                                     "AdOverlay"};

// Every panel, dialog and overlay the dump names when open, wherever it sits.
constexpr std::string_view kPanels[] = {
    "HomePanel",    "PausePanel", "GameOverPanel",  "ExitPanel",    "PanelRate",  "SettingPanel",
    "ConfirmPopup", "AdOverlay",  "panelPromotion", "RecordsPanel", "ReviewPanel"};

// Matches the tray piece's lift above the pointer while dragged.
constexpr float kDragLift = 120.0f;

// Borrowed, not owned: the book must outlive the dumps taken with it. While it is null, a picture
// counts as plain white and goes by its index.
const platform::PictureBook* pictures = nullptr;

// A picture's mean colour, weighted by each pixel's alpha, and its mean alpha.
platform::Color MeanColor(platform::Sprite sprite) {
    // Averaging reads every pixel, so each picture is done once and its mean kept for the rest of
    // the run. The key is the index alone, which holds as long as an index goes on meaning the
    // same picture.
    static std::map<int, platform::Color> known;
    if (!pictures || !sprite.valid() || sprite.index >= pictures->size()) return {1, 1, 1, 1};
    if (const auto found = known.find(sprite.index); found != known.end()) return found->second;
    const platform::Pixmap& pixmap = pictures->Get(sprite);
    double r = 0, g = 0, b = 0, a = 0;
    // A pixel has red in its top byte and alpha in its lowest. Weighting by alpha keeps clear
    // pixels from tinting the mean: one opaque red pixel and one clear one give r = 1, a = 1 and
    // count = 2, so the mean is full red at alpha 0.5.
    for (const std::uint32_t pixel : pixmap.pixels) {
        const double alpha = (pixel & 0xFF) / 255.0;
        r += ((pixel >> 24) & 0xFF) / 255.0 * alpha;
        g += ((pixel >> 16) & 0xFF) / 255.0 * alpha;
        b += ((pixel >> 8) & 0xFF) / 255.0 * alpha;
        a += alpha;
    }
    const double count = static_cast<double>(std::max<std::size_t>(pixmap.pixels.size(), 1));
    // Stays as it is for an empty or fully clear picture, whose alpha sum of 0 cannot be divided
    // by.
    platform::Color mean{0, 0, 0, 0};
    if (a > 0)
        mean = {static_cast<float>(r / a), static_cast<float>(g / a), static_cast<float>(b / a),
                static_cast<float>(a / count)};
    known.emplace(sprite.index, mean);
    return mean;
}

// Clamps before it scales, so a tint beyond 1 cannot leave the range 0 to 255, then rounds to the
// nearest: 0.5 becomes 127.5 and goes out as 128.
int Channel(float value) {
    return static_cast<int>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

// What the player sees of a cell's foreground: nothing while it is hidden or shrunk away.
json DrawnColor(const OneSquare* square) {
    if (!square || !square->image) return {0, 0, 0, 0};
    const platform::Image& image = *square->image;
    const platform::GameObject& object = image.gameObject();
    const bool shown = object.activeInHierarchy() && image.enabled() &&
                       object.lossyScale().x > 0.0f && square->gameObject().lossyScale().x > 0.0f;
    // The same four zeros as for a missing square; board_view is where to see whether the cell is
    // filled.
    if (!shown) return {0, 0, 0, 0};
    // An image without a picture draws as its bare tint, hence white, which leaves the tint
    // unchanged in the products below.
    const platform::Color mean =
        image.sprite.valid() ? MeanColor(image.sprite) : platform::Color{1, 1, 1, 1};
    const platform::Color tint = image.color;
    return {Channel(tint.r * mean.r), Channel(tint.g * mean.g), Channel(tint.b * mean.b),
            Channel(tint.a * mean.a)};
}

// What the window shows, in canvas units: the canvas and the room beside it.
platform::Vec2 VisibleCanvas() {
    // Works without a runtime or a renderer too, and then falls back to the canvas's own size.
    const platform::Runtime* runtime = platform::Runtime::CurrentOrNull();
    const platform::Renderer* renderer = runtime ? runtime->renderer() : nullptr;
    return renderer ? renderer->WindowExtent() : platform::Canvas::Size();
}

int Side() {
    return SquareController::Side();
}

// Draws the board as text, one string for each row from row 0 down, asking the callback for each
// cell's character. A 2 x 2 board with only its first cell filled would give the strings #. and ..
// in that order.
json Rows(const std::function<char(int, int)>& at) {
    json rows = json::array();
    for (int r = 0; r < Side(); ++r) {
        std::string row(static_cast<std::size_t>(Side()), '.');
        for (int c = 0; c < Side(); ++c)
            row[static_cast<std::size_t>(c)] = at(r, c);
        rows.push_back(row);
    }
    return rows;
}

json Prefs() {
    // Starts as an object, so that an empty store goes out as an empty object and not as null.
    json prefs = json::object();
    for (const platform::PrefEntry& entry : platform::Prefs::Entries()) {
        // Visiting the variant hands the JSON the value in the type it is stored with, so a number
        // stays a number and does not become text.
        std::visit([&](const auto& value) { prefs[entry.key] = value; }, entry.value);
    }
    return prefs;
}

// Tells what the squares on screen hold, while Engine asks the game core. Both use Rows, so a
// script can compare the two grids cell by cell. Without a board, only board_view is written, as
// null, and the pictures, colours and geometry are left out.
void BoardView(json& out) {
    const SquareController* board = SquareController::SquareControllerIns.get();
    const GameController* game = GameController::GameControllerIns.get();
    if (!board) {
        out["board_view"] = nullptr;
        return;
    }
    // May return null for a cell without a square, so each user tests the pointer first.
    auto cell = [board](int r, int c) { return board->MatrixSquare[r][c].get(); };
    out["board_view"] = Rows([&](int r, int c) {
        const OneSquare* square = cell(r, c);
        return square && square->IsBlock ? '#' : '.';
    });
    out["board_pictures"] = Rows([&](int r, int c) {
        const OneSquare* square = cell(r, c);
        if (!square || !square->IsBlock || !game || !square->image) return '.';
        // Hides the file's picture book inside this lambda: these are the game's block pictures. A
        // cell shows the index of the first one that matches, so index 3 gives the character 3.
        // The search ends after ten, since a larger index would not fit in one digit; a filled
        // cell with another picture gives a question mark.
        const auto& pictures = game->SpriteOnePiece;
        for (std::size_t i = 0; i < pictures.size() && i < 10; ++i) {
            if (pictures[i] == square->image->sprite) return static_cast<char>('0' + i);
        }
        return '?';
    });
    json colors = json::array();
    for (int r = 0; r < Side(); ++r) {
        json row = json::array();
        for (int c = 0; c < Side(); ++c)
            row.push_back(DrawnColor(cell(r, c)));
        colors.push_back(row);
    }
    out["board_colors"] = colors;
    // What each background image shows: the day ('d') or night ('n') empty cell, or
    // something else ('?', the drop preview).
    const InitImageSquareBG* background = InitImageSquareBG::InitImageSquareBGIns.get();
    // The first cell's day and night pictures stand for those of the whole board, so without that
    // square no background is written. A space in the rows marks a missing image.
    const OneSquare* origin = cell(0, 0);
    if (background && origin) {
        out["board_background"] = Rows([&](int r, int c) {
            const platform::Image* image = background->MatrixxImage[r][c].get();
            if (!image) return ' ';
            if (image->sprite == origin->ColorDay) return 'd';
            if (image->sprite == origin->colorNight) return 'n';
            return '?';
        });
    }
    json geometry;
    geometry["n"] = Side();
    geometry["pitch"] = PieceController::SizeOnePiecese;
    geometry["lift"] = kDragLift;
    geometry["orientation"] = platform::Canvas::Landscape() ? "landscape" : "portrait";
    geometry["canvas"] = {VisibleCanvas().x, VisibleCanvas().y};
    // Only this key depends on the square; the rest of the geometry goes out without it.
    if (const OneSquare* origin = cell(0, 0)) {
        const platform::Vec3 p = origin->gameObject().position();
        geometry["cell00"] = {p.x, p.y};
    }
    out["geometry"] = geometry;
}

// Reads the core's own board and score, apart from what the squares show. Without a game or its
// back end both are null and deal_mode is left out.
void Engine(json& out) {
    const GameController* game = GameController::GameControllerIns.get();
    if (!game || !game->BackEnd) {
        out["engine_board"] = nullptr;
        out["engine_score"] = nullptr;
        return;
    }
    const auto& manager = game->BackEnd->gameBoardManager;
    out["engine_board"] =
        Rows([&](int r, int c) { return manager.CheckPosition(r, c) ? '#' : '.'; });
    out["engine_score"] = manager.GetScore();
    out["deal_mode"] = game->Replay;
}

void Tray(json& out) {
    json tray = json::array();
    if (const GameController* game = GameController::GameControllerIns.get()) {
        for (const auto& handle : game->ListPiece) {
            const PieceController* piece = handle.get();
            if (!piece) {
                // Holds the empty slot's place, so that the index in the array stays the slot
                // number: with slot 1 used up, the piece in slot 2 is still at index 2. Keys
                // reports the held slot by the same numbers.
                tray.push_back(nullptr);
                continue;
            }
            const platform::Vec3 at = piece->gameObject().position();
            // The letter is made into a string of one character because the JSON library writes a
            // bare char as a number.
            tray.push_back({{"letter", std::string(1, piece->numberBlock)},
                            {"active", piece->gameObject().activeSelf()},
                            {"picture", piece->NumberSPrite},
                            {"at", {at.x, at.y}},
                            {"center_x", piece->posCenterPiece.x},
                            {"on_top", piece->gameObject().drawOnTop}});
        }
    }
    out["tray"] = tray;
}

void Items(json& out) {
    json counts = json::array();
    for (int i = 0; i < ItemController::kItems; ++i)
        counts.push_back(ItemController::GetItemNumber(i));
    json buttons = json::object();
    for (const char* name : {"ItemChangeBlock", "ItemBoom", "ItemBlock1x1"}) {
        const platform::GameObject* object = platform::GameObject::Find(name);
        const ItemInit* item = object ? object->GetComponent<ItemInit>() : nullptr;
        // A button that is not found is left out, so a script must look for the key before it
        // reads the values under it.
        if (!item) continue;
        // Asks for the state in the hierarchy, so a part that is switched on under a hidden parent
        // counts as hidden.
        auto shown = [](const platform::GameObject* part) {
            return part != nullptr && part->activeInHierarchy();
        };
        const platform::Text* count = item->txNumber.get();
        // The badge needs both a visible text object and some text in it: an empty label that is
        // still active does not count.
        buttons[name] = {{"interactable", item->buttonItem && item->buttonItem->interactable},
                         {"badge", count && !count->text.empty() && shown(&count->gameObject())},
                         {"video", shown(item->ImVideo ? &item->ImVideo->gameObject() : nullptr)},
                         {"overlay", shown(item->imageUsed.get())}};
    }
    out["items"] = {{"counts", counts}, {"buttons", buttons}};
    // Where a bomb that went off shows its icon, while it shows.
    if (const platform::GameObject* icon = platform::GameObject::Find("iconBomb");
        icon && icon->activeInHierarchy()) {
        // Must come after the assignment to items above, which replaces the whole object and would
        // drop this key.
        out["items"]["bomb_icon"] = {icon->position().x, icon->position().y};
    }
}

// Reads only the first plan.placed entries of the plan, so a plan with nothing placed gives an
// empty array.
json Steps(const GameTessaroCore::CoachRanking::Plan& plan) {
    json steps = json::array();
    for (int i = 0; i < plan.placed; ++i) {
        const auto& step = plan.steps[static_cast<std::size_t>(i)];
        steps.push_back(
            {{"piece", std::string(1, step.piece)}, {"row", step.row}, {"column", step.column}});
    }
    return steps;
}

// Only while shown, so that runs without the coach dump as before.
void Coach(json& out) {
    const CoachController* coach = CoachController::CoachControllerIns.get();
    if (!coach) return;
    if (coach->HintShown()) out["hint"] = Steps(coach->Shown());
    // The test for a placed step comes first because the array made from an empty plan has no
    // element 0 to take.
    if (coach->Marker().placed > 0) out["coach_marker"] = Steps(coach->Marker())[0];
}

void Overlays(json& out) {
    json active = json::array();
    for (const char* name : kOverlays) {
        if (platform::GameObject::Find(name)) active.push_back(name);
    }
    const GameController* game = GameController::GameControllerIns.get();
    // Counts only while it would take a touch: the object may be active with its raycastTarget
    // off, and then it is not listed.
    if (game && game->pnRaycast && game->pnRaycast->raycastTarget &&
        game->pnRaycast->gameObject().activeInHierarchy()) {
        active.push_back("pnRaycast");
    }
    out["active"] = active;
}

// Goes through the tree parent first and then the children in order, which is what puts the names
// in drawing order. An inactive object ends the walk for everything below it.
void CollectPanels(const platform::GameObject& object, json& panels) {
    if (!object.activeInHierarchy()) return;
    for (std::string_view name : kPanels) {
        if (object.name == name) panels.push_back(object.name);
    }
    for (int i = 0; i < object.childCount(); ++i)
        CollectPanels(*object.GetChild(i), panels);
}

// The open panels in drawing order: the active scene's tree, then the kept objects.
void Panels(json& out) {
    json panels = json::array();
    for (platform::Scene* scene :
         {&platform::SceneManager::GetActiveScene(), &platform::SceneManager::PersistentScene()}) {
        for (int i = 0; i < scene->rootCount(); ++i)
            CollectPanels(*scene->GetRoot(i), panels);
    }
    out["panels"] = panels;
}

// ---- Overlays: what each open panel, dialog, advert and backdrop covers and takes ----

// The overlays a player meets, by object name. The quit dialog is its box, ExitPanel.
constexpr std::string_view kOverlayPanels[] = {"HomePanel",    "PausePanel",     "GameOverPanel",
                                               "PanelRate",    "SettingPanel",   "RecordsPanel",
                                               "ReviewPanel",  "panelPromotion", "ExitPanel",
                                               "ConfirmPopup", "AdOverlay",      "AdBanner"};
// What dims the game behind an overlay and takes the touches meant for it.
constexpr std::string_view kBackdrops[] = {"Shade",        "HomeBackground", "ExitPanelColor",
                                           "ConfirmPopup", "AdOverlay",      "pnRaycast"};
// Decorations that drift past the edges by design.
constexpr std::string_view kDecorations[] = {"Sky"};

bool Named(const platform::GameObject& object, std::span<const std::string_view> names) {
    return std::find(names.begin(), names.end(), object.name) != names.end();
}

// A box that can grow around others. It starts out empty, so that the first Add takes the other
// box over instead of stretching from the origin: adding one that spans 10 to 20 gives 10 to 20,
// not 0 to 20. Adding an empty box changes nothing.
struct Rect {
    float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    bool empty = true;
    void Add(const Rect& other) {
        if (other.empty) return;
        if (empty) {
            *this = other;
            return;
        }
        xMin = std::min(xMin, other.xMin);
        yMin = std::min(yMin, other.yMin);
        xMax = std::max(xMax, other.xMax);
        yMax = std::max(yMax, other.yMax);
    }
    json ToJson() const { return {xMin, yMin, xMax, yMax}; }
};

// Takes the position as the centre and the size times the world scale, leaving rotation out. The
// absolute value keeps xMin below xMax for a mirrored object: at x = 100, with width 50 and scale
// -2, half the width is 50 and the box spans 50 to 150. A box without width or height is marked
// empty.
Rect RectOf(const platform::GameObject& object) {
    const platform::Vec3 at = object.position();
    const platform::Vec3 scale = object.lossyScale();
    const float hw = std::fabs(object.size.x * scale.x) / 2;
    const float hh = std::fabs(object.size.y * scale.y) / 2;
    return {at.x - hw, at.y - hh, at.x + hw, at.y + hh, !(hw > 0 && hh > 0)};
}

// True if at least one graphic on the object itself puts something on screen: it is enabled, its
// alpha is above 0 and, if it is a text, it has words. Children are not looked at; DrawnBounds
// walks those.
bool Draws(const platform::GameObject& object) {
    for (int i = 0; i < object.componentCount(); ++i) {
        const platform::Component* c = object.GetComponentAt(i);
        const platform::Graphic* graphic = const_cast<platform::Component*>(c)->AsGraphic();
        if (!graphic || !c->isActiveAndEnabled() || !(graphic->color.a > 0)) continue;
        if (const auto* text = dynamic_cast<const platform::Text*>(graphic)) {
            if (text->text.empty()) continue;
        }
        return true;
    }
    return false;
}

// Unlike Draws, this does not look at the alpha: a fully transparent graphic still catches touches
// if raycastTarget is on.
bool TakesTouches(const platform::GameObject& object) {
    for (int i = 0; i < object.componentCount(); ++i) {
        const platform::Component* c = object.GetComponentAt(i);
        const platform::Graphic* graphic = const_cast<platform::Component*>(c)->AsGraphic();
        if (graphic && graphic->raycastTarget && c->isActiveAndEnabled()) return true;
    }
    return false;
}

// What the panel draws, its backdrops and decorations left out.
void DrawnBounds(const platform::GameObject& object, Rect& bounds) {
    if (!object.activeInHierarchy() || Named(object, kDecorations)) return;
    // A backdrop leaves out only its own box and its children are still measured, while a
    // decoration or an inactive object is skipped above with all that is below it.
    if (!Named(object, kBackdrops) && Draws(object)) bounds.Add(RectOf(object));
    for (int i = 0; i < object.childCount(); ++i)
        DrawnBounds(*object.GetChild(i), bounds);
}

// Climbs from the object to its root, so an object is within itself. A null object, as from a
// touch that hits nothing, is within nothing.
bool Within(const platform::GameObject* object, const platform::GameObject& root) {
    for (; object; object = object->parent()) {
        if (object == &root) return true;
    }
    return false;
}

// Whether a touch anywhere over the rect lands on the owner or something inside it: a
// grid of touches just inside the rect's edges.
bool Blocks(const Rect& rect, const platform::GameObject& owner) {
    if (rect.empty) return false;
    // Nine samples each way make 81 hit tests. With the inset of 1, a rect from x = 0 to 162 is
    // touched at 1, 21, 41 and so on up to 161, which keeps the touches off the edge itself.
    constexpr int kSamples = 9;
    constexpr float kInset = 1.0f;
    for (int i = 0; i < kSamples; ++i) {
        for (int j = 0; j < kSamples; ++j) {
            const float u = static_cast<float>(i) / (kSamples - 1);
            const float v = static_cast<float>(j) / (kSamples - 1);
            const platform::Vec2 at{rect.xMin + kInset + u * (rect.xMax - rect.xMin - 2 * kInset),
                                    rect.yMin + kInset + v * (rect.yMax - rect.yMin - 2 * kInset)};
            // One touch that lands on something else, or on nothing, settles the answer.
            if (!Within(platform::Runtime::Current().HitTest(at), owner)) return false;
        }
    }
    return true;
}

// The overlay an object belongs to: the object itself, its backdrop parent (the quit
// dialog's box sits on its backdrop), or itself for the rest.
const platform::GameObject& OwnerOf(const platform::GameObject& panel) {
    // With the backdrop as owner, a touch in the box's rect that the backdrop takes still counts
    // as blocked.
    const platform::GameObject* parent = panel.parent();
    return parent && Named(*parent, kBackdrops) ? *parent : panel;
}

// Lists the visible buttons at or below the object under one panel name. The button itself is the
// owner for Blocks, so a touch on its label counts, and false means that something else takes
// touches over part of it.
void AddButtons(const platform::GameObject& object, const std::string& panel, json& out) {
    if (!object.activeInHierarchy()) return;
    if (object.GetComponent<platform::Button>()) {
        const Rect rect = RectOf(object);
        out.push_back({{"name", object.name},
                       {"kind", "button"},
                       {"panel", panel},
                       {"rect", rect.ToJson()},
                       {"blocks", Blocks(rect, object)}});
    }
    for (int i = 0; i < object.childCount(); ++i)
        AddButtons(*object.GetChild(i), panel, out);
}

// The nearest open panel at or above the object, else the first below it.
std::string PanelAround(const platform::GameObject& object) {
    // Starts at the object itself, so ConfirmPopup and AdOverlay, which are both backdrop and
    // panel, name themselves.
    for (const platform::GameObject* up = &object; up; up = up->parent()) {
        if (Named(*up, kOverlayPanels)) return up->name;
    }
    // With several open panels below, the order of kOverlayPanels decides and not their order in
    // the tree.
    for (const std::string_view name : kOverlayPanels) {
        if (const platform::GameObject* below = object.FindDeep(name);
            below && below->activeInHierarchy()) {
            return below->name;
        }
    }
    return "";
}

// One object can give two entries: ConfirmPopup is in both lists, so it goes out first as a
// backdrop and then as a panel, followed by its buttons.
void CollectOverlays(const platform::GameObject& object, json& out) {
    if (!object.activeInHierarchy()) return;
    // The name test lets other objects through at once; pnRaycast alone must also be taking
    // touches to count as a backdrop.
    const bool blocker = object.name != "pnRaycast" || TakesTouches(object);
    if (Named(object, kBackdrops) && blocker) {
        const Rect rect = RectOf(object);
        // A shade is part of the panel it dims: touches on the panel's buttons count.
        const platform::GameObject* owner =
            object.name == "Shade" || object.name == "HomeBackground" ? object.parent() : &object;
        // A shade without a parent has no panel to answer for it, so it is then its own owner.
        out.push_back({{"name", object.name},
                       {"kind", "backdrop"},
                       {"panel", PanelAround(object)},
                       {"rect", rect.ToJson()},
                       {"blocks", Blocks(rect, owner ? *owner : object)}});
    }
    if (Named(object, kOverlayPanels)) {
        Rect rect;
        // An empty result ends the walk at this object, so its buttons and whatever is nested
        // below it are left out too. A backdrop entry made above stays.
        DrawnBounds(object, rect);
        // Nothing on screen yet (the promotion panel waits for its picture): not open.
        if (rect.empty) return;
        out.push_back({{"name", object.name},
                       {"kind", "panel"},
                       {"rect", rect.ToJson()},
                       {"blocks", Blocks(rect, OwnerOf(object))}});
        // Goes through the whole subtree, and the walk below then enters nested panels as well, so
        // a button in an open panel inside another is listed once under each.
        AddButtons(object, object.name, out);
    }
    for (int i = 0; i < object.childCount(); ++i)
        CollectOverlays(*object.GetChild(i), out);
}

void OpenOverlays(json& out) {
    json overlays = json::array();
    for (platform::Scene* scene :
         {&platform::SceneManager::GetActiveScene(), &platform::SceneManager::PersistentScene()}) {
        for (int i = 0; i < scene->rootCount(); ++i)
            CollectOverlays(*scene->GetRoot(i), overlays);
    }
    out["overlays"] = overlays;
}

// The shell's moving parts that scripts check: the loading bar, the quit dialog's fade, the
// home buttons' scales and the theme of the pictures.
void Shell(json& out) {
    // Each part is written only if its object is found, so a missing key means that the part is
    // not there and not that its values are zero.
    if (const auto* loading = platform::Object::FindObjectOfType<LoadingSceneManager>()) {
        out["loading"] = {{"fill", loading->progressBar ? loading->progressBar->fillAmount : 0.0f},
                          {"progress", loading->progress},
                          {"isLoadDone", loading->isLoadDone},
                          {"speedLoad", loading->speedLoad}};
    }
    // The handle has the dialog's base type. The cast gives null both for an empty handle and for
    // another kind of dialog, and the key is left out in either case.
    if (const auto* quit =
            dynamic_cast<const QuitController*>(QuitDialog::QuitControllerIns.get())) {
        out["quit"] = {{"exitGameColor", quit->exitGameColor},
                       {"alpha", quit->ExitPanelColor ? quit->ExitPanelColor->color.a : 0.0f}};
    }
    if (const auto* home = platform::Object::FindObjectOfType<HomeController>()) {
        json scales = json::object();
        for (const auto* button : {home->btPlay.get(), home->btRate.get(), home->btSetting.get()}) {
            if (button) scales[button->name] = button->localScale.x;
        }
        out["home"] = {{"loopBtPlay", home->loopBtPlay}, {"scales", scales}};
    }
    if (const auto* theme = platform::Object::FindObjectOfType<NightOrDayImageController>()) {
        // Two counts instead of one flag, so that pictures left behind in the other theme show up.
        // An entry whose night and day pictures are the same adds to both, and one that shows
        // neither adds to none.
        int night = 0;
        int day = 0;
        for (const auto& entry : theme->NightDayList) {
            const auto* image = entry.gameObjectNightDay
                                    ? entry.gameObjectNightDay->GetComponent<platform::Image>()
                                    : nullptr;
            if (!image) continue;
            if (image->sprite == entry.nightIm) ++night;
            if (image->sprite == entry.DayIm) ++day;
        }
        const platform::Color title =
            theme->NameGame ? theme->NameGame->color : platform::Color::Clear();
        out["theme"] = {
            {"night_pictures", night},
            {"day_pictures", day},
            {"title",
             {std::lround(title.r * 255), std::lround(title.g * 255), std::lround(title.b * 255)}}};
    }
}

// A picture's name in the book, or its index when there is no book to look it up in.
json PictureName(platform::Sprite sprite) {
    if (pictures && sprite.valid() && sprite.index < pictures->size())
        return pictures->Name(sprite);
    return sprite.index;
}

// The sound level as stored, the volume the audio back end plays at, and the picture on
// each of the three sound buttons that shows.
void Sound(json& out) {
    const platform::Audio* audio = platform::Runtime::Current().audio();
    json icons = json::object();
    platform::Scene& scene = platform::SceneManager::GetActiveScene();
    for (const char* button : {"ONbuttonSetSound", "OnButtonSound", "BtSound2"}) {
        for (int i = 0; i < scene.rootCount(); ++i) {
            const platform::GameObject* found = scene.GetRoot(i)->FindDeep(button);
            const platform::GameObject* icon = found ? found->FindChild("Icon") : nullptr;
            const auto* image = icon ? icon->GetComponent<platform::Image>() : nullptr;
            // A hidden icon or a missing one does not end the search: the next root may hold a
            // button of the same name that shows. The first visible icon wins.
            if (!image || !icon->activeInHierarchy()) continue;
            icons[button] = PictureName(image->sprite);
            break;
        }
    }
    out["sound"] = {{"level", std::string(SoundController::LevelName(SoundController::Level()))},
                    {"volume", audio ? audio->Volume() : 0.0f},
                    {"icons", icons}};
    if (const auto* reminders = platform::Object::FindObjectOfType<ReminderSwitch>();
        reminders && reminders->icon) {
        out["reminders"] = {{"icon", PictureName(reminders->icon->sprite)}};
    }
}

// Collects the visible texts by object name, parents before children, so the first text of a name
// keeps the plain key.
void CollectTexts(const platform::GameObject& object, json& texts) {
    if (!object.activeInHierarchy()) return;
    if (const platform::Text* text = object.GetComponent<platform::Text>();
        text && text->enabled()) {
        std::string key = object.name;
        // A later text with a taken name gets its parent's name in front: a second Label, under
        // Box, becomes Box/Label. Only one level is added, so a further text with the same pair of
        // names replaces the one before it.
        if (texts.contains(key) && object.parent()) key = object.parent()->name + "/" + key;
        texts[key] = text->text;
    }
    for (int i = 0; i < object.childCount(); ++i)
        CollectTexts(*object.GetChild(i), texts);
}

void Texts(json& out) {
    json texts = json::object();
    // Only the active scene is read here, while the panel and overlay sections also go through the
    // persistent one.
    platform::Scene& scene = platform::SceneManager::GetActiveScene();
    for (int i = 0; i < scene.rootCount(); ++i)
        CollectTexts(*scene.GetRoot(i), texts);
    out["texts"] = texts;
}

// What the draw list puts at a canvas point before its item `below`: the window's colour,
// then each picture covering the point, its pixel there times its tint, blended by alpha.
platform::Color DrawnAt(const platform::DrawList& list, std::size_t below, platform::Vec2 at) {
    // Repaints a single point the way the window is painted: it starts from the background colour
    // and lays the items over it in list order, stopping before the item asked about.
    platform::Color c = platform::Runtime::Current().clearColor();
    for (std::size_t i = 0; i < below; ++i) {
        const platform::DrawItem& item = list[i];
        // Only upright pictures with a real size count. The size test also guards the divisions
        // below, and texts are passed over.
        if (item.kind != platform::DrawItem::Kind::Sprite || std::abs(item.rotation) > 0.5f ||
            item.size.x <= 0 || item.size.y <= 0) {
            continue;
        }
        // Turns the point into a place within the picture, 0 to 1 from the left and from the top.
        // Canvas y grows upwards and picture rows grow downwards, hence the changed sign in v.
        // With a centre at x = 100 and a width of 40, x = 110 gives u = 10 / 40 + 0.5 = 0.75.
        const float u = (at.x - item.center.x) / item.size.x + 0.5f;
        const float v = 0.5f - (at.y - item.center.y) / item.size.y;
        // Besides points outside the box, this leaves out the undrawn part of a partly filled
        // picture: at a fill of 0.5, a point at u = 0.6 shows what is behind.
        if (u < 0 || u >= 1 || v < 0 || v >= 1 || u > item.fill) continue;
        platform::Color pixel{1, 1, 1, 1};
        if (pictures && item.sprite.valid() && item.sprite.index < pictures->size()) {
            const platform::Pixmap& pm = pictures->Get(item.sprite);
            // Takes the pixel the point falls in, without smoothing. The limits keep a product
            // rounded up to the full width or height inside the picture.
            const std::uint32_t p = pm.at(std::min(static_cast<int>(u * pm.width), pm.width - 1),
                                          std::min(static_cast<int>(v * pm.height), pm.height - 1));
            pixel = {((p >> 24) & 0xFF) / 255.0f, ((p >> 16) & 0xFF) / 255.0f,
                     ((p >> 8) & 0xFF) / 255.0f, (p & 0xFF) / 255.0f};
        }
        // Ordinary alpha blending over what is there: black at alpha 0.25 over white leaves 1 *
        // 0.75 + 0 = 0.75 in each channel. The result stays opaque because the window's colour
        // lies under everything.
        const float a = pixel.a * item.color.a;
        c = {c.r * (1 - a) + pixel.r * item.color.r * a, c.g * (1 - a) + pixel.g * item.color.g * a,
             c.b * (1 - a) + pixel.b * item.color.b * a, 1};
    }
    return c;
}

// Whether a picture drawn after item `above` hides the canvas point: one that covers it with
// more than a faint pixel (a text the player must read that the banner draws over, say).
bool CoveredAt(const platform::DrawList& list, std::size_t above, platform::Vec2 at) {
    constexpr float kFaint = 0.1f;
    for (std::size_t i = above + 1; i < list.size(); ++i) {
        const platform::DrawItem& item = list[i];
        // A tint this faint can be passed over at once, since the pixel's own alpha, at most 1,
        // can only lower it.
        if (item.kind != platform::DrawItem::Kind::Sprite || std::abs(item.rotation) > 0.5f ||
            item.size.x <= 0 || item.size.y <= 0 || item.color.a <= kFaint) {
            continue;
        }
        const float u = (at.x - item.center.x) / item.size.x + 0.5f;
        const float v = 0.5f - (at.y - item.center.y) / item.size.y;
        if (u < 0 || u >= 1 || v < 0 || v >= 1 || u > item.fill) continue;
        float alpha = item.color.a;
        if (pictures && item.sprite.valid() && item.sprite.index < pictures->size()) {
            const platform::Pixmap& pm = pictures->Get(item.sprite);
            const std::uint32_t p = pm.at(std::min(static_cast<int>(u * pm.width), pm.width - 1),
                                          std::min(static_cast<int>(v * pm.height), pm.height - 1));
            alpha *= (p & 0xFF) / 255.0f;
        }
        // Each picture is judged alone, so two layers at alpha 0.08 do not add up to a cover.
        if (alpha > kFaint) return true;
    }
    return false;
}

// Whether two draw items are one text and an outline copy of it: the same words a few units
// apart.
bool OutlinePair(const platform::DrawItem& a, const platform::DrawItem& b) {
    // The limit holds for each axis by itself: copies at x = 100 and x = 103 may be a pair, those
    // at 100 and 109 are not. The colours must differ, so the copies that make up one outline do
    // not pair with each other.
    constexpr float kNear = 8.0f;
    return a.kind == platform::DrawItem::Kind::Text && b.kind == platform::DrawItem::Kind::Text &&
           a.text == b.text && std::abs(a.center.x - b.center.x) <= kNear &&
           std::abs(a.center.y - b.center.y) <= kNear && a.color != b.color;
}

// Every drawn text with its colour, its outline's colour if it has one, what is drawn behind
// its middle and its two sides, for the contrast checks, and whether a picture hides it.
void TextBackdrops(json& out) {
    platform::DrawList list;
    platform::Runtime::Current().BuildDrawList(list);
    auto rgb = [](platform::Color c) {
        return json::array({Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)});
    };
    json texts = json::array();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const platform::DrawItem& item = list[i];
        if (item.kind != platform::DrawItem::Kind::Text || item.text.empty()) continue;
        // How many items ahead and behind are searched. An outline is taken to be drawn before its
        // text, so an item with a partner after it is the outline and is skipped. With black
        // copies at 10 to 13 and the white text at 14, the first four each find 14 and drop out,
        // and 14 is reported with a black outline.
        constexpr std::size_t kCopies = 8;
        bool isOutline = false;
        for (std::size_t j = i + 1; j < list.size() && j <= i + kCopies; ++j)
            isOutline = isOutline || OutlinePair(item, list[j]);
        if (isOutline) continue;
        json outline = nullptr;
        // The test keeps the unsigned subtraction from wrapping: at i = 3 the search starts at 0,
        // as 3 - 8 would be a huge number. If several partners match, the last one gives the
        // colour.
        for (std::size_t j = i >= kCopies ? i - kCopies : 0; j < i; ++j) {
            if (OutlinePair(item, list[j])) outline = rgb(list[j].color);
        }
        json behind = json::array();
        // Shares of the text's width: a text 200 wide is sampled 50 to the left of its centre, at
        // the centre and 50 to the right, so a backdrop that changes along the words shows up.
        for (const float dx : {-0.25f, 0.0f, 0.25f}) {
            behind.push_back(
                rgb(DrawnAt(list, i, {item.center.x + dx * item.size.x, item.center.y})));
        }
        // Where its ink lands against its box, as the window lays it out.
        const float scale = platform::Runtime::Current().PixelScale();
        const platform::TextLayout::Rect ink =
            platform::TextLayout::Ink(item, scale, platform::Bound<platform::TextMetrics>());
        const json box = {item.center.x - item.size.x / 2, item.center.y - item.size.y / 2,
                          item.center.x + item.size.x / 2, item.center.y + item.size.y / 2};
        texts.push_back({{"text", std::string(item.text)},
                         {"color", rgb(item.color)},
                         {"size", item.fontSize},
                         {"outline", outline},
                         {"behind", behind},
                         {"covered", CoveredAt(list, i, {item.center.x, item.center.y})},
                         {"box", box},
                         {"ink", {ink.xMin, ink.yMin, ink.xMax, ink.yMax}},
                         {"lines", platform::TextLayout::Lines(item.text)}});
    }
    out["text_backdrops"] = texts;
}

// Keyboard and pad play: the button in the focus ring, the slot held by keys and its anchor
// cell, the bomb's target while it is aimed by keys, and the game controllers plugged in.
void Keys(json& out) {
    const platform::GameObject* focused = platform::FocusRing::Focused();
    // The held and bomb keys start as null and are filled in below, so they are present in every
    // dump and a script need not test for them.
    json keys{{"focus", focused ? json(focused->name) : json(nullptr)},
              {"held", nullptr},
              {"bomb", nullptr},
              {"pads", platform::Input::padsConnected()}};
    if (const KeyboardTray* tray = KeyboardTray::Ins.get(); tray && tray->heldSlot() >= 0) {
        keys["held"] = {{"slot", tray->heldSlot()},
                        {"anchor", {tray->anchorRow(), tray->anchorColumn()}}};
        // How far the held piece's first cell is drawn from the board cell it would land on.
        const GameController* game = GameController::GameControllerIns.get();
        const SquareController* board = SquareController::SquareControllerIns.get();
        const auto slot = static_cast<std::size_t>(tray->heldSlot());
        // The slot is checked against the list's size first, so a slot beyond it only leaves the
        // lift out.
        const PieceController* piece =
            game && slot < game->ListPiece.size() ? game->ListPiece[slot].get() : nullptr;
        // Goes through the 5 x 5 shape row by row up to its first filled cell, k = 7 being row 1,
        // column 2. That cell is matched with the first entry of listOnePiece, so the two must
        // keep the same order.
        for (int k = 0; piece && board && !piece->listOnePiece.empty() && k < 25; ++k) {
            if (piece->matrixBlock[k / 5][k % 5] != 1) continue;
            // The anchor stands for the middle of the shape, row 2 and column 2, hence the 2 taken
            // off: with the anchor on row 4, the shape's row 1 lands on row 3.
            const int r = tray->anchorRow() - 2 + k / 5;
            const int c = tray->anchorColumn() - 2 + k % 5;
            // Part of the shape may hang over the edge; there is no square to measure against
            // then, and the lift is left out.
            const OneSquare* under = r >= 0 && c >= 0 && r < Side() && c < Side()
                                         ? board->MatrixSquare[r][c].get()
                                         : nullptr;
            const platform::GameObject* drawn = piece->listOnePiece.front().get();
            if (under && drawn) {
                const platform::Vec3 d = drawn->position() - under->gameObject().position();
                keys["held"]["lift"] = {d.x, d.y};
            }
            // One cell is enough, since the lift is the offset of the piece's first cell; without
            // this, later cells would be compared with the first one's object.
            break;
        }
    }
    const platform::GameObject* play = platform::GameObject::Find("KeyboardPlay");
    const ItemKeys* items = play ? play->GetComponent<ItemKeys>() : nullptr;
    if (items && items->aiming()) keys["bomb"] = {items->targetRow(), items->targetColumn()};
    out["keys"] = keys;
}

}  // namespace

void StateDump::SetPictures(const platform::PictureBook* book) {
    pictures = book;
}

json StateDump::Capture() {
    // Starts as null and turns into an object with the first key. The library keeps an object's
    // keys sorted, so the order of the calls below does not show in the text.
    json out;
    out["frame"] = platform::Time::frameCount();
    out["scene"] = platform::SceneManager::GetActiveScene().name();
    out["prefs"] = Prefs();
    BoardView(out);
    Engine(out);
    Tray(out);
    Items(out);
    Coach(out);
    Overlays(out);
    Panels(out);
    OpenOverlays(out);
    Shell(out);
    Sound(out);
    Keys(out);
    Texts(out);
    TextBackdrops(out);
    const platform::Audio* audio = platform::Runtime::Current().audio();
    // A run without audio gives 0, the same as one in which no sound has been played.
    out["sounds_played"] = audio ? audio->PlayedCount() : 0;
    out["watching"] = platform::Runtime::Current().playerWatching();
    return out;
}

// With no indent given, dump writes no line breaks, and those inside strings are escaped, so each
// snapshot fills exactly one line and a reader can split a log of them by lines.
std::string StateDump::Line() {
    return Capture().dump();
}

}  // namespace plinkora
