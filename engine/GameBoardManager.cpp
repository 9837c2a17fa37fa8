/*
 * Keeps one board, one pattern generator and one search together, and passes game operations on to
 * them. The constructor initialises the board, so moves, deals and searches can start at once.
 * Moves change the board in place, while deals and searches work from its current state or, for a
 * deal, from a board the caller supplies. Score and round live in the board itself.
 */
#include "engine/GameBoardManager.h"

#include "engine/PatternManager.h"

namespace GameTessaroCore {

// Init must run before the first move: until then the line masks are null and the cells outside N
// x N are open.
GameBoardManager::GameBoardManager(int size) : gameBoard(size) {
    gameBoard.Init();
}

GameBoard& GameBoardManager::GetGameBoard() {
    return gameBoard;
}

const GameBoard& GameBoardManager::GetGameBoard() const {
    return gameBoard;
}

void GameBoardManager::SetPatternGenerate(const PatternGenerate& patternGenerate) {
    this->patternGenerate = patternGenerate;
}

std::array<char, 3> GameBoardManager::GeneratePattern(bool isEasier) {
    return GeneratePattern(gameBoard, isEasier);
}

std::array<char, 3> GameBoardManager::GeneratePattern(const GameBoard& board, bool isEasier) {
    // The smart path is always permitted here; the generator still deals at random while the board
    // is below its threshold.
    return patternGenerate.GeneratePattern(board, true, isEasier);
}

bool GameBoardManager::CheckPosition(int row, int column) const {
    return gameBoard.CheckPosition(row, column);
}

bool GameBoardManager::SetPosition(int row, int column) {
    return gameBoard.SetPosition(row, column);
}

bool GameBoardManager::SetFreePosition(int r, int c) {
    return gameBoard.FreePosition(r, c);
}

bool GameBoardManager::CanPut(const Pattern& pattern) const {
    return gameBoard.CanPut(pattern);
}

bool GameBoardManager::CanPut(char patternCharacter) const {
    return gameBoard.CanPut(PatternManager::GetPattern(patternCharacter));
}

bool GameBoardManager::CanPut(std::span<const Pattern> patterns) const {
    return patterns.empty() || gameBoard.CanPut(patterns);
}

bool GameBoardManager::CanPut(std::string_view patternCharacters) const {
    if (patternCharacters.empty()) return true;
    // Every letter is looked up before any is tried, as building the pattern list would.
    for (char letter : patternCharacters)
        PatternManager::GetPattern(letter);
    // One fitting piece is enough, so this stops at the first.
    for (char letter : patternCharacters) {
        if (gameBoard.CanPut(PatternManager::GetPattern(letter))) return true;
    }
    return false;
}

bool GameBoardManager::PlayPattern(char patternCharacter, int row, int column) {
    return gameBoard.PlaySingleMove(patternCharacter, row, column, false);
}

bool GameBoardManager::PlayPatternAndSimplify(char patternCharacter, int row, int column) {
    return gameBoard.PlaySingleMove(patternCharacter, row, column, true);
}

SimplifyIndex GameBoardManager::Simplify() {
    return gameBoard.Simplify();
}

void GameBoardManager::NextRound() {
    // Only the counter moves on; cells and score stay as they are.
    ++gameBoard.round;
}

Move GameBoardManager::SearchBestMove(const std::array<char, 3>& patternCharacters) {
    // Resetting the counter first makes GetNevals report the latest search rather than a running
    // total.
    searchMove.nevals = 0;
    return searchMove.SearchBestMove(gameBoard, patternCharacters);
}

std::uint32_t GameBoardManager::GetNevals() const {
    return searchMove.nevals;
}

int GameBoardManager::GetScore() const {
    return gameBoard.score;
}

void GameBoardManager::SetScore(int score) {
    gameBoard.score = score;
}

void GameBoardManager::ResetGameBoard() {
    gameBoard.Reset();
}

}  // namespace GameTessaroCore
