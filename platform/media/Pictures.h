#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "platform/media/Letterbox.h"
#include "platform/scene/Math.h"
#include "platform/widgets/Sprite.h"

namespace platform {

// Paints, at start-up, every picture the game shows and adds it to a PictureBook under a
// stable name. Cells are 128 px so they stay crisp at 76-96 canvas units on a 1080 x 1920
// window; icons are white unless named otherwise, so a tint colours them.
//
//   cell_0 .. cell_7         128 x 128  raised piece cells: red, orange, yellow, green,
//                                       teal, blue, purple, pink
//   cell_mark_0 .. cell_mark_7  128 x 128  the same cells, each with its own small symbol:
//                                       dot, square, triangle, diamond, plus, ring, cross,
//                                       star
//   cell_safe_0 .. cell_safe_7  128 x 128  the symbols on a palette chosen to stay apart for
//                                       deuteranopia and protanopia
//   cell_empty_day           128 x 128  sunken empty cell for the day board
//   cell_empty_night         128 x 128  sunken empty cell for the night board
//   background_day           32 x 512   vertical gradient behind the day scene
//   background_night         32 x 512   vertical gradient behind the night scene
//   board_frame              256 x 256  white square behind the board, its corners rounded
//                                       just enough to stay around the corner cells (tint it)
//   slot_plate               256 x 256  white rounded square with a light grey rim, for a
//                                       tray slot (tint it)
//   panel                    480 x 600  cream rounded dialog panel with a border
//   panel_shadow             544 x 664  soft shadow for a panel (panel + 32 px a side)
//   button_round             160 x 160  orange round button
//   button_round_blue        160 x 160  blue round button
//   button_wide              420 x 150  green pill button
//   button_wide_blue         420 x 150  blue pill button
//   icon_pause, icon_play, icon_home, icon_replay, icon_sound_on, icon_sound_off,
//   icon_continue, icon_close, icon_change_pieces, icon_video
//                            96 x 96    white icons for the buttons
//   icon_day                 96 x 96    golden sun (theme button)
//   icon_night               96 x 96    pale moon (theme button)
//   icon_star                96 x 96    golden star
//   icon_bomb                96 x 96    dark bomb with a lit fuse
//   icon_one_cell            96 x 96    a single raised cell
//   badge                    48 x 48    red counter badge with a white rim
//   circle                   64 x 64    white disc (tint it)
//   dot_soft                 64 x 64    white glow fading to nothing (effects)
//   fill_bar                 512 x 40   loading bar, green to yellow, fills from the left
//   fill_bar_track           512 x 40   the dark, translucent track under the bar
//   white                    8 x 8      plain white square for tinted rectangles
class Pictures {
public:
    static constexpr int kCellSize = 128;
    static constexpr int kIconSize = 96;
    static constexpr int kPieceColors = 8;

    // Paints every picture and adds it to the book.
    static void AddAll(PictureBook& book);

    // The piece colours of cell_0 .. cell_7, in that order.
    static const std::array<Color, kPieceColors>& PiecePalette();
    // The colours of cell_safe_0 .. cell_safe_7: every pair keeps a CIEDE2000 difference of
    // at least 15 seen with deuteranopia or protanopia, as with full colour vision.
    static const std::array<Color, kPieceColors>& ColourBlindPalette();
    // Every picture name with its size, in the order AddAll adds them.
    struct Entry {
        std::string_view name;
        PixelSize size;
    };
    static std::vector<Entry> Catalogue();

    // The scene's background colours at the top and bottom of the screen.
    static constexpr Color kDayTop = Color::Rgba8(252, 244, 230);
    static constexpr Color kDayBottom = Color::Rgba8(238, 222, 198);
    static constexpr Color kNightTop = Color::Rgba8(38, 50, 84);
    static constexpr Color kNightBottom = Color::Rgba8(20, 27, 50);

    // Paints one picture by name; an empty pixmap for a name not in the catalogue.
    static Pixmap Paint(std::string_view name);
};

}  // namespace platform
