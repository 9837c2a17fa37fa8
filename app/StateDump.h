#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace platform {
class PictureBook;
}

namespace plinkora {

// The game's state as one JSON object, for scripted checks:
//   "prefs"         every stored key and its value
//   "board_view"    N rows, '#' where the cell view is occupied
//   "board_pictures" N rows, the picture index of each occupied cell view ('.' free)
//   "board_colors"  N rows of N [r, g, b, a] (0-255): each cell's foreground image as drawn,
//                   its tint times its picture's mean colour and alpha (needs SetPictures)
//   "engine_board"  N rows from the engine's board; "engine_score" its score
//   "tray"          per slot: letter, active, picture, where the piece rests ("at") and
//                   whether it is drawn over everything ("on_top", while held)
//   "geometry"      the board side, the cell pitch, cell (0, 0)'s centre, the drag lift and
//                   "canvas": [width, height] of what the window shows, in canvas units
//   "active"        the active panels and overlays (pnRaycast while it blocks touches)
//   "overlays"      in drawing order, every open panel, dialog and advert ("kind": "panel",
//                   the bounds of what it draws), the backdrops behind them ("backdrop") and
//                   their buttons ("button"), each {"name", "kind", "panel" (backdrops and
//                   buttons: whose), "rect": [x_min, y_min, x_max, y_max] in canvas units,
//                   "blocks": whether every touch over the rect lands on it (or, for a
//                   panel and a backdrop, on its panel)}
//   "texts"         object name → text of every active text (parent/name when repeated)
//   "hint"          while a hint shows: its steps [{"piece","row","column"}] in playing order
//   "coach_marker"  while the marker after a weak drop shows: {"piece","row","column"}
//   "sound"         {"level": "off" | "low" | "medium" | "high" as stored, "volume": what the
//                   audio back end plays at (0..1), "icons": shown button's name → its picture}
//   "reminders"     while the settings show: {"icon": the reminders switch's picture}
//   "sounds_played" one-shots the audio back end was asked for; "frame" frames run so far
class StateDump {
public:
    // The pictures the scene draws with, for board_colors; the book must outlive every dump.
    static void SetPictures(const platform::PictureBook* book);
    static nlohmann::json Capture();
    // Capture() on one line.
    static std::string Line();
};

}  // namespace plinkora
