#pragma once

#include <utility>

#include <nlohmann/json.hpp>

// The item row under the tray as the main scene lays it out (canvas units, y up), and where
// a dragged bomb rides from the pointer, for the pointer steps of scripts.
namespace plinkora::e2e {

inline constexpr double kItemRowY = -770.0;
inline constexpr double kBoomX = 0.0;
inline constexpr double kSingleCellX = 300.0;
// A dragged bomb rides this far left of and above the pointer.
inline constexpr double kBombLeftOfPointer = 20.0;
inline constexpr double kBombAbovePointer = 70.0;

// The pointer that holds the dragged bomb at (dr, dc) pitches from the centre of view cell
// (r, c), from a state dump's geometry.
inline std::pair<double, double> BombAt(const nlohmann::json& state, int r, int c, double dr = 0.0,
                                        double dc = 0.0) {
    const nlohmann::json& g = state["geometry"];
    const double pitch = g["pitch"];
    return {g["cell00"][0].get<double>() + (c + dc) * pitch + kBombLeftOfPointer,
            g["cell00"][1].get<double>() - (r + dr) * pitch - kBombAbovePointer};
}

}  // namespace plinkora::e2e
