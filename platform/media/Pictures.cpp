/*
 * Draws the game's pictures in code, one pixmap per name, without reading image files. AddAll
 * walks Catalogue in order, hands each name to Paint and stores the result in the book; Paint
 * matches the name and either calls a helper or draws a simple shape on the spot. The helpers
 * share only constant colours and sizes: each makes its own pixmap and layers shapes on it from
 * back to front, so the order of the drawing calls is the stacking order. Catalogue and Paint list
 * the names separately, so a new picture needs an entry in both.
 */
#include "platform/media/Pictures.h"

#include <cmath>
#include <string>
#include <utility>

#include "platform/media/Painter.h"

namespace platform {
namespace {

constexpr int kCell = Pictures::kCellSize;
constexpr int kIcon = Pictures::kIconSize;

// Black at 24 percent opacity, so a shadow darkens what lies behind it instead of hiding it.
constexpr Color kShadowInk{0, 0, 0, 0.24f};
constexpr Color kGold = Color::Rgba8(255, 196, 46);
constexpr Color kGoldDeep = Color::Rgba8(226, 138, 22);

// The position is part of the picture names: cell_3 and cell_mark_3 both use entry 3, green. Entry
// 1 also colours icon_one_cell, so reordering the list changes that icon too.
const std::array<Color, Pictures::kPieceColors> kPalette{
    Color::Rgba8(236, 72, 84),    // red
    Color::Rgba8(255, 128, 36),   // orange
    Color::Rgba8(255, 210, 50),   // yellow
    Color::Rgba8(96, 198, 80),    // green
    Color::Rgba8(34, 190, 196),   // teal
    Color::Rgba8(62, 128, 240),   // blue
    Color::Rgba8(150, 96, 226),   // purple
    Color::Rgba8(242, 100, 176),  // pink
};

// Found by a search over sRGB for the widest smallest CIEDE2000 difference under the
// Machado (2009) simulations of protanopia and deuteranopia and under full colour vision,
// each colour kept bright and saturated enough to read as a game piece; the least is 23.8.
const std::array<Color, Pictures::kPieceColors> kSafePalette{
    Color::Rgba8(140, 29, 11),    // brick
    Color::Rgba8(200, 112, 0),    // amber
    Color::Rgba8(252, 233, 47),   // yellow
    Color::Rgba8(66, 255, 240),   // aqua
    Color::Rgba8(44, 169, 255),   // sky
    Color::Rgba8(58, 21, 255),    // ultramarine
    Color::Rgba8(141, 0, 85),     // wine
    Color::Rgba8(191, 109, 135),  // rose
};

// Callers shrink this rectangle with Inset, which moves all four sides: Inset(3) on a 128 pixel
// cell leaves a 122 pixel square at (3, 3).
RectF Whole(const Pixmap& p) {
    return {0, 0, static_cast<float>(p.width), static_cast<float>(p.height)};
}

Pixmap PieceCell(Color base) {
    Pixmap pm(kCell, kCell);
    Painter(pm).BevelCell(Whole(pm).Inset(3), 20, base);
    return pm;
}

// One symbol per piece colour, so no two pieces are told apart by hue alone: dark on a light
// cell, light on a dark one.
Pixmap MarkedCell(Color base, int symbol) {
    // The plain cell is painted first and the symbol goes on top of it, so marked and unmarked
    // cells share one shape.
    Pixmap pm = PieceCell(base);
    Painter p(pm);
    // A weighted brightness in which green counts most, as it does to the eye. With components
    // from 0 to 1, the standard red comes to about 0.42 and gets white ink, while the standard
    // green comes to about 0.66 and gets dark ink.
    const float luminance = 0.2126f * base.r + 0.7152f * base.g + 0.0722f * base.b;
    const Color ink =
        luminance > 0.45f ? Color{0.1f, 0.07f, 0.05f, 0.8f} : Color{1.0f, 1.0f, 1.0f, 0.9f};
    // The centre is (64, 66), two pixels below the middle of the cell. The symbols take their
    // extent from r, but line widths and the square's corner radius are fixed pixels and do not
    // follow a change of r.
    const Vec2 c{kCell / 2.0f, kCell / 2.0f + 2.0f};
    constexpr float r = 24.0f;
    // Paint passes 0 to 7, so the default branch draws the star for 7. A further piece colour
    // would need its own case, or it would repeat the star and break the rule of one symbol per
    // colour.
    switch (symbol) {
        case 0:
            p.FillCircle(c, r * 0.7f, ink);
            break;
        case 1:
            p.FillRoundedRect({c.x - r * 0.8f, c.y - r * 0.8f, r * 1.6f, r * 1.6f}, 3, ink);
            break;
        case 2: {
            const std::array<Vec2, 3> t{Vec2{c.x, c.y - r}, Vec2{c.x + r, c.y + r * 0.75f},
                                        Vec2{c.x - r, c.y + r * 0.75f}};
            p.FillPolygon(t, ink);
            break;
        }
        case 3: {
            const std::array<Vec2, 4> d{Vec2{c.x, c.y - r}, Vec2{c.x + r, c.y}, Vec2{c.x, c.y + r},
                                        Vec2{c.x - r, c.y}};
            p.FillPolygon(d, ink);
            break;
        }
        case 4:
            p.StrokeLine({c.x - r, c.y}, {c.x + r, c.y}, 11, ink);
            p.StrokeLine({c.x, c.y - r}, {c.x, c.y + r}, 11, ink);
            break;
        case 5:
            p.StrokeCircle(c, r * 0.8f, 8, ink);
            break;
        case 6:
            p.StrokeLine({c.x - r * 0.8f, c.y - r * 0.8f}, {c.x + r * 0.8f, c.y + r * 0.8f}, 10,
                         ink);
            p.StrokeLine({c.x - r * 0.8f, c.y + r * 0.8f}, {c.x + r * 0.8f, c.y - r * 0.8f}, 10,
                         ink);
            break;
        default: {
            // Ten corners alternate between an outer radius of 26.4 and an inner one of 10.8, a
            // tenth of a turn apart. The first angle is minus a quarter turn, which points up
            // because y grows downwards: corner 0 lands at (64, 39.6).
            std::array<Vec2, 10> star{};
            for (int i = 0; i < 10; ++i) {
                const float radius = i % 2 == 0 ? r * 1.1f : r * 0.45f;
                const float angle = -1.5707963f + static_cast<float>(i) * 0.6283185f;
                star[static_cast<std::size_t>(i)] = {c.x + radius * std::cos(angle),
                                                     c.y + radius * std::sin(angle)};
            }
            p.FillPolygon(star, ink);
            break;
        }
    }
    return pm;
}

// Uses the same inset as PieceCell, so a piece drawn over an empty cell at the same place and size
// lines up with the hollow.
Pixmap EmptyCell(Color base) {
    Pixmap pm(kCell, kCell);
    Painter(pm).InsetCell(Whole(pm).Inset(3), 18, base);
    return pm;
}

// The rectangle is grown by two pixels a side, so its smoothed border falls outside the pixmap and
// the picture is filled right up to its edges.
Pixmap Gradient(int w, int h, Color top, Color bottom) {
    Pixmap pm(w, h);
    Painter(pm).FillRoundedRectGradient(Whole(pm).Inset(-2), 0, top, bottom);
    return pm;
}

// Four layers make the button look raised: a soft shadow 8 pixels down, a darker disc 6 pixels
// down that shows as the lower lip, the lit face, then gloss and a light outline. The face centre
// is at y 76 rather than 80 to leave room below for the lip and shadow.
Pixmap RoundButton(Color light, Color base) {
    Pixmap pm(160, 160);
    Painter p(pm);
    const Vec2 c{80, 76};
    const float r = 70;
    p.SetEdge(6);
    p.FillCircle(c + Vec2{0, 8}, r, kShadowInk);
    // The wide edge is for the shadow alone; without this reset the lip and face would be blurred
    // as well.
    p.SetEdge(1);
    p.FillCircle(c + Vec2{0, 6}, r, Darker(base, 0.35f));
    p.FillCircleGradient(c, r, light, base);
    // The gloss box is 124 pixels square with radius 62, hence a circle. It starts 6 pixels below
    // the top of the face and ends 10 above the bottom, so it sits slightly high, like light from
    // above.
    p.Gloss({c.x - r + 8, c.y - r + 6, 2 * r - 16, 2 * r - 16}, r - 8, 0.35f);
    p.StrokeCircle(c, r - 1, 2, Lighter(light, 0.4f).WithAlpha(0.6f));
    return pm;
}

// Built in the same layers as RoundButton. The radius of 63 is half the face height of 126, which
// makes the ends full half circles; a change of height needs a matching radius. The gloss is inset
// by 7 and its radius reduced by 7, so its curve stays parallel to the face.
Pixmap WideButton(Color light, Color base) {
    Pixmap pm(420, 150);
    Painter p(pm);
    const RectF face{8, 6, 404, 126};
    const float r = 63;
    p.SetEdge(6);
    p.FillRoundedRect({face.x, face.y + 10, face.w, face.h}, r, kShadowInk);
    p.SetEdge(1);
    p.FillRoundedRect({face.x, face.y + 8, face.w, face.h}, r, Darker(base, 0.35f));
    p.FillRoundedRectGradient(face, r, light, base);
    p.Gloss(face.Inset(7), r - 7, 0.32f);
    p.StrokeRoundedRect(face, r, 2, Lighter(light, 0.4f).WithAlpha(0.6f));
    return pm;
}

// An 88 pixel square at (4, 4). The margin leaves room for shadows drawn 3 pixels lower, whose box
// then ends at 95 of 96.
RectF IconBox() {
    return RectF{0, 0, kIcon, kIcon}.Inset(4);
}

Pixmap WhiteIcon(Icon icon) {
    Pixmap pm(kIcon, kIcon);
    Painter p(pm);
    // The shadow is the same icon drawn lower with a wide edge. Both edge and offset must be put
    // back before the white icon, or it would come out blurred and shifted.
    p.SetEdge(3);
    p.SetOffset({0, 3});
    p.DrawIcon(icon, IconBox(), kShadowInk);
    p.SetEdge(1);
    p.SetOffset({});
    p.DrawIcon(icon, IconBox(), Color::White());
    return pm;
}

// A coloured icon: a soft shadow, a deeper rim and the face inset inside it.
Pixmap RimmedIcon(Icon icon, Color face, Color rim) {
    Pixmap pm(kIcon, kIcon);
    Painter p(pm);
    p.SetEdge(3);
    p.SetOffset({0, 3});
    p.DrawIcon(icon, IconBox(), kShadowInk);
    p.SetEdge(1);
    p.SetOffset({});
    p.DrawIcon(icon, IconBox(), rim);
    // The smaller box, 78 pixels at (9, 9), has the same centre as the rim's box, so the deeper
    // colour drawn before it remains visible around the face.
    p.DrawIcon(icon, IconBox().Inset(5), face);
    return pm;
}

// A new painter on the finished icon draws over what is there, so the translucent highlight lies
// on top of the face, up and left of the centre.
Pixmap StarIcon() {
    Pixmap pm = RimmedIcon(Icon::Star, kGold, kGoldDeep);
    Painter(pm).SoftCircle({38, 38}, 18, Color{1, 1, 1, 0.55f});
    return pm;
}

Pixmap SunIcon() {
    Pixmap pm = RimmedIcon(Icon::Sun, kGold, kGoldDeep);
    Painter p(pm);
    // The disc is centred at (48, 48), the middle of the icon, and covers the centre of the flat
    // sun with a shaded one.
    p.FillCircleGradient({48, 48}, 13, Color::Rgba8(255, 236, 150), kGold);
    return pm;
}

Pixmap MoonIcon() {
    return RimmedIcon(Icon::Moon, Color::Rgba8(252, 240, 180), Color::Rgba8(214, 186, 98));
}

Pixmap BombIcon() {
    Pixmap pm(kIcon, kIcon);
    Painter p(pm);
    const RectF box = IconBox();
    // One hundredth of the box width, 0.88 pixels here, so the positions below are percentages of
    // the box and follow it if it changes. The spark, at 82 and 24, lands at about (76.2, 25.1).
    const float u = box.w / 100;
    p.SetEdge(3);
    p.SetOffset({0, 3});
    p.DrawIcon(Icon::Bomb, box, kShadowInk);
    p.SetEdge(1);
    p.SetOffset({});
    p.DrawIcon(Icon::Bomb, box, Color::Rgba8(52, 56, 74));
    p.SoftCircle({box.x + 34 * u, box.y + 46 * u}, 16 * u, Color{1, 1, 1, 0.55f});
    // The lit spark at the end of the fuse.
    const Vec2 spark{box.x + 82 * u, box.y + 24 * u};
    // Glow, orange spark and pale spark share one centre and shrink in turn, which gives a hot
    // core. Each box starts half its width before the centre: 18 for 36, 10 for 20.
    p.SoftCircle(spark, 22 * u, Color::Rgba8(255, 190, 60, 220));
    p.DrawIcon(Icon::Spark, {spark.x - 18 * u, spark.y - 18 * u, 36 * u, 36 * u},
               Color::Rgba8(255, 150, 30));
    p.DrawIcon(Icon::Spark, {spark.x - 10 * u, spark.y - 10 * u, 20 * u, 20 * u},
               Color::Rgba8(255, 250, 210));
    return pm;
}

Pixmap OneCellIcon() {
    Pixmap pm(kIcon, kIcon);
    Painter p(pm);
    // Centred across, from 22 to 74 of 96, but two pixels high of the middle, as the shadow
    // reaches 4 pixels further down.
    const RectF cell{22, 20, 52, 52};
    p.SetEdge(4);
    p.FillRoundedRect({cell.x, cell.y + 4, cell.w, cell.h}, 10, kShadowInk);
    p.SetEdge(1);
    p.BevelCell(cell, 10, kPalette[1]);
    return pm;
}

Pixmap Panel() {
    Pixmap pm(480, 600);
    Painter p(pm);
    const RectF r = Whole(pm).Inset(2);
    p.FillRoundedRectGradient(r, 44, Color::Rgba8(255, 252, 246), Color::Rgba8(245, 235, 219));
    p.StrokeRoundedRect(r, 44, 4, Color::Rgba8(224, 204, 176));
    // The light inner line is inset by 4, the width of the border, and its radius drops from 44 to
    // 40 so both corners curve around the same point.
    p.StrokeRoundedRect(r.Inset(4), 40, 2, Color{1, 1, 1, 0.8f});
    return pm;
}

// Inside the margin of 32 lies a rectangle of 480 x 600 with radius 44, the size and corner of
// Panel. Changing either in Panel means changing it here, or the shadow no longer follows the
// panel.
Pixmap PanelShadow() {
    Pixmap pm(544, 664);
    Painter(pm).DropShadow(Whole(pm).Inset(32), 44, 24, Color{0, 0, 0, 0.45f});
    return pm;
}

Pixmap Badge() {
    Pixmap pm(48, 48);
    Painter p(pm);
    // The white rim is what the red disc leaves uncovered: radius 23 less 19, so 4 pixels.
    p.FillCircle({24, 24}, 23, Color::White());
    p.FillCircleGradient({24, 24}, 19, Color::Rgba8(255, 98, 96), Color::Rgba8(214, 40, 58));
    return pm;
}

// Each radius is half the height of its shape, 18 of 36 for the bar and 15 of 30 for the gloss, so
// the ends are round.
Pixmap FillBar() {
    Pixmap pm(512, 40);
    Painter p(pm);
    const RectF r = Whole(pm).Inset(2);
    p.FillRoundedRectGradient(r, 18, Color::Rgba8(170, 236, 120), Color::Rgba8(70, 178, 72));
    p.Gloss(r.Inset(3), 15, 0.35f);
    return pm;
}

Pixmap FillBarTrack() {
    Pixmap pm(512, 40);
    // Inset by 1 where the bar is inset by 2, so the track shows as a one pixel edge around a full
    // bar drawn at the same place.
    Painter(pm).FillRoundedRect(Whole(pm).Inset(1), 19, Color{0, 0, 0, 0.35f});
    return pm;
}

}  // namespace

const std::array<Color, Pictures::kPieceColors>& Pictures::PiecePalette() {
    return kPalette;
}

const std::array<Color, Pictures::kPieceColors>& Pictures::ColourBlindPalette() {
    return kSafePalette;
}

// The names are views of string literals, which live as long as the program, so entries may be
// kept after the list is gone. The sizes are written by hand and must match what Paint produces;
// nothing here compares them.
std::vector<Pictures::Entry> Pictures::Catalogue() {
    std::vector<Entry> list;
    static constexpr std::array<std::string_view, kPieceColors> kCells{
        "cell_0", "cell_1", "cell_2", "cell_3", "cell_4", "cell_5", "cell_6", "cell_7"};
    static constexpr std::array<std::string_view, 2 * kPieceColors> kMarked{
        "cell_mark_0", "cell_mark_1", "cell_mark_2", "cell_mark_3", "cell_mark_4", "cell_mark_5",
        "cell_mark_6", "cell_mark_7", "cell_safe_0", "cell_safe_1", "cell_safe_2", "cell_safe_3",
        "cell_safe_4", "cell_safe_5", "cell_safe_6", "cell_safe_7"};
    for (std::string_view name : kCells)
        list.push_back({name, {kCell, kCell}});
    for (std::string_view name : kMarked)
        list.push_back({name, {kCell, kCell}});
    list.push_back({"cell_empty_day", {kCell, kCell}});
    list.push_back({"cell_empty_night", {kCell, kCell}});
    list.push_back({"background_day", {32, 512}});
    list.push_back({"background_night", {32, 512}});
    list.push_back({"board_frame", {256, 256}});
    list.push_back({"slot_plate", {256, 256}});
    list.push_back({"panel", {480, 600}});
    list.push_back({"panel_shadow", {544, 664}});
    list.push_back({"button_round", {160, 160}});
    list.push_back({"button_round_blue", {160, 160}});
    list.push_back({"button_wide", {420, 150}});
    list.push_back({"button_wide_blue", {420, 150}});
    for (std::string_view name :
         {"icon_pause", "icon_play", "icon_home", "icon_replay", "icon_sound_on", "icon_sound_off",
          "icon_continue", "icon_close", "icon_change_pieces", "icon_video", "icon_day",
          "icon_night", "icon_star", "icon_bomb", "icon_one_cell"}) {
        list.push_back({name, {kIcon, kIcon}});
    }
    list.push_back({"badge", {48, 48}});
    list.push_back({"circle", {64, 64}});
    list.push_back({"dot_soft", {64, 64}});
    list.push_back({"fill_bar", {512, 40}});
    list.push_back({"fill_bar_track", {512, 40}});
    list.push_back({"white", {8, 8}});
    return list;
}

// Tries the numbered cells first, then compares whole names, which are case sensitive. Each call
// paints afresh and keeps nothing, so a caller who needs a picture repeatedly should hold on to
// it.
Pixmap Pictures::Paint(std::string_view name) {
    // The exact length keeps longer names such as cell_empty_day out of this branch. The digit
    // must be 0 to 7, so cell_8 matches nothing and ends as an empty pixmap.
    if (name.starts_with("cell_") && name.size() == 6 && name[5] >= '0' &&
        name[5] < '0' + kPieceColors) {
        return PieceCell(kPalette[name[5] - '0']);
    }
    for (const auto& [prefix, palette] :
         {std::pair{std::string_view("cell_mark_"), &kPalette},
          std::pair{std::string_view("cell_safe_"), &kSafePalette}}) {
        if (name.size() == prefix.size() + 1 && name.starts_with(prefix) && name.back() >= '0' &&
            name.back() < '0' + kPieceColors) {
            // One digit picks both colour and symbol: cell_safe_3 is aqua with the diamond,
            // cell_mark_3 green with the same diamond.
            const int k = name.back() - '0';
            return MarkedCell((*palette)[static_cast<std::size_t>(k)], k);
        }
    }
    if (name == "cell_empty_day") return EmptyCell(Color::Rgba8(232, 218, 196));
    if (name == "cell_empty_night") return EmptyCell(Color::Rgba8(50, 64, 104));
    if (name == "background_day") return Gradient(32, 512, kDayTop, kDayBottom);
    if (name == "background_night") return Gradient(32, 512, kNightTop, kNightBottom);
    if (name == "board_frame") {
        // The board's corner cells, rounded themselves, sit a quarter cell in from the edge:
        // a corner this tight stays around them at either board size and any window size.
        Pixmap pm(256, 256);
        Painter(pm).FillRoundedRect(Whole(pm).Inset(2), 10, Color::White());
        return pm;
    }
    if (name == "slot_plate") {
        // A rim four pixels wide stays one unbroken line when drawn at a third of the size.
        Pixmap pm(256, 256);
        Painter p(pm);
        p.FillRoundedRect(Whole(pm).Inset(2), 28, Color::White());
        p.StrokeRoundedRect(Whole(pm).Inset(2), 28, 4, Color::Rgba8(214, 214, 214));
        return pm;
    }
    if (name == "panel") return Panel();
    if (name == "panel_shadow") return PanelShadow();
    if (name == "button_round") {
        return RoundButton(Color::Rgba8(255, 196, 92), Color::Rgba8(246, 126, 34));
    }
    if (name == "button_round_blue") {
        return RoundButton(Color::Rgba8(120, 196, 255), Color::Rgba8(44, 112, 226));
    }
    if (name == "button_wide") {
        return WideButton(Color::Rgba8(150, 228, 104), Color::Rgba8(58, 168, 62));
    }
    if (name == "button_wide_blue") {
        return WideButton(Color::Rgba8(120, 196, 255), Color::Rgba8(44, 112, 226));
    }
    if (name == "icon_pause") return WhiteIcon(Icon::Pause);
    if (name == "icon_play") return WhiteIcon(Icon::Play);
    if (name == "icon_home") return WhiteIcon(Icon::Home);
    if (name == "icon_replay") return WhiteIcon(Icon::Replay);
    if (name == "icon_sound_on") return WhiteIcon(Icon::SoundOn);
    if (name == "icon_sound_off") return WhiteIcon(Icon::SoundOff);
    if (name == "icon_continue") return WhiteIcon(Icon::Continue);
    if (name == "icon_close") return WhiteIcon(Icon::Close);
    if (name == "icon_change_pieces") return WhiteIcon(Icon::ChangePieces);
    if (name == "icon_video") return WhiteIcon(Icon::Video);
    if (name == "icon_day") return SunIcon();
    if (name == "icon_night") return MoonIcon();
    if (name == "icon_star") return StarIcon();
    if (name == "icon_bomb") return BombIcon();
    if (name == "icon_one_cell") return OneCellIcon();
    if (name == "badge") return Badge();
    if (name == "circle") {
        Pixmap pm(64, 64);
        // Radius 31 in a 64 pixel square leaves one pixel around the disc for its smoothed edge.
        Painter(pm).FillCircle({32, 32}, 31, Color::White());
        return pm;
    }
    if (name == "dot_soft") {
        Pixmap pm(64, 64);
        Painter(pm).SoftCircle({32, 32}, 32, Color::White());
        return pm;
    }
    if (name == "fill_bar") return FillBar();
    if (name == "fill_bar_track") return FillBarTrack();
    if (name == "white") {
        Pixmap pm(8, 8);
        // Clear fills the pixmap to its borders, so a stretched copy has no soft or transparent
        // edge.
        Painter(pm).Clear(Color::White());
        return pm;
    }
    return Pixmap{};
}

// Every picture is painted during this call, so its cost is that of the whole catalogue.
void Pictures::AddAll(PictureBook& book) {
    for (const Entry& entry : Catalogue())
        book.Add(std::string(entry.name), Paint(entry.name));
}

}  // namespace platform
