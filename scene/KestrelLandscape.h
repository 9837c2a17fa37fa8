#pragma once

#include "scene/KestrelScene.h"

// The main scene rearranged for a wide canvas, once it is built for the portrait one.
namespace plinkora::assembly {

// The board on the left filling most of the height, the score at the top of the column
// beside it and the tray under the score; dialogs over the middle.
void ApplyLandscape(KestrelParts& parts, int boardSize);
// Dialogs and the home screen keep their portrait design, at three quarters of its size or
// smaller: each fits the band between the canvas's top and the advert banner along its
// bottom, centred in it.
void FitPanels(KestrelParts& parts);

}  // namespace plinkora::assembly
