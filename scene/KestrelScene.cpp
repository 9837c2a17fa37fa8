/*
 * Puts the main scene together from builders defined elsewhere and paints the extra pictures it
 * shows. The canvas comes first, then the game, the shell around it and the keys; landscape
 * adjustments run last, on finished objects. One Parts struct travels through these stages:
 * builders store pointers in it and later ones read them, so the order of calls matters.
 * Registering wraps the same build in a callback that the scene manager holds. Pictures are
 * painted separately and looked up by name in the book, so they must be added before a build needs
 * them.
 */
#include "scene/KestrelScene.h"

#include <array>
#include <utility>

#include "platform/media/Painter.h"
#include "platform/media/Pictures.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/FillWindow.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "scene/KestrelGame.h"
#include "scene/KestrelLandscape.h"
#include "scene/KestrelRecordsCoachReview.h"
#include "scene/KestrelSettings.h"
#include "scene/KestrelShell.h"
#include "scene/KestrelValues.h"
#include "scene/SeededDeals.h"
#include "scene/ShellPictures.h"
#include "shell/HomeController.h"
#include "shell/NightOrDayImageController.h"
#include "shell_base/FixedObject.h"

namespace plinkora {

using platform::Color;
using platform::GameObject;
using platform::Vec2;

namespace {

using namespace assembly;

// The canvas with the layout numbers on it and the background behind everything.
GameObject* BuildCanvas(Parts& parts, int boardSize, const platform::PictureBook& book) {
    GameObject* canvas = Child("Canvas", nullptr, {}, platform::kCanvasSize);
    // The later settings rows find their panel by name through this pointer.
    parts.canvas = canvas;
    parts.layout = canvas->AddComponent<FixedObject>();
    // Any size other than 8 or 10 leaves both flags false.
    parts.layout->Block8x8 = boardSize == 8;
    parts.layout->Block10x10 = boardSize == 10;
    parts.layout->CanvasGame = platform::kCanvasSize;
    Picture("Background", canvas, {}, platform::kCanvasSize, book.Find("background_day"))
        ->gameObject()
        .AddComponent<platform::FillWindow>();
    return canvas;
}

// The game, in hierarchy (and so start) order: what is drawn later sits on top.
void BuildGame(GameObject* canvas, Parts& parts, int boardSize, const platform::PictureBook& book,
               const KestrelScene::Clips& clips, std::optional<std::uint64_t> dealSeed,
               GameObject* templates) {
    BuildScoreArea(canvas, parts, book);
    BuildController(canvas, parts, book, templates);
    // Tests whether a seed was given, not its value, so a seed of 0 still counts. Without one the
    // object is not created at all.
    if (dealSeed)
        Child("SeededDeals", canvas, {}, {})->AddComponent<SeededDeals>()->seed = *dealSeed;
    BuildBoard(canvas, parts, boardSize, book, templates);
    BuildTray(canvas, parts, book);
    BuildItems(canvas, parts, book);
    BuildCoach(canvas, parts, book);
    // Parts has no field for this button, so it is kept in a local until the binding at the end.
    platform::Button* pause = BuildPauseButton(canvas, book);
    BuildFloatingTexts(canvas, parts);
    BuildSound(canvas, parts, book, clips);
    BuildBlocker(canvas, parts, book);
    BuildPausePanel(canvas, parts, book);
    // Takes no canvas because it goes into the pause panel, which must therefore be built already.
    BuildHintButton(parts, book);
    BuildGameOverPanel(canvas, parts, book);
    BuildHomePanel(canvas, parts, book);
    // Above every panel: it stays in sight for as long as nothing is saved.
    BuildSaveNotice(canvas, book);
    BindGame(parts, *pause);
}

// The shell around the game, its panels over the game's.
void BuildShell(GameObject* canvas, Parts& parts, int boardSize,
                const platform::PictureBook& book) {
    // Must exist before the settings panel, which adds its day and night icon to this controller's
    // list and binds a switch to it.
    parts.theme = Child("NightOrDayImageController", canvas, {}, {})
                      ->AddComponent<NightOrDayImageController>();
    // Dereferences the home controller, so the game stage must have run before the shell.
    TitleWithShadow(parts, &parts.home->gameObject());
    BuildHomeButtons(parts, book);
    BuildDecorations(parts, book);
    BuildRatePanel(canvas, parts, book);
    // Comes before the settings panel because the frame-rate switch takes its handle to this
    // object while it is being built.
    BuildFpsView(canvas, parts);
    BuildSettingPanel(canvas, parts, book);
    // Looks up the settings box by name and quietly adds nothing if it is missing, so it must
    // follow the panel. This row sits at 290 - 5 * 130 = -360, and the links move from -370 to
    // -500 to clear it.
    BuildCoachSetting(parts, book);
    // Its row index assumes the coach row is already there: it sits at 290 - 6 * 130 = -490, and
    // the links move on to -630. Swapping the two calls would not swap the rows.
    BuildBoardSizeSetting(parts, boardSize, book);
    BuildRecordsPanel(canvas, parts, book);
    BuildReviewPanel(canvas, parts, book);
    // Under the quit dialog, which must stay in sight over everything.
    BuildPromotion(canvas, parts, book);
    BuildQuitDialog(canvas, parts, book);
    // The readout had to be built early for its switch, so it is moved to the end of its siblings
    // here to be drawn over the panels added since.
    parts.fps->SetAsLastSibling();
    BindTheme(parts, book);
    BindBackKey(parts);
}

}  // namespace

// The parts start out null, so a builder that runs before the one it depends on would find a null
// pointer. The cell symbols switch keeps a reference to the book in its click handler, which is
// one reason the book must outlive the scene. The returned struct holds plain pointers and owns
// nothing.
KestrelParts KestrelScene::Build(platform::Scene& scene, int boardSize,
                                 const platform::PictureBook& book, const Clips& clips,
                                 std::optional<std::uint64_t> dealSeed) {
    // Templates live in the scene being built, so they go with it.
    GameObject* templates = scene.TemplateRoot();
    Parts parts;

    GameObject* canvas = BuildCanvas(parts, boardSize, book);
    BuildGame(canvas, parts, boardSize, book, clips, dealSeed, templates);
    BuildShell(canvas, parts, boardSize, book);
    BuildKeys(canvas, parts);
    // Both steps work on objects reached through the parts, so they come after the builders.
    if (platform::Canvas::Landscape()) {
        ApplyLandscape(parts, boardSize);
        FitPanels(parts);
    }
    return parts;
}

// Each picture is painted on a pixmap of its own and then moved into the book, so neither the
// pixmap nor its painter may be used after the Add.
void KestrelScene::AddPictures(platform::PictureBook& book) {
    // A golden three-pointed crown with jewels on its tips, for the best score.
    constexpr int kSize = 96;
    platform::Pixmap crown(kSize, kSize);
    platform::Painter painter(crown);
    const Color gold = Color::Rgba8(250, 192, 46);
    const Color deep = Color::Rgba8(214, 140, 24);
    const std::array<Vec2, 7> outline{Vec2{12, 74}, Vec2{10, 30}, Vec2{32, 50}, Vec2{48, 20},
                                      Vec2{64, 50}, Vec2{86, 30}, Vec2{84, 74}};
    // The shadow is the crown's own outline, painted first, shifted by 3 pixels and with a wider
    // edge.
    painter.SetEdge(3.0f);
    painter.SetOffset({0, 3});
    painter.FillPolygon(outline, deep.WithAlpha(0.35f));
    // Edge and offset stay set on the painter, so both are put back before the crown itself is
    // painted.
    painter.SetEdge(1.0f);
    painter.SetOffset({});
    painter.FillPolygon(outline, gold);
    // The band runs from 66 to 80, which covers the outline's bottom edge at 74.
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
    // The rim is inset 2 pixels more than the fill and its radius is 2 smaller, 16 against 18, so
    // the two corners run parallel.
    hintPainter.StrokeRoundedRect({6, 6, cell - 12, cell - 12}, 16, 5, Color::Rgba8(64, 150, 230));
    book.Add("hint_cell", std::move(hint));
    platform::Pixmap marker(platform::Pictures::kCellSize, platform::Pictures::kCellSize);
    // The radius stops 8 pixels short of the edge, so the 8-pixel stroke cannot be cut off.
    platform::Painter(marker).StrokeCircle({cell / 2, cell / 2}, cell / 2 - 8, 8, Color::White());
    book.Add("coach_marker", std::move(marker));
    // The records plot: its dots, and its axes in the day and the night ink.
    platform::Pixmap dot(32, 32);
    platform::Painter(dot).FillCircle({16, 16}, 14, Color::White());
    book.Add("plot_dot", std::move(dot));
    platform::Pixmap axisDay(8, 8);
    // The ink is painted into the picture, unlike the white dot, which is why day and night need
    // one each.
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
    // The handle starts (14, 16) from the lens centre, about 21 pixels away, so it meets the ring
    // of radius 20 without a gap.
    glassPainter.StrokeLine({56, 56}, {78, 78}, 10, Color::White());
    book.Add("icon_review", std::move(glass));
    for (const bool next : {false, true}) {
        platform::Pixmap arrow(kSize, kSize);
        // The two arrows mirror each other about the middle at 48: tips at 70 and 26, backs at 34
        // and 62.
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
    // Starts at 58, above the bulb's lowest point at 64, so the two join; the next piece starts 3
    // pixels below this one and reads as a separate ring.
    bulbPainter.FillRoundedRect({34, 58, 28, 14}, 4, Color::White());
    bulbPainter.FillRoundedRect({37, 75, 22, 8}, 3, Color::White());
    // Painted after the white bulb, which would otherwise cover it.
    bulbPainter.StrokeLine({48, 52}, {48, 36}, 4, Color::Rgba8(250, 192, 46));
    book.Add("icon_hint", std::move(bulb));

    // A cleared line lights up before it sweeps away: warm white by day, moonlight at night.
    for (const auto& [name, glow] : {std::pair{"cell_flash", Color::Rgba8(255, 238, 176)},
                                     std::pair{"cell_flash_night", Color::Rgba8(178, 206, 255)}}) {
        platform::Pixmap flash(platform::Pictures::kCellSize, platform::Pictures::kCellSize);
        // The size is reduced by 6, twice the inset of 3, to leave an equal margin on each side.
        platform::Painter(flash).BevelCell(
            {3, 3, platform::Pictures::kCellSize - 6.0f, platform::Pictures::kCellSize - 6.0f}, 20,
            glow);
        book.Add(name, std::move(flash));
    }
    ShellPictures::AddAll(book);
}

// The callback copies the clips but holds the book by reference, so the book must stay alive for
// as long as the scene can be loaded. Board size and seed are fixed at registration: another size
// needs another call, and each load with a seed starts from that same seed.
void KestrelScene::Register(int boardSize, const platform::PictureBook& book, const Clips& clips,
                            std::optional<std::uint64_t> dealSeed) {
    platform::SceneManager::Register(kName,
                                     [boardSize, &book, clips, dealSeed](platform::Scene& scene) {
                                         // The returned parts are dropped; the scene runs on the
                                         // bindings made during the build.
                                         Build(scene, boardSize, book, clips, dealSeed);
                                     });
}

}  // namespace plinkora
