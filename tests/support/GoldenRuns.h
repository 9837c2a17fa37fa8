#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

namespace plinkora_test {

// A seeded autoplay run pinned as a golden file (tests/e2e/golden): what the board of that
// size and the seed's deals come to after so many drops.
struct GoldenRun {
    int size;
    std::uint32_t seed;
    int drops;
};

inline std::string Name(const GoldenRun& run) {
    return "autoplay_" + std::to_string(run.size) + "_seed" + std::to_string(run.seed);
}
inline void PrintTo(const GoldenRun& run, std::ostream* out) {
    *out << Name(run);
}

inline std::filesystem::path GoldenFile(const GoldenRun& run) {
    const char* source = std::getenv("PLINKORA_SOURCE_DIR");
    return std::filesystem::path(source ? source : ".") / "tests/e2e/golden" /
           (Name(run) + ".json");
}

// The saved game's own keys; settings and services keep keys of their own beside them.
inline bool SavedGameKey(const std::string& key) {
    for (const char* prefix :
         {"NumberImageSquare_", "PieceActive_", "PieceSprite_", "numberPiece"}) {
        if (key.starts_with(prefix)) return true;
    }
    for (const char* name :
         {"SCORE", "BestScore", "GameOver", "firstTimePlay", "TheFirstTimeScore"}) {
        if (key == name) return true;
    }
    return false;
}

// What a run leaves that the game's rules decide: effects, sounds and frame counts are not
// part of it.
inline nlohmann::json Pinned(const nlohmann::json& state) {
    nlohmann::json saved = nlohmann::json::object();
    for (const auto& [key, value] : state["prefs"].items()) {
        if (SavedGameKey(key)) saved[key] = value;
    }
    nlohmann::json tray = nlohmann::json::array();
    for (const nlohmann::json& slot : state["tray"])
        tray.push_back({{"letter", slot["letter"]}, {"picture", slot["picture"]}});
    return {{"board_view", state["board_view"]},
            {"engine_board", state["engine_board"]},
            {"board_pictures", state["board_pictures"]},
            {"engine_score", state["engine_score"]},
            {"tray", tray},
            {"prefs", saved}};
}

// A run's autoplay summary and final state dump as its golden file holds them.
inline nlohmann::json Recorded(const nlohmann::json& summary, const nlohmann::json& state) {
    return {{"summary", summary}, {"state", Pinned(state)}};
}

}  // namespace plinkora_test
