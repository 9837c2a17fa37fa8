#pragma once

#include "scene/KestrelScene.h"

// The settings panel behind the home screen's gear: a row a switch, the links and the note
// they show under them.
namespace plinkora::assembly {

// The panel with sound, theme, reminders, frame rate and cell look; the gear opens it.
void BuildSettingPanel(platform::GameObject* canvas, KestrelParts& parts,
                       const platform::PictureBook& book);
// The coach's switch, a row under those: the links and the note move down a row's pitch
// and the box grows to hold them.
void BuildCoachSetting(KestrelParts& parts, const platform::PictureBook& book);
// The board size, a row under the coach's: its button names the size in play and switches
// to the other at once. The links and the note move down a row again.
void BuildBoardSizeSetting(KestrelParts& parts, int boardSize, const platform::PictureBook& book);
// The language, the last row: automatic (the desktop's) or one the player picks, each press
// the next choice, which every text follows at once and the next start keeps.
void BuildLanguageSetting(KestrelParts& parts, const platform::PictureBook& book);
// The grown panel centred in its box; the panel opens again after a board switch.
void CentreSettingPanel(KestrelParts& parts);

}  // namespace plinkora::assembly
