#pragma once

#include "scene/KestrelScene.h"

// The shell around the game in the main scene: the home overlay's title and buttons, its
// decorations, the rating and quit dialogs, the frame-rate readout, the cross-promotion,
// the theme over every picture and text, and the keys.
namespace plinkora::assembly {

// The home title over its shadow in the theme's title colour, outlined, with the animation
// it plays when the overlay opens.
void TitleWithShadow(KestrelParts& parts, platform::GameObject* home);
void BuildHomeButtons(KestrelParts& parts, const platform::PictureBook& book);
// The clouds and twinkles behind the home overlay's logo.
void BuildDecorations(KestrelParts& parts, const platform::PictureBook& book);
// The rating panel; the home row's star opens it.
void BuildRatePanel(platform::GameObject* canvas, KestrelParts& parts,
                    const platform::PictureBook& book);
void BuildFpsView(platform::GameObject* canvas, KestrelParts& parts);
// The home overlay's promotion button, and the panel that opens over the game later.
void BuildPromotion(platform::GameObject* canvas, KestrelParts& parts,
                    const platform::PictureBook& book);
void BuildQuitDialog(platform::GameObject* canvas, KestrelParts& parts,
                     const platform::PictureBook& book);
// Every picture and text that changes with the theme: the backgrounds, the board's frame,
// the tray slots, the dialog panels and every text in the scene's inks.
void BindTheme(KestrelParts& parts, const platform::PictureBook& book);
// Escape on the top panel or dialog presses its close control: the quit dialog's Stay
// (while it is not already leaving), and the close of every panel that has one.
void BindBackKey(KestrelParts& parts);
// Keys go to the last in hierarchy order first: the items and the tray, last of all, see
// them before the focus ring on the canvas itself.
void BuildKeys(platform::GameObject* canvas, KestrelParts& parts);

}  // namespace plinkora::assembly
