#pragma once

#include "scene/KestrelScene.h"

// What looks back at the player's games in the main scene: the coach with its hint button,
// the records panel behind the home screen's trophy and the review from the game-over panel.
namespace plinkora::assembly {

// Over the board and tray, under every panel.
void BuildCoach(platform::GameObject* canvas, KestrelParts& parts,
                const platform::PictureBook& book);
// The pause panel's hint: back to the board, where the hint shows.
void BuildHintButton(KestrelParts& parts, const platform::PictureBook& book);
// The panel, and the trophy on the home row that opens it.
void BuildRecordsPanel(platform::GameObject* canvas, KestrelParts& parts,
                       const platform::PictureBook& book);
// The panel, and the game-over panel's button that opens it.
void BuildReviewPanel(platform::GameObject* canvas, KestrelParts& parts,
                      const platform::PictureBook& book);

}  // namespace plinkora::assembly
