#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/GameBoard.h"
#include "engine/Move.h"
#include "engine/Pattern.h"
#include "engine/PatternGenerate.h"
#include "engine/SearchMove.h"
#include "engine/SimplifyIndex.h"

namespace GameTessaroCore {

// Owns the playing board of one game scene, its generator and a search, and forwards the
// operations the game needs.
class GameBoardManager {
public:
    explicit GameBoardManager(int size);

    GameBoard& GetGameBoard();
    const GameBoard& GetGameBoard() const;
    void SetPatternGenerate(const PatternGenerate& patternGenerate);

    // A triple for the playing board (smart once it is full enough).
    std::array<char, 3> GeneratePattern(bool isEasier);
    // A triple for the given board, e.g. a copy taken when a request started. Safe to call
    // from several threads while the generator is not replaced.
    std::array<char, 3> GeneratePattern(const GameBoard& board, bool isEasier);

    bool CheckPosition(int row, int column) const;
    bool SetPosition(int row, int column);
    bool SetFreePosition(int r, int c);

    bool CanPut(const Pattern& pattern) const;
    // Throws std::out_of_range for a letter outside the catalogue.
    bool CanPut(char patternCharacter) const;
    // True for no patterns, otherwise whether any of them fits.
    bool CanPut(std::span<const Pattern> patterns) const;
    // True for no letters, otherwise whether any of them fits; every letter must be in the
    // catalogue (std::out_of_range otherwise).
    bool CanPut(std::string_view patternCharacters) const;

    // Places without clearing lines; the caller clears them with Simplify.
    bool PlayPattern(char patternCharacter, int row, int column);
    bool PlayPatternAndSimplify(char patternCharacter, int row, int column);
    SimplifyIndex Simplify();

    void NextRound();
    Move SearchBestMove(const std::array<char, 3>& patternCharacters);
    std::uint32_t GetNevals() const;
    int GetScore() const;
    void SetScore(int score);
    // Empties the game area for a new game; the cells outside N x N stay filled.
    void ResetGameBoard();

private:
    GameBoard gameBoard;
    PatternGenerate patternGenerate;
    SearchMove searchMove;
};

}  // namespace GameTessaroCore
