#include "app/AutoPlayer.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "app/SceneProbe.h"
#include "board/OneSquare.h"
#include "board/SquareController.h"
#include "engine/DataMatrix.h"
#include "engine/Move.h"
#include "engine/SingleMove.h"
#include "gameplay/GameController.h"
#include "gameplay/PieceController.h"
#include "gameplay/ScoreManager.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Text.h"
#include "services/SavedGameKeys.h"

namespace plinkora {

namespace {

using platform::PlatformEvent;
using platform::Prefs;
using platform::Vec2;

// The tray piece floats this far above the pointer while dragged.
constexpr float kLift = 120.0f;
// Seconds a step of the game may take before the run counts it as stuck: the longest is
// the way from a game over to a playable tray (2 s to the panel, a 2 s count-up, 1.1 s of
// replay), with room to spare.
constexpr double kStuck = 20.0;
constexpr int kQuickDragMoves = 4;
constexpr int kWatchableDragMoves = 24;
constexpr double kWatchablePause = 0.45;

GameController* Game() {
    return GameController::GameControllerIns.get();
}
SquareController* Board() {
    return SquareController::SquareControllerIns.get();
}
PieceController* Piece(int slot) {
    GameController* game = Game();
    if (!game || slot < 0 || slot >= static_cast<int>(game->ListPiece.size())) return nullptr;
    return game->ListPiece[static_cast<std::size_t>(slot)].get();
}

bool Blocking() {
    const GameController* game = Game();
    return game && game->pnRaycast && game->pnRaycast->raycastTarget;
}
bool GameOverStored() {
    return Prefs::GetInt(SavedGameKeys::kGameOver) == 1;
}
bool DealPending() {
    const GameController* game = Game();
    return !game || !game->BackEnd || game->Replay != GameController::DealMode::kPlaying ||
           game->BackEnd->Complete3pieces;
}
bool PanelsClosed() {
    return !SceneProbe::Find("HomePanel") && !SceneProbe::Find("PausePanel") &&
           !SceneProbe::Find("GameOverPanel");
}
bool AtRest(const PieceController& piece) {
    const platform::Vec3 p = piece.gameObject().position();
    const platform::Vec3 rest = piece.PositionStartPiece;
    return std::abs(p.x - rest.x) < 0.5f && std::abs(p.y - rest.y) < 0.5f &&
           std::abs(piece.gameObject().localScale.x - PieceController::sizeScalePiecese) < 1e-3f;
}
bool AnyPieceReady(bool atRest) {
    for (int slot = 0; slot < 3; ++slot) {
        const PieceController* piece = Piece(slot);
        if (!piece || !piece->gameObject().activeSelf()) continue;
        if (atRest && !AtRest(*piece)) continue;
        if (SceneProbe::IsHitTestable(piece->gameObject())) return true;
    }
    return false;
}
// Nothing of the last drop is still on its way: routines ended, deal applied.
bool Quiet() {
    const GameController* game = Game();
    const SquareController* board = Board();
    if (!game || !board) return false;
    if (game->runningRoutines() > 0 || board->runningRoutines() > 0) return false;
    for (int slot = 0; slot < 3; ++slot) {
        const PieceController* piece = Piece(slot);
        if (piece && piece->runningRoutines() > 0) return false;
    }
    return GameOverStored() || !DealPending();
}

std::string Rows(const GameTessaroCore::GameBoard& board) {
    return board.ToAscii('/');
}

}  // namespace

nlohmann::json AutoPlayer::Summary::ToJson() const {
    return {{"drops", drops},
            {"lines", lines},
            {"games", games},
            {"best", best},
            {"violations", violations}};
}

AutoPlayer::Summary AutoPlayer::Play(int drops) {
    summary_ = {};
    if (!PressPlay()) {
        summary_.best = Prefs::GetInt(SavedGameKeys::kBestScore);
        return summary_;
    }
    summary_.games = 1;
    while (summary_.drops < drops) {
        if (!WaitForTurn()) break;
        Choice choice;
        if (!Choose(choice)) {
            // No piece fits: the game must be over, which the next turn handles.
            if (!driver_.Until([] { return GameOverStored(); }, kStuck)) {
                if (!driver_.stopped()) Violation("no tray piece fits, yet no game over came");
                break;
            }
            continue;
        }
        if (!DropPiece(choice)) break;
    }
    Settle();
    summary_.best = Prefs::GetInt(SavedGameKeys::kBestScore);
    return summary_;
}

bool AutoPlayer::PressPlay() {
    if (!driver_.Until([] { return SceneProbe::IsHitTestable("btPlay"); }, kStuck)) {
        if (!driver_.stopped()) Violation("the play button never became touchable");
        return false;
    }
    return driver_.Click(*SceneProbe::Find("btPlay"));
}

bool AutoPlayer::WaitForTurn() {
    auto ready = [this] {
        return Game() && Board() && !Blocking() && PanelsClosed() && !DealPending() &&
               AnyPieceReady(watchable_);
    };
    for (;;) {
        if (GameOverStored() || Blocking()) {
            if (!ReplayAfterGameOver()) return false;
            continue;
        }
        if (ready()) break;
        if (!driver_.Until([&] { return ready() || GameOverStored() || Blocking(); }, kStuck)) {
            if (!driver_.stopped()) Violation("no tray piece became playable");
            return false;
        }
    }
    return !watchable_ || driver_.Wait(kWatchablePause);
}

bool AutoPlayer::ReplayAfterGameOver() {
    constexpr const char* kReplay = "OnClickButtonReplayGameOver";
    if (!driver_.Until([] { return SceneProbe::IsHitTestable(kReplay); }, kStuck)) {
        if (!driver_.stopped()) Violation("the game-over panel's replay never became touchable");
        return false;
    }
    if (watchable_ && !driver_.Wait(kWatchablePause * 2)) return false;
    if (!driver_.Click(*SceneProbe::Find(kReplay))) return false;
    if (!driver_.Until([] { return !GameOverStored() && !Blocking(); }, kStuck)) {
        if (!driver_.stopped()) Violation("replay did not start a new game");
        return false;
    }
    ++summary_.games;
    const GameController* game = Game();
    if (game && game->BackEnd && game->BackEnd->GetScore() != 0) {
        Violation("a new game starts with score " + std::to_string(game->BackEnd->GetScore()));
    }
    return true;
}

bool AutoPlayer::Choose(Choice& choice) {
    const GameController* game = Game();
    if (!game || !game->BackEnd) return false;
    const GameTessaroCore::GameBoard board = game->BackEnd->gameBoardManager.GetGameBoard();
    std::vector<char> letters;
    std::vector<int> slots;
    for (int slot = 0; slot < 3; ++slot) {
        const PieceController* piece = Piece(slot);
        if (!piece || !piece->gameObject().activeSelf()) continue;
        if (!GameTessaroCore::DataMatrix::PiecesesDic.contains(piece->numberBlock)) {
            Violation(std::string("tray slot ") + std::to_string(slot) + " shows unknown letter '" +
                      piece->numberBlock + "'");
            continue;
        }
        letters.push_back(piece->numberBlock);
        slots.push_back(slot);
    }
    if (letters.empty()) return false;

    auto fits = [&board](char letter, int row, int column) {
        GameTessaroCore::GameBoard probe = board;
        return row >= 0 && column >= 0 && probe.PlaySingleMove(letter, row, column, false);
    };
    bool found = false;
    if (letters.size() == 3) {
        const GameTessaroCore::Move move =
            search_.SearchBestMove(board, {letters[0], letters[1], letters[2]});
        choice.letter = move.pieceCharaters[0];
        choice.row = move.piecePositions[0].row;
        choice.column = move.piecePositions[0].column;
        found = fits(choice.letter, choice.row, choice.column);
    }
    if (!found) {
        const GameTessaroCore::SingleMove single = search_.SearchBestSingleMove(board, letters);
        choice.letter = single.patternCharacter;
        choice.row = single.row;
        choice.column = single.column;
        found = fits(choice.letter, choice.row, choice.column);
    }
    // The search keeps only placements it rates above nothing; any fitting one will do then.
    const int n = SquareController::Side();
    for (std::size_t i = 0; !found && i < letters.size(); ++i) {
        for (int r = 0; !found && r < n; ++r) {
            for (int c = 0; !found && c < n; ++c) {
                if (fits(letters[i], r, c)) {
                    choice.letter = letters[i];
                    choice.row = r;
                    choice.column = c;
                    found = true;
                }
            }
        }
    }
    if (!found) return false;
    for (std::size_t i = 0; i < letters.size(); ++i) {
        if (letters[i] == choice.letter) {
            choice.slot = slots[i];
            break;
        }
    }
    const auto& entry = GameTessaroCore::DataMatrix::PiecesesDic.at(choice.letter);
    choice.viewRow = choice.row - entry.Posx;
    choice.viewColumn = choice.column - entry.Posy;
    return choice.slot >= 0;
}

bool AutoPlayer::DropPiece(const Choice& choice) {
    PieceController* piece = Piece(choice.slot);
    SquareController* board = Board();
    GameController* game = Game();
    const int n = SquareController::Side();
    if (!piece || !board || !game || choice.viewRow < 0 || choice.viewRow >= n ||
        choice.viewColumn < 0 || choice.viewColumn >= n) {
        Violation("the chosen anchor lies off the board view");
        return false;
    }
    // What the engine board must look like once the drop has been played on it.
    GameTessaroCore::GameBoard expected = game->BackEnd->gameBoardManager.GetGameBoard();
    expected.PlaySingleMove(choice.letter, choice.row, choice.column, false);
    const GameTessaroCore::SimplifyIndex cleared = expected.Simplify();
    // The game's scores saturate at their limit.
    expected.score = std::min(expected.score, ScoreManager::kMaxScore);
    const int lines = static_cast<int>(cleared.GetRows().size() + cleared.GetColumns().size());

    // The piece's reference point lands on the anchor cell's centre: the pointer sits the
    // lift below it, shifted by the piece's horizontal centring.
    const platform::Vec3 target =
        board->MatrixSquare[choice.viewRow][choice.viewColumn]->gameObject().position();
    const Vec2 pointer{target.x + piece->posCenterPiece.x +
                           piece->IndexVt * PieceController::SizeOnePiecese * 0.5f,
                       target.y - kLift};
    const Vec2 from = SceneProbe::Centre(piece->gameObject());
    const int moves = watchable_ ? kWatchableDragMoves : kQuickDragMoves;

    if (!driver_.Send(PlatformEvent::Type::PointerDown, from)) return false;
    for (int i = 1; i <= moves; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(moves);
        if (!driver_.Send(PlatformEvent::Type::PointerMove,
                          {from.x + (pointer.x - from.x) * t, from.y + (pointer.y - from.y) * t})) {
            return false;
        }
    }
    // The board's own test must put the piece where the search chose, before letting go.
    if (!board->CheckPosition(piece->gameObject().position(), piece->matrixBlock) ||
        static_cast<int>(board->vtPosSquare.x) != choice.viewRow ||
        static_cast<int>(board->vtPosSquare.y) != choice.viewColumn) {
        Violation(std::string("piece '") + choice.letter + "' over view cell (" +
                  std::to_string(choice.viewRow) + ", " + std::to_string(choice.viewColumn) +
                  ") is not placed there by the board's test");
    }
    if (!driver_.Send(PlatformEvent::Type::PointerUp, pointer)) return false;

    if (!driver_.Until([piece] { return !piece->gameObject().activeSelf(); }, kStuck)) {
        if (!driver_.stopped())
            Violation(std::string("the drop of '") + choice.letter + "' was not taken");
        return false;
    }
    if (!driver_.Until([] { return GameOverStored() || !DealPending(); }, kStuck)) {
        if (!driver_.stopped()) Violation("the next triple never arrived");
        return false;
    }
    // The shown score counts up to a gain; the check reads it once it has arrived.
    driver_.Until(
        [] {
            const ScoreManager* score = ScoreManager::ScoreManagerIns.get();
            return !score || !score->ScoreTx ||
                   score->ScoreTx->text == std::to_string(Prefs::GetInt(SavedGameKeys::kScore));
        },
        1.0);
    ++summary_.drops;
    summary_.lines += lines;
    CheckAfterDrop(choice, expected, lines);
    return true;
}

void AutoPlayer::CheckAfterDrop(const Choice& choice, const GameTessaroCore::GameBoard& expected,
                                int expectedLines) {
    const GameController* game = Game();
    const GameTessaroCore::GameBoard& actual = game->BackEnd->gameBoardManager.GetGameBoard();
    if (actual.f1 != expected.f1 || actual.f2 != expected.f2) {
        Violation(std::string("engine board after '") + choice.letter + "' at (" +
                  std::to_string(choice.row) + ", " + std::to_string(choice.column) + ") is " +
                  Rows(actual) + ", expected " + Rows(expected));
    }
    if (actual.score != expected.score) {
        Violation("engine score " + std::to_string(actual.score) + ", expected " +
                  std::to_string(expected.score) + " (" + std::to_string(expectedLines) +
                  " lines)");
    }
    CheckStore();
}

void AutoPlayer::CheckStore() {
    const GameController* game = Game();
    const SquareController* board = Board();
    const auto& manager = game->BackEnd->gameBoardManager;
    const int n = SquareController::Side();
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            const OneSquare* cell = board->MatrixSquare[r][c].get();
            const bool view = cell && cell->IsBlock;
            const bool engine = manager.CheckPosition(r, c);
            const int key = Prefs::GetInt(SavedGameKeys::Cell(r, c));
            if (view != engine || view != (key != -1)) {
                Violation("cell (" + std::to_string(r) + ", " + std::to_string(c) + "): view " +
                          (view ? "filled" : "free") + ", engine " + (engine ? "filled" : "free") +
                          ", stored " + std::to_string(key));
                continue;
            }
            const auto& pictures = game->SpriteOnePiece;
            if (view && key >= 0 && key < static_cast<int>(pictures.size()) && cell->image &&
                cell->image->sprite != pictures[static_cast<std::size_t>(key)]) {
                Violation("cell (" + std::to_string(r) + ", " + std::to_string(c) +
                          ") shows another picture than its stored " + std::to_string(key));
            }
        }
    }
    const int stored = Prefs::GetInt(SavedGameKeys::kScore);
    if (stored != manager.GetScore()) {
        Violation("stored score " + std::to_string(stored) + ", engine score " +
                  std::to_string(manager.GetScore()));
    }
    if (Prefs::GetInt(SavedGameKeys::kBestScore) < stored) {
        Violation("best score " + std::to_string(Prefs::GetInt(SavedGameKeys::kBestScore)) +
                  " below the score " + std::to_string(stored));
    }
    const ScoreManager* score = ScoreManager::ScoreManagerIns.get();
    if (score && score->ScoreTx && score->ScoreTx->text != std::to_string(stored)) {
        Violation("the score shows " + score->ScoreTx->text + ", stored " + std::to_string(stored));
    }
    if (DealPending()) return;
    for (int slot = 0; slot < 3; ++slot) {
        const PieceController* piece = Piece(slot);
        if (!piece) continue;
        const bool active = piece->gameObject().activeSelf();
        const bool storedActive = Prefs::GetInt(SavedGameKeys::PieceActive(slot)) == 1;
        const std::string letter = Prefs::GetString(SavedGameKeys::PieceLetter(slot));
        const int picture = Prefs::GetInt(SavedGameKeys::PiecePicture(slot));
        if (active != storedActive) {
            Violation("tray slot " + std::to_string(slot) + " is " + (active ? "shown" : "empty") +
                      " but stored " + (storedActive ? "active" : "empty"));
        } else if (active && (letter.empty() || letter[0] != piece->numberBlock ||
                              picture != piece->NumberSPrite)) {
            Violation("tray slot " + std::to_string(slot) + " shows '" + piece->numberBlock +
                      "' picture " + std::to_string(piece->NumberSPrite) + " but stored '" +
                      letter + "' picture " + std::to_string(picture));
        }
    }
}

bool AutoPlayer::Settle() {
    if (driver_.stopped()) return false;
    if (!driver_.Until(Quiet, kStuck)) {
        if (!driver_.stopped()) Violation("the last drop did not settle");
        return false;
    }
    // One more frame commits whatever the last routines stored.
    return driver_.Frame();
}

void AutoPlayer::Violation(const std::string& what) {
    ++summary_.violations;
    platform::Log::Error("Autoplay, drop " + std::to_string(summary_.drops) + ": " + what);
}

}  // namespace plinkora
