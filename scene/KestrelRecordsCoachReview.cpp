/*
 * Adds the coach, the pause box's hint button, the records panel and the post-game review to a
 * main scene whose other parts are already built. The constants give widgets their names, places
 * and sizes; the Build functions turn them into objects and hand the changing texts, sprites and
 * areas to the panel components. The home, pause, game-over and theme parts must be in place
 * first, and BuildCoach must run before BuildHintButton, which takes its handle from parts.coach.
 */
#include "scene/KestrelRecordsCoachReview.h"

#include <array>
#include <cstddef>
#include <functional>

#include "gameplay/CoachController.h"
#include "gameplay/PanelGameOver.h"
#include "gameplay/PauseController.h"
#include "gameplay/RecordsPanel.h"
#include "gameplay/ReviewPanel.h"
#include "platform/scene/GameObject.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "scene/KestrelValues.h"
#include "shell/HomeController.h"
#include "shell/NightOrDayImageController.h"

namespace plinkora::assembly {

using platform::Color;
using platform::GameObject;
using platform::TextAlign;
using platform::Vec2;
using platform::Vec3;

namespace {

// ---- The coach: hints, the marker after a weak drop ----

constexpr ButtonSpec kHintButton{"OnButtonHint", {262, 330, 0}, {120, 120},
                                 "button_round", "icon_hint",   nullptr};

// ---- The records panel behind the home screen's trophy ----

constexpr TextSpec kRecordsTitle{"RecordsTitle", N_("Records"), {0, 600, 0}, {640, 100}, 76,
                                 true,           kInk};
// Spans 320 to 420 across, starting where the 640-unit title ends, and stays inside the 900-unit
// box's edge at 450.
constexpr ButtonSpec kRecordsClose{"CloseRecords", {370, 640, 0}, {100, 100},
                                   "button_round", "icon_close",  nullptr};
// The label is both the object's name and its text; value is only the name of the object that
// shows the number.
struct RecordsRow {
    const char* label;
    const char* value;
};
// The order is fixed: BuildRecordsRows hands the values to the panel by index, so a moved row
// needs its assignment moved too.
constexpr RecordsRow kRecordsRows[] = {
    {N_("Best score"), "RecordBest"},   {N_("Games played"), "RecordPlayed"},
    {N_("Mean score"), "RecordMean"},   {N_("Median score"), "RecordMedian"},
    {N_("Total lines"), "RecordLines"}, {N_("Longest game"), "RecordLongest"},
};
// Rows run down from here at 480, 412, 344, 276, 208 and 140. A seventh at 72 would reach down to
// 42, into the plot's top scale label, which ends at 62.
constexpr float kRecordsRowTop = 480.0f;
constexpr float kRecordsRowPitch = 68.0f;

// The plot: axes in the theme's ink, scores as dots, the running best as a line; its scale
// on the left, the count of games under it.
constexpr Vec3 kPlotAt{40, -210, 0};
constexpr Vec2 kPlotSize{700, 500};
constexpr float kPlotHalf = kPlotSize.x / 2;
constexpr float kPlotRise = kPlotSize.y / 2;
// Places are relative to the plot's centre, not to the box.
struct Axis {
    Vec3 at;
    Vec2 size;
};
// The vertical and horizontal axes run 4 units past the plot at each end, so they close the
// corner. The two ticks mark the top and the middle, from -370 to the axis at -350.
constexpr Axis kPlotAxes[] = {
    {{-kPlotHalf, 0, 0}, {4, kPlotSize.y + 8}},
    {{0, -kPlotRise, 0}, {kPlotSize.x + 8, 4}},
    {{-kPlotHalf - 10, kPlotRise, 0}, {20, 3}},
    {{-kPlotHalf - 10, 0, 0}, {20, 3}},
};
// The box is centred at -430, so its right-aligned text ends at -370, the tick's outer end. Its
// left edge at -490 is -450 in the dialog box, exactly that box's edge, so it can't move further
// left.
constexpr TextSpec kPlotTop{
    "PlotTop",       "10", {-kPlotHalf - 80, kPlotRise, 0}, {120, 44}, 32, false, kInkSoft,
    TextAlign::Right};
constexpr TextSpec kPlotMiddle{"PlotMiddle", "5",      {-kPlotHalf - 80, 0, 0}, {120, 44}, 32,
                               false,        kInkSoft, TextAlign::Right};
// Fixed text: the scale starts at zero, so unlike the top and middle labels this one isn't handed
// to the panel.
constexpr TextSpec kPlotZero{
    "PlotZero",      "0", {-kPlotHalf - 80, -kPlotRise, 0}, {120, 44}, 32, false, kInkSoft,
    TextAlign::Right};
constexpr TextSpec kPlotGames{"PlotGames", N_("games"), {0, -kPlotRise - 44, 0}, {500, 44}, 34,
                              false,       kInkSoft};
constexpr TextSpec kRecordsEmpty{
    "RecordsEmpty", N_("No finished game yet"), {0, 0, 0}, {600, 60}, 40, false, kInkSoft};
// The legend under the plot, each mark with room for its words at the smallest window.
constexpr float kLegendY = kPlotAt.y - kPlotRise - 110;
// Starts at -280, just right of the dot that ends at -289; the other legend text starts at 60,
// past its line's end at 42.
constexpr TextSpec kLegendScore{
    "LegendScoreText", N_("score"),    {-160, kLegendY, 0}, {240, 44}, 34, false,
    kInkSoft,          TextAlign::Left};
constexpr TextSpec kLegendBest{
    "LegendBestText", N_("best so far"), {245, kLegendY, 0}, {370, 44}, 34, false,
    kInkSoft,         TextAlign::Left};

// ---- The post-game review, from the game-over panel ----

constexpr ButtonSpec kReviewButton{"OnButtonReview", {95, -394, 0}, {130, 130},
                                   "button_round",   "icon_review", nullptr};
constexpr TextSpec kReviewTitle{"ReviewTitle", N_("Review"), {0, 640, 0}, {640, 100}, 76,
                                true,          kInk};
// From the top: the step, the turning point's mark, the legend, the board, then the drop in
// words, four lines tall at the smallest window.
constexpr TextSpec kReviewStep{"ReviewStep", "", {0, 560, 0}, {800, 60}, 44, true, kInk};
constexpr TextSpec kReviewTurning{
    "ReviewTurning",           N_("Turning point"), {0, 500, 0}, {640, 56}, 40, true,
    Color::Rgba8(226, 64, 120)};
constexpr float kReviewLegendY = 430.0f;
constexpr TextSpec kReviewPlayed{"ReviewLegendPlayed",
                                 N_("played"),
                                 {-145, kReviewLegendY, 0},
                                 {240, 50},
                                 32,
                                 false,
                                 kInkSoft,
                                 platform::TextAlign::Left};
constexpr TextSpec kReviewBest{
    "ReviewLegendBest", N_("best spot"),          {200, kReviewLegendY, 0}, {290, 50}, 32, false,
    kInkSoft,           platform::TextAlign::Left};
// The square runs from 390 down to -350, leaving 15 units under the legend and 19 above the detail
// text.
constexpr Vec3 kReviewBoardAt{0, 20, 0};
constexpr Vec2 kReviewBoardSize{740, 740};
constexpr TextSpec kReviewDetail{"ReviewDetail", "", {0, -485, 0}, {840, 232}, 36, false, kInkSoft};
// Same order as the actions in BuildReviewPanel, which pairs them by index: previous, next, close.
constexpr ButtonSpec kReviewButtons[] = {
    {"ReviewPrevious", {-200, -675, 0}, {130, 130}, "button_round_blue", "icon_back", nullptr},
    {"ReviewNext", {200, -675, 0}, {130, 130}, "button_round_blue", "icon_next", nullptr},
    {"CloseReview", {370, 680, 0}, {100, 100}, "button_round", "icon_close", nullptr},
};

// The home row with the trophy shown: four buttons at an even pitch.
void ShowRecordsButton(Parts& parts) {
    constexpr std::array<const char*, 4> kRow{"btRank", "btRate", "btSetting", "ONbuttonSetSound"};
    GameObject* row = parts.home->gameObject().FindChild("PnButtonHome");
    // Without the row the trophy button isn't activated here either.
    if (!row) return;
    for (std::size_t i = 0; i < kRow.size(); ++i) {
        if (GameObject* button = row->FindChild(kRow[i])) {
            // Gives -285, -95, 95 and 285, centred on zero; the height is left as it was.
            button->localPosition.x = -285.0f + 190.0f * static_cast<float>(i);
        }
    }
    parts.home->btRank->SetActive(true);
}

void BuildRecordsRows(GameObject* box, RecordsPanel& records) {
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
               TextAlign::Left},
              box);
        // The value's box overlaps the label's from 0 to 100, but the texts start from opposite
        // outer edges, -400 and 400.
        values[i] = Label(
            {kRecordsRows[i].value, "0", {200, y, 0}, {400, 60}, 44, true, kInk, TextAlign::Right},
            box);
    }
    // Indexes follow kRecordsRows.
    records.bestText = values[0];
    records.playedText = values[1];
    records.meanText = values[2];
    records.medianText = values[3];
    records.linesText = values[4];
    records.longestText = values[5];
}

// The plot with its axes, scale and note, then its legend under it in the box.
void BuildRecordsPlot(GameObject* box, Parts& parts, RecordsPanel& records,
                      const platform::PictureBook& book) {
    GameObject* plot = Child("RecordsPlot", box, kPlotAt, kPlotSize);
    records.plotArea = plot;
    for (const Axis& axis : kPlotAxes) {
        platform::Image* line =
            Picture("PlotAxis", plot, axis.at, axis.size, book.Find("plot_axis_day"));
        // The line starts with its day sprite; the entry gives the theme both, night first and
        // then day.
        parts.theme->NightDayList.push_back(
            {&line->gameObject(), book.Find("plot_axis_night"), book.Find("plot_axis_day")});
    }
    records.topText = Label(kPlotTop, plot);
    records.middleText = Label(kPlotMiddle, plot);
    Label(kPlotZero, plot);
    records.gamesText = Label(kPlotGames, plot);
    records.emptyNote = &Label(kRecordsEmpty, plot)->gameObject();
    // Set before the legend below, which draws its score mark with this same sprite and the
    // panel's own colour, so legend and plot stay alike.
    records.dotSprite = book.Find("plot_dot");
    records.lineSprite = book.Find("white");
    Picture("LegendScore", box, {-300, kLegendY, 0}, {22, 22}, records.dotSprite,
            records.scoreColor);
    Label(kLegendScore, box);
    Picture("LegendBest", box, {20, kLegendY, 0}, {44, 5}, book.Find("white"), records.bestColor);
    Label(kLegendBest, box);
}

}  // namespace

void BuildCoach(GameObject* canvas, Parts& parts, const platform::PictureBook& book) {
    auto* coach = Child("CoachController", canvas, {}, {})->AddComponent<CoachController>();
    coach->ghostSprite = book.Find("hint_cell");
    coach->markerSprite = book.Find("coach_marker");
    parts.coach = coach;
}

// Needs the pause panel and the coach built already; a pause panel with no PauseBox simply gets no
// hint button.
void BuildHintButton(Parts& parts, const platform::PictureBook& book) {
    GameObject* box = parts.pause->PausePanel->FindChild("PauseBox");
    if (!box) return;
    MakeButton(kHintButton, box, book).button->onClick =
        Clicked([pause = parts.pause->handle<PauseController>(),
                 coach = parts.coach->handle<CoachController>()] {
            // The game is continued before the hint is asked for, as the button sits inside the
            // pause panel. Both handles are tested at the click, not when the button is built.
            if (pause) pause->OnButtonContinue();
            if (coach) coach->OnButtonHint();
        });
}

void BuildRecordsPanel(GameObject* canvas, Parts& parts, const platform::PictureBook& book) {
    const auto [panel, records, box] = DialogPanel<RecordsPanel>(
        "RecordsPanel", canvas, "RecordsBox", {900, 1420}, kRecordsTitle, book);
    MakeButton(kRecordsClose, box, book).button->onClick = Closes(panel);
    BuildRecordsRows(box, *records);
    BuildRecordsPlot(box, parts, *records, book);
    ShowRecordsButton(parts);
    // The trophy button belongs to the home screen, built earlier; only its click action is set
    // here.
    parts.home->btRank->GetComponent<platform::Button>()->onClick = Opens(panel);
}

void BuildReviewPanel(GameObject* canvas, Parts& parts, const platform::PictureBook& book) {
    const auto [panel, review, box] = DialogPanel<ReviewPanel>("ReviewPanel", canvas, "ReviewBox",
                                                               {900, 1520}, kReviewTitle, book);
    review->stepText = Label(kReviewStep, box);
    review->detailText = Label(kReviewDetail, box);
    // The drop's description can run over several lines, so this text wraps within its 840-unit
    // box.
    review->detailText->wrap = true;
    review->turningText = Label(kReviewTurning, box);
    review->boardArea = Child("ReviewBoard", box, kReviewBoardAt, kReviewBoardSize);
    // Both sprites must be set before the legend, which reads them back along with the panel's
    // tints.
    review->cellSprite = book.Find("review_cell");
    review->bestSprite = book.Find("coach_marker");
    // The legend: the marks as the board draws them, each with its word.
    Picture("LegendPlayed", box, {-300, kReviewLegendY, 0}, {44, 44}, review->cellSprite,
            review->playedTint);
    Label(kReviewPlayed, box);
    Picture("LegendBest", box, {20, kReviewLegendY, 0}, {48, 48}, review->bestSprite,
            review->bestTint);
    Label(kReviewBest, box);
    // Close goes through the panel's own method here, while the records panel uses the plain
    // Closes action.
    const std::array<std::function<void()>, 3> actions{
        Clicked(Call(review, &ReviewPanel::Previous)),
        Clicked(Call(review, &ReviewPanel::Next)),
        Clicked(Call(review, &ReviewPanel::Close)),
    };
    std::array<platform::Button*, 3> arrows{};
    for (std::size_t i = 0; i < actions.size(); ++i) {
        arrows[i] = MakeButton(kReviewButtons[i], box, book).button;
        arrows[i]->onClick = actions[i];
    }
    // Only the two step buttons are handed to the panel; the third entry in arrows is the close
    // button.
    review->previousButton = arrows[0];
    review->nextButton = arrows[1];

    GameObject* buttons = parts.gameOver->buttons.get();
    // The panel is complete by now; without the game-over buttons it just gets no button to open
    // it.
    if (!buttons) return;
    MakeButton(kReviewButton, buttons, book).button->onClick = Opens(panel);
}

}  // namespace plinkora::assembly
