/*
 * Runs a game from start-up to game over by keeping three records of it in step: the preferences
 * store, the engine's board and the pieces and squares on screen. Start creates the engine and
 * fills its board from the store, and StartPlayGame then restores the stored tray or asks for a
 * new one. GameCtr notes the purpose of a request in Replay and starts the generator; a later
 * Update takes the finished triple, and ApplyTriple reads Replay to decide what to do with it.
 * There is one Replay value, so a second request made before the triple is collected replaces the
 * first one's purpose. CheckEat plays a drop on the engine, and CheckGameOver tests the tray
 * against the board after a triple or a restore.
 */
#include "gameplay/GameController.h"

#include <algorithm>
#include <string>

#include "ads/AdsManager.h"
#include "board/OneSquare.h"
#include "board/PieceManager.h"
#include "board/SquareController.h"
#include "context/Context.h"
#include "engine/DataMatrix.h"
#include "engine/PatternManager.h"
#include "gameplay/CoachController.h"
#include "gameplay/GameItems.h"
#include "gameplay/GameRecorder.h"
#include "gameplay/PauseController.h"
#include "gameplay/PieceController.h"
#include "gameplay/QuitDialog.h"
#include "gameplay/ReviewPanel.h"
#include "gameplay/ScoreManager.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/routines/Wait.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/Runtime.h"
#include "platform/system/Bound.h"
#include "platform/system/KeepAwake.h"
#include "platform/system/Log.h"
#include "platform/system/Random.h"
#include "services/SavedGameKeys.h"
#include "shell_base/FixedObject.h"
#include "shell_base/SoundController.h"

namespace plinkora {

namespace {

using platform::Prefs;

// Must equal the length of Triple, because the loops below use the slot number as an index into
// the triple.
constexpr int kSlots = 3;

// The side of the view's board, which need not match the engine's: with a side of 0, EngineSide
// answers 10 while loops bounded by this value do nothing.
int BoardSide() {
    return SquareController::MaxSquare;
}

// The engine only knows the two board sizes; a scene whose layout never ran gets the large
// board rather than an engine in an undefined state.
int EngineSide() {
    const int n = BoardSide();
    if (n == 8 || n == 10) return n;
    platform::Log::Error("Board side " + std::to_string(n) +
                         " is not 8 or 10 (the layout did not run); the engine uses 10");
    return 10;
}

// Takes a pointer to the member so that the test for an absent sound controller sits in one place;
// without a controller the effect is skipped silently.
void PlayEffect(void (SoundController::*effect)()) {
    if (SoundController* sound = SoundController::SoundControlerIns.get()) (sound->*effect)();
}

}  // namespace

// A handle to a scene object that is left out here would not be redirected when the controller is
// copied, so a new handle field needs its own line. BackEnd is absent because Start gives the copy
// a new engine.
void GameController::RemapReferences(const platform::CloneMap& map) {
    for (auto& piece : ListPiece)
        map.Remap(piece);
    map.Remap(panelPromotion);
    map.Remap(fixO);
    map.Remap(GameOverPanel);
    map.Remap(pnRaycast);
    map.Remap(PausePanel);
}

// The order matters: the engine must exist before CheckBoarBackend writes cells into it, and
// FirsttimePlay comes last because it may request a triple, which GameCtr ignores while BackEnd is
// null.
void GameController::Start() {
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowBanner();
    Replay = DealMode::kRestored;
    if (!GameControllerIns) GameControllerIns = this;
    BackEnd = std::make_shared<GameTessaroCore::Backend>(EngineSide());
    SetStartPossOfPieces();
    CheckBoarBackend();
    FirsttimePlay();
}

void GameController::SetStartPossOfPieces() {
    if (ListPiece.size() < kSlots || !ListPiece[0]) {
        platform::Log::Error("The tray needs three pieces; it cannot be laid out");
        return;
    }
    const float W = fixO ? fixO->CanvasGame.x : platform::kCanvasWidth;
    const float w = ListPiece[0]->gameObject().size.x;
    // The outer slots mirror each other around the centre. With W = 1000 and w = 200, x0 is -425 +
    // 50 = -375, so the slots stand at -375, 0 and 375.
    const float x0 = -0.85f * W * 0.5f + w * 0.25f;
    float xs[kSlots] = {x0, 0.0f, -x0};
    // The scene's positions replace the formula when there are exactly three of them; any other
    // count leaves the computed row in place.
    if (slotX.size() == kSlots) std::copy(slotX.begin(), slotX.end(), xs);
    for (int i = 0; i < kSlots; ++i) {
        if (ListPiece[i]) ListPiece[i]->SetPositionFirst(xs[i]);
    }
}

void GameController::CheckBoarBackend() {
    auto& manager = BackEnd->gameBoardManager;
    const int n = BoardSide();
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            // A stored -1 marks a free cell; any other value counts as filled, whatever picture it
            // stands for.
            if (SquareController::SavedCell(r, c) == -1) {
                manager.SetFreePosition(r, c);
            } else {
                manager.SetPosition(r, c);
            }
        }
    }
    // The engine continues from the score the score manager holds. Without a manager the stored
    // number is used, passed through Bounded because the store may hold something out of range.
    const ScoreManager* score = ScoreManager::ScoreManagerIns.get();
    manager.SetScore(score ? score->GetNowScore()
                           : ScoreManager::Bounded(Prefs::GetInt(SavedGameKeys::kScore)));
    LogEngineBoard("rebuilt from the saved game");
}

// Acts once per store, as the flag is written before anything else. The request moves Replay away
// from kRestored, so a press of play while the triple is pending stops at that test in
// StartPlayGame and starts no second deal.
void GameController::FirsttimePlay() {
    if (Prefs::GetInt(SavedGameKeys::kFirstTimePlay) != 0) return;
    Prefs::SetInt(SavedGameKeys::kFirstTimePlay, 1);
    Prefs::SetInt(SavedGameKeys::kGameOver, 0);
    GameRecorder::NewGame(BoardSide(), 0);
    for (int i = 0; i < kSlots; ++i)
        Prefs::SetString(SavedGameKeys::PieceLetter(i), SavedGameKeys::kNoLetter);
    GameCtr(DealMode::kFirstDeal);
}

void GameController::StartPlayGame() {
    platform::Log::Info("Log event scene main");
    if (!BackEnd) return;
    // A finished game is never restored: board, score, items and the continue are all reset before
    // the first triple of the next game is requested.
    if (Prefs::GetInt(SavedGameKeys::kGameOver) == 1) {
        GameRecorder::NewGame(BoardSide(), BackEnd->GetScore());
        Prefs::SetInt(SavedGameKeys::kGameOver, 0);
        Prefs::SetInt(kContinueUsed, 0);
        // This marks the three slots occupied with picture -1. When the triple arrives,
        // InitListPiece therefore takes its occupied branch for them, and SlotPicture draws a new
        // picture for each.
        ResetSavedBoard();
        if (PieceManager* pool = PieceManager::PiceManagerIns.get()) pool->NotUseGameObject();
        if (SquareController* board = SquareController::SquareControllerIns.get()) {
            board->ReplayColor();
        }
        BackEnd->gameBoardManager.ResetGameBoard();
        if (ScoreManager* score = ScoreManager::ScoreManagerIns.get()) {
            score->UpdateScore(BackEnd->GetScore());
        }
        Prefs::SetInt(SavedGameKeys::kScore, 0);
        GameCtr(DealMode::kFirstDeal);
        ResetItems();
        return;
    }
    // Replay leaves kRestored once a triple is requested or CheckGameOver finds a restored piece
    // that fits. From then on, pressing play returns to the running game without rebuilding its
    // tray.
    if (Replay != DealMode::kRestored) return;

    Triple triple{};
    bool anyActive = false;
    for (int i = 0; i < kSlots; ++i) {
        const std::string saved = Prefs::GetString(SavedGameKeys::PieceLetter(i));
        triple[i] = SavedLetter(saved);
        anyActive = anyActive || Prefs::GetInt(SavedGameKeys::PieceActive(i)) == 1;
    }
    // The drop that empties the tray stores it empty in the same commit as the scores: that
    // stored tray is the request for the next triple, never a replay of the last one.
    if (!anyActive) {
        platform::Log::Info("Saved tray is empty; dealing the next triple");
        PrepareTray();
        GameCtr(DealMode::kNextTriple);
        return;
    }
    // One bad slot discards the whole tray: if slots 0 and 2 hold known letters but slot 1 is
    // occupied by an unknown one, three new pieces are dealt. Slots stored as empty are skipped,
    // so their letters do not matter.
    for (int i = 0; i < kSlots; ++i) {
        if (Prefs::GetInt(SavedGameKeys::PieceActive(i)) != 1) continue;
        const bool dealt =
            Prefs::GetString(SavedGameKeys::PieceLetter(i)) != SavedGameKeys::kNoLetter;
        if (dealt && IsPlayable(triple[i])) continue;
        if (dealt) {
            platform::Log::Warning("Saved tray slot " + std::to_string(i) +
                                   " holds no known piece; dealing a fresh tray");
        } else {
            // The last run ended before its first triple arrived: deal it now.
            platform::Log::Info("The saved tray was never dealt; dealing its first triple");
        }
        PrepareTray();
        GameCtr(DealMode::kNextTriple);
        return;
    }
    InitListPiece(triple);
    BackEnd->Complete3pieces = false;
    // Replay is still kRestored here, so a restored tray that fits nowhere leads to a new game
    // instead of the game-over panel.
    CheckGameOver();
}

void GameController::Update() {
    // The back key leaves an open review before it can reach the quit dialog.
    ReviewPanel* review = ReviewPanel::ReviewPanelIns.get();
    // The branches exclude each other so that one press of the back key acts on one layer: the
    // review first, then the promotion panel, then the quit dialog.
    if (review && review->Open()) {
        if (platform::Input::GetBackKeyUp()) review->Close();
    } else if (PromotionPanel* panel = panelPromotion.get(); panel && panel->IsShown()) {
        if (platform::Input::GetBackKeyUp()) {
            // Returning here also skips the triple for this frame; it is left for a later frame to
            // take.
            panel->Close();
            return;
        }
    } else if (QuitDialog* quit = QuitDialog::QuitControllerIns.get()) {
        // Reached on every frame in which neither panel is open, not just when the back key goes
        // up.
        quit->exitGame();
    }
    if (!BackEnd) return;
    // The generator hands over letters and nothing more; the tray and the store are changed from
    // this point on, within the scene's own update. An empty result means nothing has been
    // delivered yet.
    const std::optional<Triple> triple = BackEnd->TakeTriple();
    if (!triple) return;
    ApplyTriple(*triple);
    CheckGameOver();
}

// Every served mode ends with Replay at kPlaying, which has two effects: a surplus triple falls
// through to the default case, and the CheckGameOver that follows treats a tray that fits nowhere
// as a real game over rather than a failed restore.
void GameController::ApplyTriple(const Triple& triple) {
    switch (Replay) {
        case DealMode::kFirstDeal:
            Replay = DealMode::kPlaying;
            InitListPiece(triple);
            break;
        case DealMode::kNextTriple:
            PrepareTray();
            Reset3Piece(triple);
            Replay = DealMode::kPlaying;
            break;
        case DealMode::kNewGame:
            PrepareTray();
            Replay = DealMode::kPlaying;
            ReplayGame(triple);
            break;
        case DealMode::kChangeTray:
            PrepareTray();
            // A change asked for while an emptied tray waited for its next triple replaced
            // that request: the change's letters become the whole next tray.
            if (TrayEmpty()) {
                Reset3Piece(triple);
            } else {
                Change3Block(triple);
            }
            Replay = DealMode::kPlaying;
            break;
        case DealMode::kContinue:
            PrepareTray();
            // A continue can find old pieces still in the tray, so their cells go back to the pool
            // before Reset3Piece builds new pieces in the same slots.
            ReturnTrayCells();
            Reset3Piece(triple);
            Replay = DealMode::kPlaying;
            break;
        default:
            // Nothing was asked for: a triple for a mode already served is dropped.
            break;
    }
}

// Builds the tray the way the store describes it, so slots already emptied stay empty. With
// occupied flags 1, 0, 1 the first and third letters of the triple become pieces and the middle
// slot is hidden.
void GameController::InitListPiece(const Triple& triple) {
    PrepareTray();
    bool anyActive = false;
    for (int i = 0; i < kSlots && i < static_cast<int>(ListPiece.size()); ++i) {
        PieceController* piece = ListPiece[i].get();
        if (!piece) continue;
        Prefs::SetString(SavedGameKeys::PieceLetter(i), std::string(1, triple[i]));
        piece->InitPosition(i);
        if (Prefs::GetInt(SavedGameKeys::PieceActive(i)) == 1) {
            anyActive = true;
            piece->gameObject().SetActive(true);
            const int picture = SlotPicture(i);
            piece->NumberSPrite = picture;
            piece->InitBlock(PictureAt(picture), triple[i], true);
        } else {
            piece->gameObject().SetActive(false);
        }
    }
    // With no slot stored as occupied, as on a first launch, the triple is a complete new tray, so
    // all three slots are filled and marked occupied.
    if (!anyActive) Reset3Piece(triple);
}

// Fills every slot whatever it held before, and stores the flag, picture and letter together so
// that a restart can rebuild the same tray. Each piece draws its picture separately, so two may
// look alike.
void GameController::Reset3Piece(const Triple& triple) {
    for (int i = 0; i < kSlots && i < static_cast<int>(ListPiece.size()); ++i) {
        PieceController* piece = ListPiece[i].get();
        if (!piece) continue;
        const int b = RandomPicture();
        Prefs::SetInt(SavedGameKeys::PieceActive(i), 1);
        Prefs::SetInt(SavedGameKeys::PiecePicture(i), b);
        Prefs::SetString(SavedGameKeys::PieceLetter(i), std::string(1, triple[i]));
        piece->InitBlock(PictureAt(b), triple[i], true);
        piece->gameObject().SetActive(true);
        piece->gameObject().SetLocalScale(PieceController::sizeScalePiecese);
        piece->NumberSPrite = b;
    }
}

void GameController::ReplayGame(const Triple& triple) {
    // The new game leaves any stored game over behind, whichever replay control started it.
    GameRecorder::NewGame(BoardSide(), BackEnd->GetScore());
    Prefs::SetInt(SavedGameKeys::kGameOver, 0);
    Prefs::SetInt(kContinueUsed, 0);
    // Has to run before Reset3Piece: it overwrites the stored letters and pictures, and in the
    // reverse order it would erase the tray just dealt.
    ResetSavedBoard();
    BackEnd->gameBoardManager.ResetGameBoard();
    if (ScoreManager* score = ScoreManager::ScoreManagerIns.get()) {
        // Read after the engine's board has been reset, so the display takes over the score the
        // new game starts with.
        score->UpdateScore(BackEnd->GetScore());
    }
    if (PieceManager* pool = PieceManager::PiceManagerIns.get()) pool->NotUseGameObject();
    Reset3Piece(triple);
    if (SquareController* board = SquareController::SquareControllerIns.get()) {
        board->ReplayColor();
    }
    LogEngineBoard("after a replay");
}

// Swaps the pieces without touching the board or score. The old cells are returned first, and
// Reset3PiecesItem3 then replaces each -1 with the picture it draws.
void GameController::Change3Block(const Triple& triple) {
    for (int i = 0; i < kSlots; ++i)
        Prefs::SetInt(SavedGameKeys::PiecePicture(i), -1);
    ReturnTrayCells();
    Reset3PiecesItem3(triple);
}

// Differs from Reset3Piece in leaving the occupied flags and the objects' visibility alone. With
// flags 1, 0, 1 the player still has two pieces afterwards, because the middle slot gets a letter
// but stays hidden.
void GameController::Reset3PiecesItem3(const Triple& triple) {
    for (int i = 0; i < kSlots && i < static_cast<int>(ListPiece.size()); ++i) {
        PieceController* piece = ListPiece[i].get();
        if (!piece) continue;
        const int a = RandomPicture();
        Prefs::SetInt(SavedGameKeys::PiecePicture(i), a);
        Prefs::SetString(SavedGameKeys::PieceLetter(i), std::string(1, triple[i]));
        piece->InitBlock(PictureAt(a), triple[i], true);
        piece->gameObject().SetLocalScale(PieceController::sizeScalePiecese);
        piece->NumberSPrite = a;
    }
}

void GameController::ChangOneBlock(PieceController* pie, char numberMatrixx) {
    int slot = 0;
    for (int i = 0; i < static_cast<int>(ListPiece.size()); ++i) {
        if (ListPiece[i].get() == pie) slot = i;
    }
    Prefs::SetString(SavedGameKeys::PieceLetter(slot), std::string(1, numberMatrixx));
    // This takes back the cells of the whole tray, not just those of the changed piece, so the
    // loop below has to rebuild every occupied slot from its stored letter. SlotPicture keeps the
    // pictures already chosen.
    ReturnTrayCells();
    for (int i = 0; i < kSlots && i < static_cast<int>(ListPiece.size()); ++i) {
        PieceController* piece = ListPiece[i].get();
        if (!piece || Prefs::GetInt(SavedGameKeys::PieceActive(i)) != 1) continue;
        const char letter = SavedLetter(Prefs::GetString(SavedGameKeys::PieceLetter(i)));
        if (!IsPlayable(letter)) {
            platform::Log::Warning("Tray slot " + std::to_string(i) +
                                   " holds no known piece; it stays as it is");
            continue;
        }
        piece->InitBlock(PictureAt(SlotPicture(i)), letter, false);
        piece->gameObject().SetActive(true);
        piece->gameObject().SetLocalScale(PieceController::sizeScalePiecese);
    }
}

void GameController::CheckEat(PieceController* pie, int x, int y) {
    if (!pie || !BackEnd) return;
    const auto& catalogue = GameTessaroCore::DataMatrix::PiecesesDic;
    const auto entry = catalogue.find(pie->numberBlock);
    // The catalogue holds an offset from the view's anchor cell to the position the engine
    // expects. A drop at (4, 2) with Posx 1 and Posy 0 is played at row 5, column 2.
    const int row = entry != catalogue.end() ? x + entry->second.Posx : 0;
    const int column = entry != catalogue.end() ? y + entry->second.Posy : 0;
    // A copy taken before PlayPattern changes the board; the coach and the recorder both need the
    // position as the player saw it when dropping.
    const GameTessaroCore::GameBoard before = BackEnd->gameBoardManager.GetGameBoard();
    const bool played = entry != catalogue.end() &&
                        BackEnd->gameBoardManager.PlayPattern(pie->numberBlock, row, column);
    if (played) {
        // Clears the completed lines and keeps their indexes in sim, where PositionEatText reads
        // them. Two rows and one column cleared together are recorded below as 3 lines.
        sim = BackEnd->gameBoardManager.Simplify();
        if (CoachController* coach = CoachController::CoachControllerIns.get()) {
            coach->OnDrop(before, pie->numberBlock, row, column, TrayLetters());
        }
        GameRecorder::Drop(pie->numberBlock, row, column, TrayLetters(),
                           static_cast<int>(sim->GetRows().size() + sim->GetColumns().size()),
                           before);
        // Scores saturate: the next drop must find room to add in 32 bits.
        if (BackEnd->GetScore() > ScoreManager::kMaxScore) {
            BackEnd->gameBoardManager.SetScore(ScoreManager::kMaxScore);
        }
        // The put sound belongs to drops that clear nothing; a drop that completes a line plays no
        // sound here.
        if (sim->GetRows().empty() && sim->GetColumns().empty()) {
            PlayEffect(&SoundController::PlayPutSound);
        }
    } else {
        platform::Log::Error(std::string("The engine refused the drop of '") + pie->numberBlock +
                             "' at " + std::to_string(x) + ", " + std::to_string(y));
        // No floating text for a drop the engine did not score.
        sim.reset();
    }
    // Runs after a refused drop too: the view may then show squares the engine never accepted, and
    // the engine's board is rebuilt to match what the player sees.
    VerifyBoardAgreement();
}

// The view wins any disagreement, since it is what the player acts on. Both boards are also
// written out for the log as rows of # and . that end in a slash, so a side of 8 gives 8 × 9 = 72
// characters each.
bool GameController::VerifyBoardAgreement() {
    const SquareController* board = SquareController::SquareControllerIns.get();
    if (!board || !BackEnd) return true;
    auto& manager = BackEnd->gameBoardManager;
    const int n = BoardSide();
    std::string view;
    std::string engine;
    bool agree = true;
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            const OneSquare* cell = board->MatrixSquare[r][c].get();
            const bool shown = cell && cell->IsBlock;
            const bool filled = manager.CheckPosition(r, c);
            agree = agree && shown == filled;
            view += shown ? '#' : '.';
            engine += filled ? '#' : '.';
        }
        view += '/';
        engine += '/';
    }
    if (agree) return true;
    platform::Log::Error("Board view and engine disagree (view " + view + " engine " + engine +
                         "); rebuilding the engine board from the view");
    // Saved before the reset and put back after the refill, so that the repair changes cells and
    // leaves the score as it was.
    const int score = manager.GetScore();
    manager.ResetGameBoard();
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            const OneSquare* cell = board->MatrixSquare[r][c].get();
            if (cell && cell->IsBlock) manager.SetPosition(r, c);
        }
    }
    manager.SetScore(score);
    return false;
}

// Hidden slots are left out, so a position in the result is not a slot number: with the middle
// slot empty, the third slot's letter comes second.
std::string GameController::TrayLetters() const {
    std::string letters;
    for (const auto& handle : ListPiece) {
        const PieceController* piece = handle.get();
        if (piece && piece->gameObject().activeSelf() && IsPlayable(piece->numberBlock)) {
            letters += piece->numberBlock;
        }
    }
    return letters;
}

platform::Vec2 GameController::PositionEatText() {
    if (!sim || (sim->GetRows().empty() && sim->GetColumns().empty())) return {-1.0f, -1.0f};
    // An axis without a cleared line uses the middle of the board. On a side of 10, clearing just
    // row 3 gives (3, 5), and clearing just column 6 gives (5, 6). With several lines, the first
    // one listed is used.
    const int half = BoardSide() / 2;
    const int column = sim->GetColumns().empty() ? half : sim->GetColumns().front();
    const int row = sim->GetRows().empty() ? half : sim->GetRows().front();
    vt2PosTextEat = {static_cast<float>(row), static_cast<float>(column)};
    return vt2PosTextEat;
}

bool GameController::CheckCanPutPiece(char piecesChar) {
    // An unknown letter, including the '\0' of an unreadable slot, counts as fitting nowhere and
    // is never passed to the engine.
    if (!BackEnd || !IsPlayable(piecesChar)) return false;
    return BackEnd->gameBoardManager.CanPut(piecesChar);
}

// The loop does not stop at the first piece that fits, because every visible piece must be told
// whether it can be placed. The result is true just when a game over has been declared.
bool GameController::CheckGameOver() {
    bool anyActive = false;
    bool anyFits = false;
    for (const auto& handle : ListPiece) {
        PieceController* piece = handle.get();
        if (!piece || !piece->gameObject().activeSelf()) continue;
        anyActive = true;
        if (CheckCanPutPiece(piece->numberBlock)) {
            piece->CanPutPiece(true);
            if (Replay == DealMode::kRestored) Replay = DealMode::kPlaying;
            anyFits = true;
        } else {
            piece->CanPutPiece(false);
        }
    }
    // An empty tray is no game over: it is waiting for its next triple.
    if (!anyActive || anyFits) return false;
    if (Replay == DealMode::kRestored) {
        GameCtr(DealMode::kNewGame);
        return false;
    }
    // Touches are blocked at once, although the panel appears about two seconds later; otherwise
    // the player could go on moving pieces in a finished game.
    if (pnRaycast) pnRaycast->raycastTarget = true;
    Prefs::SetInt(SavedGameKeys::kGameOver, 1);
    GameRecorder::GameOver();
    // One game over opens one panel, however often it is confirmed before the panel is up.
    const bool panelPending =
        gameOverPending_ && platform::Runtime::Current().routines().IsRunning(gameOverRoutine_);
    if (!panelPending) {
        gameOverPending_ = true;
        gameOverRoutine_ = StartRoutine(DelayGameOver());
    }
    return true;
}

// The board greys 0.5 seconds after the start, the panel opens at 2.0 and the routine ends at 2.8;
// the keep-awake object lives in the coroutine and lasts as long as it does.
platform::Routine GameController::DelayGameOver() {
    // The board greys and the panel comes up seconds after the last drop: the player watches.
    const platform::KeepAwake watched;
    co_await platform::WaitForSeconds(0.5f);
    if (SquareController* board = SquareController::SquareControllerIns.get()) {
        board->GameOverSquareColor();
    }
    co_await platform::WaitForSeconds(1.5f);
    // Cleared before the panel opens: from here on, a new game has a panel to hide rather than a
    // routine to stop.
    gameOverPending_ = false;
    if (GameOverPanel) GameOverPanel->SetActive(true);
    if (ScoreManager* score = ScoreManager::ScoreManagerIns.get()) score->GameOverSetting();
    PlayEffect(&SoundController::playGameOverSound);
    co_await platform::WaitForSeconds(0.8f);
    platform::Log::Info("Show Full Banner Ads");
}

void GameController::GameCtr(int replay) {
    if (!BackEnd) return;
    // The other modes carry on the same game and leave the panel, its pending routine and the
    // blocker as they are.
    if (replay == DealMode::kNewGame || replay == DealMode::kFirstDeal) LeaveGameOver();
    BackEnd->Complete3pieces = false;
    Replay = replay;
    BackEnd->StartThread(replay == DealMode::kChangeTray || replay == DealMode::kContinue);
}

// Changes the engine's cell and nothing else. A caller that does not bring the view in line will
// see the change undone by the next VerifyBoardAgreement, which copies the view.
void GameController::UpdateBacken(int r, int c, bool free) {
    if (!BackEnd) return;
    if (free) {
        BackEnd->gameBoardManager.SetFreePosition(r, c);
    } else {
        BackEnd->gameBoardManager.SetPosition(r, c);
    }
}

void GameController::OnbuttonReplayGameover() {
    platform::Log::Info("Log Event main Scene");
    StartRoutine(DelayRePlayGameOver());
}

platform::Routine GameController::DelayRePlayGameOver() {
    // Tells LeaveGameOver, reached through the GameCtr call below, to leave the panel up. It
    // therefore covers the change of boards until about 1.1 seconds after the press, when this
    // routine hides it and lifts the blocker.
    replayingFromPanel_ = true;
    co_await platform::WaitForSeconds(0.1f);
    GameCtr(DealMode::kNewGame);
    co_await platform::WaitForSeconds(1.0f);
    replayingFromPanel_ = false;
    if (GameOverPanel) GameOverPanel->SetActive(false);
    if (pnRaycast) pnRaycast->raycastTarget = false;
    ResetItems();
}

bool GameController::TrayEmpty() const {
    for (int i = 0; i < kSlots; ++i) {
        if (Prefs::GetInt(SavedGameKeys::PieceActive(i)) == 1) return false;
    }
    return true;
}

void GameController::ResetItems() {
    if (GameItems* items = platform::Bound<GameItems>()) items->ResetItem();
}

void GameController::LeaveGameOver() {
    // A new game from any path (pause panel, home, a stored game over) ends the old game's
    // pending panel and its blocker; the panel's own replay hides both after its waits.
    if (gameOverPending_) {
        StopRoutine(gameOverRoutine_);
        gameOverPending_ = false;
    }
    if (replayingFromPanel_) return;
    if (GameOverPanel) GameOverPanel->SetActive(false);
    if (pnRaycast) pnRaycast->raycastTarget = false;
}

// Hides the panel immediately, while OnUpButtonReplayGameOver leaves that to the routine.
void GameController::OnClickButtonReplayGameOver() {
    if (GameOverPanel) GameOverPanel->SetActive(false);
    OnbuttonReplayGameover();
}

void GameController::OnUpButtonReplayGameOver() {
    // Cleared ahead of the new deal. If the app closes before the triple arrives, the next play
    // restores the old tray, and CheckGameOver starts a new game if nothing in it fits.
    Prefs::SetInt(SavedGameKeys::kGameOver, 0);
    OnbuttonReplayGameover();
}

// Leaving the app opens the pause panel, and coming back may show an interstitial. Neither happens
// while the game-over panel or the home panel is up.
void GameController::OnApplicationPause(bool paused) {
    if (GameOverPanel && GameOverPanel->activeSelf()) return;
    PauseController* pause = PausePanel.get();
    if (pause && pause->HomePanel && pause->HomePanel->activeSelf()) return;
    if (paused) {
        if (!Context::isUsingItem && pause) pause->OnbuttonPause();
    } else if (Context::isUsingItem) {
        // Time spent away while an item is in use opens no pause panel, and the return uses up the
        // flag instead of showing an ad. The next absence is treated normally again.
        Context::isUsingItem = false;
    } else if (AdsManager* ads = AdsManager::Instance(); ads->CheckInterstitial()) {
        // Dropped so that a callback left by an earlier request does not run after this ad.
        ads->callbackShowInterstitial = nullptr;
        ads->ShowAdmobInterstitialBefore();
    }
}

char GameController::SavedLetter(const std::string& saved) {
    // A slot holds exactly one letter; the placeholder "-1" of a tray never dealt, or
    // anything longer, is no piece (its first character would read as the domino '-').
    return saved.size() == 1 ? saved[0] : '\0';
}

bool GameController::IsPlayable(char letter) {
    return GameTessaroCore::DataMatrix::PiecesesDic.contains(letter);
}

platform::Sprite GameController::PictureAt(int index) const {
    if (index < 0 || index >= static_cast<int>(SpriteOnePiece.size())) return {};
    return SpriteOnePiece[index];
}

int GameController::RandomPicture() const {
    return platform::Random::Default().Range(0, static_cast<int>(SpriteOnePiece.size()));
}

int GameController::SlotPicture(int slot) {
    const std::string key = SavedGameKeys::PiecePicture(slot);
    const int saved = Prefs::GetInt(key);
    if (saved >= 0 && saved < static_cast<int>(SpriteOnePiece.size())) return saved;
    // -1 is the normal mark for a picture not chosen yet and passes without a warning. With 6
    // pictures, a stored 9 is logged and replaced.
    if (saved != -1) {
        platform::Log::Warning("Saved picture " + std::to_string(saved) + " of tray slot " +
                               std::to_string(slot) + " is out of range; choosing another");
    }
    const int picture = RandomPicture();
    // Stored at once, so that later rebuilds of the slot show the same picture.
    Prefs::SetInt(key, picture);
    return picture;
}

void GameController::PrepareTray() {
    // Restoring and dealing both call this, since either can come first; the guard keeps the pool
    // from being filled again on later deals.
    if (trayPrepared_) return;
    trayPrepared_ = true;
    // The pool sits on this object and registers itself on its first fill, so the second
    // fill lands in the same pool: room for every cell the tray can show and more.
    if (auto* own = GetComponent<PieceManager>()) own->InitListOnePiece();
    if (PieceManager* pool = PieceManager::PiceManagerIns.get()) pool->InitListOnePiece();
    for (int i = 0; i < kSlots && i < static_cast<int>(ListPiece.size()); ++i) {
        if (ListPiece[i]) ListPiece[i]->InitPosition(i);
    }
}

// Leaves the tray's pieces without cells, so callers must follow it with InitBlock on the slots
// that should show a piece.
void GameController::ReturnTrayCells() {
    PieceManager* pool = PieceManager::PiceManagerIns.get();
    if (!pool) return;
    for (const auto& piece : ListPiece) {
        if (piece) pool->NotUseOnePiece(piece->listOnePiece);
    }
}

void GameController::ResetSavedBoard() {
    for (int r = 0; r < BoardSide(); ++r) {
        for (int c = 0; c < BoardSide(); ++c)
            Prefs::SetInt(SavedGameKeys::Cell(r, c), -1);
    }
    for (int i = 0; i < kSlots; ++i) {
        // Occupied but without a letter is the mark of a tray still to be dealt. If the app ends
        // at this point, StartPlayGame recognises it on the next run and requests the triple
        // again.
        Prefs::SetInt(SavedGameKeys::PieceActive(i), 1);
        Prefs::SetInt(SavedGameKeys::PiecePicture(i), -1);
        // The last game's letters are not this game's tray until its triple arrives.
        Prefs::SetString(SavedGameKeys::PieceLetter(i), SavedGameKeys::kNoLetter);
    }
}

// Needs BackEnd to be set; both callers run after Start has created it.
void GameController::LogEngineBoard(const char* when) const {
    platform::Log::Info(std::string("Engine board ") + when + ":\n" + BackEnd->putMatrixx());
}

}  // namespace plinkora
