#pragma once

#include "platform/scene/Math.h"
#include "scene/KestrelScene.h"
#include "scene/SceneBlocks.h"

// The main scene's values, as a designer would set them on the objects, shared by the files
// that assemble its parts.
namespace plinkora::assembly {

using Parts = KestrelParts;

// ---- Palette of the day scene, and its night colours: light on the dark ground ----

inline constexpr platform::Color kInk = platform::Color::Rgba8(92, 64, 44);
// Dark enough for 4.5:1 on the cream panels and the day background.
inline constexpr platform::Color kInkSoft = platform::Color::Rgba8(124, 92, 66);
inline constexpr platform::Color kNightInk = platform::Color::Rgba8(236, 228, 214);
inline constexpr platform::Color kNightInkSoft = platform::Color::Rgba8(168, 184, 214);
inline constexpr platform::Color kFrameTint = platform::Color::Rgba8(222, 198, 168);
inline constexpr platform::Color kTrayTint = platform::Color::Rgba8(240, 225, 201);
// The floating score and praise, faded in and out over the board: deep by day, light by
// night, 4.5:1 on the empty board of either theme.
inline constexpr platform::Color kScoreEat = platform::Color::Rgba8(178, 64, 8, 0);
inline constexpr platform::Color kNightScoreEat = platform::Color::Rgba8(255, 170, 90, 0);
inline constexpr platform::Color kPraise = platform::Color::Rgba8(170, 30, 90, 0);
inline constexpr platform::Color kNightPraise = platform::Color::Rgba8(255, 150, 200, 0);
// The game-over score: deep orange on the day panel, light orange on the night one, 4.5:1
// on either.
inline constexpr platform::Color kFinalScore = platform::Color::Rgba8(178, 64, 8);
inline constexpr platform::Color kNightFinalScore = platform::Color::Rgba8(255, 170, 90);

// ---- Layout of the portrait canvas (origin at its centre, y up) ----

inline constexpr float kBoardY = KestrelScene::kBoardY;
inline constexpr float kFrameMarginCells = 0.5f;
inline constexpr float kTrayY = KestrelScene::kTrayY;
inline constexpr platform::Vec2 kTraySlotSize{300.0f, 300.0f};
// A tray piece's rect is the hit area a drag starts on (half of it while the piece rests at
// tray scale).
inline constexpr float kPieceWidth = KestrelScene::kPieceWidth;
inline constexpr float kCellGap = 2.0f;

// The home overlay's title; the shell puts its shadow under it.
inline constexpr TextSpec kHomeTitle{"Title", "Plinkora", {0, 160, 0}, {1000, 190},
                                     160,     true,       kInk,        platform::TextAlign::Center,
                                     false};

}  // namespace plinkora::assembly
