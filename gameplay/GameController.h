#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Backend.h"
#include "engine/SimplifyIndex.h"
#include "gameplay/PromotionPanel.h"
#include "platform/routines/Routine.h"
#include "platform/scene/Cloneable.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Math.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Sprite.h"

namespace plinkora {

class FixedObject;
class PauseController;
class PieceController;

// The driver of the game scene: owns the engine facade for the board size, lays out the
// tray, rebuilds the engine board from the saved game, deals every triple when the generator
// delivers it, plays each drop on the engine, detects game over and starts new games.
//
// The game in progress lives in the preferences store ("NumberImageSquare_r_c",
// "PieceActive_i", "PieceSprite_i", "numberPiece" + i, "GameOver", "SCORE", "firstTimePlay").
class GameController : public platform::Cloneable<GameController> {
public:
    using Triple = std::array<char, 3>;

    std::vector<platform::Handle<PieceController>> ListPiece;
    // The cell pictures; a picture index everywhere in the game is an index into this list.
    std::vector<platform::Sprite> SpriteOnePiece;
    static inline platform::Handle<GameController> GameControllerIns;
    // Picture of the piece being dragged, for the board's preview.
    platform::Sprite spSquare;
    // Created when the scene starts; copies of the controller make their own.
    std::shared_ptr<GameTessaroCore::Backend> BackEnd;
    // The pending-deal modes of Replay and GameCtr; their values are the game's own.
    struct DealMode {
        static constexpr int kRestored = -1;   // restored from the store, nothing requested
        static constexpr int kFirstDeal = -2;  // the first triple of a fresh game
        static constexpr int kNextTriple = 0;
        static constexpr int kPlaying = 1;
        static constexpr int kNewGame = 3;
        static constexpr int kChangeTray = 4;  // the easier generator refills the occupied slots
        static constexpr int kContinue = 5;    // the easier generator deals a whole fresh tray
    };
    // Stored 1 once the game in progress has used its one continue; every new game clears it.
    static constexpr const char* kContinueUsed = "ContinueUsed";
    int Replay = DealMode::kRestored;
    // The cross-promotion panel; while it is shown the back key closes it.
    platform::Handle<PromotionPanel> panelPromotion;
    platform::Handle<FixedObject> fixO;
    std::optional<GameTessaroCore::SimplifyIndex> sim;
    // (row, column) of the last cell chosen for the floating score text.
    platform::Vec2 vt2PosTextEat;
    platform::Handle<platform::GameObject> GameOverPanel;
    // Full-screen input blocker: while it hit-tests, touches reach neither board nor tray.
    platform::Handle<platform::Image> pnRaycast;
    platform::Handle<PauseController> PausePanel;
    // Where the scene puts the three tray slots instead of the portrait row's formula (the
    // landscape layout's column or row beside the board); empty for the formula.
    std::vector<float> slotX;

    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void RemapReferences(const platform::CloneMap& map) override;

    // Start-up steps.
    void SetStartPossOfPieces();
    void CheckBoarBackend();
    void FirsttimePlay();

    // The home panel's play button: a fresh game after a stored game over, otherwise the
    // saved tray on the first play since the scene started.
    void StartPlayGame();

    // Applying a triple.
    void InitListPiece(const Triple& triple);
    void Reset3Piece(const Triple& triple);
    void ReplayGame(const Triple& triple);
    void Change3Block(const Triple& triple);
    void Reset3PiecesItem3(const Triple& triple);
    void ChangOneBlock(PieceController* pie, char numberMatrixx);

    // Plays a dropped piece anchored at view cell (x row, y column) on the engine board,
    // then makes sure the engine and the view still agree.
    void CheckEat(PieceController* pie, int x, int y);
    // (row, column) for the floating score text, or (−1, −1) when no line was cleared.
    platform::Vec2 PositionEatText();
    bool CheckCanPutPiece(char piecesChar);
    // The letters of the pieces in the tray, slot by slot.
    std::string TrayLetters() const;
    bool CheckGameOver();
    platform::Routine DelayGameOver();

    // Requests a triple for the given mode (4 and 5 use the easier generator).
    void GameCtr(int replay);
    // Frees (true) or fills (false) one engine cell.
    void UpdateBacken(int r, int c, bool free);

    // The game-over panel's replay control.
    void OnbuttonReplayGameover();
    platform::Routine DelayRePlayGameOver();
    void OnClickButtonReplayGameOver();
    void OnUpButtonReplayGameOver();

    // Compares the engine board's N×N cells with the view's occupancy; on a mismatch logs an
    // error and rebuilds the engine board from the view, keeping the engine's score. Returns
    // whether they agreed.
    bool VerifyBoardAgreement();

private:
    static bool IsPlayable(char letter);
    // The letter of a stored slot, or '\0' when it holds no single letter.
    static char SavedLetter(const std::string& saved);
    // The picture at index, or no sprite outside the list.
    platform::Sprite PictureAt(int index) const;
    int RandomPicture() const;
    // The stored picture of slot i, or a fresh one (then stored) when none valid is saved.
    int SlotPicture(int slot);
    // Fills the cell pool and lays out the slots' cell grids, once per scene.
    void PrepareTray();
    void ReturnTrayCells();
    // Every N×N cell key free, every slot waiting for a triple not dealt yet.
    void ResetSavedBoard();
    void ApplyTriple(const Triple& triple);
    void LogEngineBoard(const char* when) const;
    // Every item gets its use back: a fresh game and the replay from the game-over panel.
    void ResetItems();
    // No slot is stored as holding a piece.
    bool TrayEmpty() const;

    bool trayPrepared_ = false;
    // Closes the game-over panel and its pending routine when a new game starts.
    void LeaveGameOver();

    platform::RoutineId gameOverRoutine_ = 0;
    bool gameOverPending_ = false;
    bool replayingFromPanel_ = false;
};

}  // namespace plinkora
