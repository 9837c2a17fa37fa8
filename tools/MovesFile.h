#pragma once

#include <string>
#include <vector>

#include "engine/GameReview.h"

// A game's moves as a file: {"size": N, "moves": [{"piece": "L", "row": R, "column": C,
// "tray": "LLL"}, ...]}, played in order from an empty board ("tray" optional per move).
class MovesFile {
public:
    int size = 0;
    std::vector<GameTessaroCore::GameReview::Drop> moves;

    // Throws UsageError naming the file and what is wrong with it.
    static MovesFile Read(const std::string& path);
    // The same, from the file's text; `source` names it in messages.
    static MovesFile Parse(const std::string& text, const std::string& source);
};
