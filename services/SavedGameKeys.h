#pragma once

#include <string>

namespace plinkora {

// The keys of the game in progress in the preferences store, named once. A player's saved
// game is made of them, so their spelling never changes.
struct SavedGameKeys {
    static constexpr const char* kScore = "SCORE";
    static constexpr const char* kBestScore = "BestScore";
    static constexpr const char* kGameOver = "GameOver";
    static constexpr const char* kFirstTimePlay = "firstTimePlay";
    static constexpr const char* kFirstTimeScore = "TheFirstTimeScore";
    // A slot's letter before the game's first triple has arrived.
    static constexpr const char* kNoLetter = "-1";

    // Board cell (r, c): −1 free, otherwise the index of its picture.
    static std::string Cell(int r, int c) {
        return "NumberImageSquare_" + std::to_string(r) + "_" + std::to_string(c);
    }
    // Tray slot i: its piece's letter, whether it still holds a piece, and its picture.
    static std::string PieceLetter(int slot) { return "numberPiece" + std::to_string(slot); }
    static std::string PieceActive(int slot) { return "PieceActive_" + std::to_string(slot); }
    static std::string PiecePicture(int slot) { return "PieceSprite_" + std::to_string(slot); }
};

}  // namespace plinkora
