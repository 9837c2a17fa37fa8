#pragma once

#include "scene/KestrelScene.h"

namespace platform {
class Button;
}  // namespace platform

// The game itself in the main scene: the score area, the game controller with its cell
// pool, the board in its frame, the tray, the item row, sound, the pause and game-over
// panels and the home overlay. Each call adds its objects under the canvas, in hierarchy
// (and so start) order, and fills the parts it makes.
namespace plinkora::assembly {

void BuildScoreArea(platform::GameObject* canvas, KestrelParts& parts,
                    const platform::PictureBook& book);
// The cell pool's template goes under templates.
void BuildController(platform::GameObject* canvas, KestrelParts& parts,
                     const platform::PictureBook& book, platform::GameObject* templates);
void BuildBoard(platform::GameObject* canvas, KestrelParts& parts, int boardSize,
                const platform::PictureBook& book, platform::GameObject* templates);
void BuildTray(platform::GameObject* canvas, KestrelParts& parts,
               const platform::PictureBook& book);
void BuildItems(platform::GameObject* canvas, KestrelParts& parts,
                const platform::PictureBook& book);
platform::Button* BuildPauseButton(platform::GameObject* canvas, const platform::PictureBook& book);
// The floating score, the praise and the bomb's notice over the board.
void BuildFloatingTexts(platform::GameObject* canvas, KestrelParts& parts);
void BuildSound(platform::GameObject* canvas, KestrelParts& parts,
                const platform::PictureBook& book, const KestrelScene::Clips& clips);
// The input blocker over the board while a drop settles.
void BuildBlocker(platform::GameObject* canvas, KestrelParts& parts,
                  const platform::PictureBook& book);
void BuildPausePanel(platform::GameObject* canvas, KestrelParts& parts,
                     const platform::PictureBook& book);
void BuildGameOverPanel(platform::GameObject* canvas, KestrelParts& parts,
                        const platform::PictureBook& book);
void BuildHomePanel(platform::GameObject* canvas, KestrelParts& parts,
                    const platform::PictureBook& book);
// The note that stays in sight for as long as nothing is saved.
void BuildSaveNotice(platform::GameObject* canvas, const platform::PictureBook& book);
// The pause button and the links between the controller and the panels.
void BindGame(KestrelParts& parts, platform::Button& pauseButton);

}  // namespace plinkora::assembly
