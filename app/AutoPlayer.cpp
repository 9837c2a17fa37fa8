#include "app/AutoPlayer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "app/SceneProbe.h"
#include "app/WatchedVideo.h"
#include "board/OneSquare.h"
#include "board/SquareController.h"
#include "engine/DataMatrix.h"
#include "engine/Move.h"
#include "engine/SingleMove.h"
#include "gameplay/GameController.h"
#include "gameplay/KeyboardTray.h"
#include "gameplay/PieceController.h"
#include "gameplay/ScoreManager.h"
#include "items/ItemBoom.h"
#include "items/ItemController.h"
#include "items/ItemInit.h"
#include "items/ItemKeys.h"
#include "platform/net/ServiceWork.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"
#include "platform/system/Bound.h"
#include "platform/system/Log.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/FocusRing.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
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
// Real seconds a wait may go on past kStuck while a worker thread is still at it: on a busy
// machine a deal or a service's answer can be off the processor for long stretches.
constexpr double kWorkerSeconds = 60.0;
// Pointer moves per drag: a watchable run splits the same path into 24 moves instead of 4, and
// only such a run takes the pauses, given in seconds.
constexpr int kQuickDragMoves = 4;
constexpr int kWatchableDragMoves = 24;
constexpr double kWatchablePause = 0.45;

// Null while no controller exists, so the helpers below test the result before they use it.
GameController* Game() {
    return GameController::GameControllerIns.get();
}
SquareController* Board() {
    return SquareController::SquareControllerIns.get();
}
// A slot outside the list gives null just as a missing game does, so callers can loop over slots 0
// to 2 without knowing how many pieces exist yet.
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
// The worker thread a wait may still be waiting on, or empty when none is at work.
std::string BusyWorker() {
    const GameController* game = Game();
    if (game && game->BackEnd && game->Replay != GameController::DealMode::kPlaying &&
        !game->BackEnd->Complete3pieces) {
        return "the deal's worker";
    }
    const platform::ServiceWork* work = platform::Bound<platform::ServiceWork>();
    if (work && work->timing() == platform::ServiceWork::Timing::RealTime && work->pending() > 0)
        return "the services' workers";
    return {};
}
// The promotion panel takes every touch from its backdrop's first frame, before its pop-in
// lets the close control take one; while it waits for a record it shows and blocks nothing.
bool PromotionBlocks() {
    const platform::GameObject* panel = SceneProbe::Find("panelPromotion");
    if (!panel) return false;
    const platform::GameObject* shade = panel->FindDeep("Shade");
    return SceneProbe::IsHitTestable("Close") || (shade && SceneProbe::IsHitTestable(*shade));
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

// The item button of that name, while it takes a press.
ItemInit* ItemButton(const char* name) {
    // Null covers four cases alike: no such object, no item on it, a button switched off, and a
    // button that cannot be hit. The item steps take null as "not usable now" and skip the item
    // without a violation.
    platform::GameObject* object = SceneProbe::Find(name);
    ItemInit* item = object ? object->GetComponent<ItemInit>() : nullptr;
    if (!item || !item->buttonItem || !item->buttonItem->interactable) return nullptr;
    return SceneProbe::IsHitTestable(*object) ? item : nullptr;
}

// Nothing an item started is still on its way either, its video's answer included.
bool ItemsQuiet() {
    // Work queued for the main thread may still change the game, so it is looked at before the
    // routines. Every component of the three item objects is asked, since any of them may be
    // running one.
    if (platform::Runtime::Current().mainThreadQueue().pending() > 0) return false;
    for (const char* name : {"ItemChangeBlock", "ItemBoom", "ItemBlock1x1"}) {
        const platform::GameObject* object = SceneProbe::Find(name);
        if (!object) continue;
        std::vector<platform::Component*> parts;
        object->GetComponents(parts);
        for (const platform::Component* part : parts) {
            if (part->runningRoutines() > 0) return false;
        }
    }
    return Quiet();
}

const ItemKeys* ItemKeysIn() {
    const platform::GameObject* object = SceneProbe::Find("KeyboardPlay");
    return object ? object->GetComponent<ItemKeys>() : nullptr;
}

// A bomb's dimming never outlives the bomb.
bool AnyCellDimmed() {
    // The null test on the board sits in the loop condition, so without a board nothing counts as
    // dimmed. Only filled cells matter, and an alpha below 0.99 rather than 1 leaves room for
    // rounding.
    const SquareController* board = Board();
    const int n = SquareController::Side();
    for (int r = 0; board && r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            const OneSquare* cell = board->MatrixSquare[r][c].get();
            if (cell && cell->IsBlock && cell->image && cell->image->color.a < 0.99f) return true;
        }
    }
    return false;
}

std::string Rows(const GameTessaroCore::GameBoard& board) {
    return board.ToAscii('/');
}

}  // namespace

nlohmann::json AutoPlayer::Summary::ToJson() const {
    nlohmann::json out{{"drops", drops},
                       {"lines", lines},
                       {"games", games},
                       {"best", best},
                       {"violations", violations}};
    if (withItems) out["items"] = items;
    if (!stopped.empty()) out["stopped"] = stopped;
    return out;
}

FrameTask<AutoPlayer::Summary> AutoPlayer::Play(int drops) {
    summary_ = {};
    summary_.withItems = items_;
    WatchedVideo video;
    video_ = &video;
    if (const bool ok = co_await PressPlay(); !ok) {
        video_ = nullptr;
        summary_.best = Prefs::GetInt(SavedGameKeys::kBestScore);
        co_return summary_;
    }
    summary_.games = 1;
    while (summary_.drops < drops) {
        if (const bool ok = co_await WaitForTurn(); !ok) break;
        if (items_) {
            if (const bool ok = co_await MaybeUseItem(); !ok) break;
            if (const bool ok = co_await WaitForTurn(); !ok) break;
        }
        Choice choice;
        if (!Choose(choice)) {
            // No piece fits: the game must be over, which the next turn handles.
            if (const bool ok = co_await Await([] { return GameOverStored(); }); !ok) {
                StopWaiting("no tray piece fits, yet no game over came");
                break;
            }
            continue;
        }
        if (const Drop drop = co_await DropPiece(choice); drop == Drop::Stopped) break;
    }
    // Every way out of the loop before the last drop says why; this catches any that might not.
    if (summary_.drops < drops && summary_.stopped.empty())
        Stop(driver_.stopped() ? "the game stopped running" : "no step could follow");
    const bool settled = co_await Settle();
    (void)settled;
    video_ = nullptr;
    summary_.best = Prefs::GetInt(SavedGameKeys::kBestScore);
    co_return summary_;
}

FrameTask<bool> AutoPlayer::PressPlay() {
    if (const bool ok =
            co_await driver_.Until([] { return SceneProbe::IsHitTestable("btPlay"); }, kStuck);
        !ok)
        co_return StopWaiting("the play button never became touchable");
    co_return co_await Press("btPlay");
}

FrameTask<bool> AutoPlayer::PressKey(platform::Key key) {
    using platform::Key;
    using platform::PadButton;
    if (controls_ != Controls::Pad) co_return co_await driver_.SendKey(key);
    switch (key) {
        case Key::Left:
        case Key::Right: {
            // The stick pushed over and let go: one cell, as a press of the d-pad is.
            if (const bool ok = co_await driver_.Stick({key == Key::Left ? -1.0f : 1.0f, 0.0f});
                !ok) {
                co_return false;
            }
            co_return co_await driver_.Stick({});
        }
        case Key::Up:
            co_return co_await driver_.PressPad(PadButton::DpadUp);
        case Key::Down:
            co_return co_await driver_.PressPad(PadButton::DpadDown);
        case Key::Enter:
            co_return co_await driver_.PressPad(PadButton::A);
        case Key::B:
            co_return co_await driver_.PressPad(PadButton::Y);
        case Key::C:
            co_return co_await driver_.PressPad(PadButton::LeftTrigger);
        case Key::X:
            co_return co_await driver_.PressPad(PadButton::RightTrigger);
        default:
            co_return Stop("autoplay has no pad button for a key it pressed");
    }
}

FrameTask<bool> AutoPlayer::Lift(int slot) {
    if (controls_ != Controls::Pad) {
        co_return co_await PressKey(
            static_cast<platform::Key>(static_cast<int>(platform::Key::Digit1) + slot));
    }
    // Going round the tray, every piece comes up within three presses.
    for (int i = 0; i < 3; ++i) {
        const KeyboardTray* tray = KeyboardTray::Ins.get();
        if (tray && tray->heldSlot() == slot) co_return true;
        if (const bool ok = co_await driver_.PressPad(platform::PadButton::RightShoulder); !ok)
            co_return false;
    }
    co_return true;
}

FrameTask<bool> AutoPlayer::SteerRingTo(const char* name) {
    using platform::PadButton;
    // The way round any screen's buttons is shorter than this.
    constexpr int kMostSteps = 40;
    for (int i = 0; i < kMostSteps; ++i) {
        const platform::GameObject* focused = platform::FocusRing::Focused();
        if (focused && focused->name == name) co_return co_await driver_.PressPad(PadButton::A);
        const platform::GameObject* target = SceneProbe::Find(name);
        if (!target)
            co_return Stop(std::string("\"") + name + "\" went before the ring reached it");
        // With no ring, any way puts it on the first button.
        if (!focused) {
            if (const bool ok = co_await driver_.PressPad(PadButton::DpadDown); !ok)
                co_return false;
            continue;
        }
        const Vec2 from = SceneProbe::Centre(*focused);
        const Vec2 to = SceneProbe::Centre(*target);
        const PadButton across = to.x < from.x ? PadButton::DpadLeft : PadButton::DpadRight;
        const PadButton along = to.y > from.y ? PadButton::DpadUp : PadButton::DpadDown;
        const bool acrossFirst = std::abs(to.x - from.x) > std::abs(to.y - from.y);
        // The longer way first; where no button lies that way, the other.
        bool moved = false;
        for (const PadButton way : {acrossFirst ? across : along, acrossFirst ? along : across}) {
            if (const bool ok = co_await driver_.PressPad(way); !ok) co_return false;
            if (platform::FocusRing::Focused() != focused) {
                moved = true;
                break;
            }
        }
        if (!moved) break;
        if (watchable_) {
            if (const bool ok = co_await driver_.Wait(kWatchablePause / 4); !ok) co_return false;
        }
    }
    co_return Stop(std::string("the d-pad never brought the focus ring to \"") + name + "\"");
}

FrameTask<bool> AutoPlayer::Press(const char* name) {
    if (controls_ == Controls::Pointer) co_return co_await driver_.Click(*SceneProbe::Find(name));
    if (controls_ == Controls::Pad) co_return co_await SteerRingTo(name);
    // Once round every button and tray piece is enough to find it.
    constexpr int kMostTabs = 40;
    for (int i = 0; i < kMostTabs; ++i) {
        const platform::GameObject* focused = platform::FocusRing::Focused();
        if (focused && focused->name == name) co_return co_await PressKey(platform::Key::Enter);
        if (const bool ok = co_await PressKey(platform::Key::Tab); !ok) co_return false;
    }
    co_return Stop(std::string("Tab never brought the focus ring to \"") + name + "\"");
}

// A rewarded advert still counting down to its reward.
static bool RewardComing() {
    const platform::GameObject* overlay = SceneProbe::Find("AdOverlay");
    if (!overlay) return false;
    // The countdown is recognised by its visible text. A change to the "Reward in" wording must be
    // made here too, or a rewarded advert would be closed before its reward.
    std::vector<platform::Text*> texts;
    overlay->GetComponentsInChildren(texts, false);
    for (const platform::Text* text : texts) {
        if (text->text.starts_with("Reward in")) return true;
    }
    return false;
}

FrameTask<bool> AutoPlayer::DismissAdverts() {
    // As a player does: a rewarded advert is watched to its reward, then closed, unless the
    // reward keeps them waiting longer than a step may take: then it is closed unwatched,
    // which the game must answer with no reward. Any other advert is closed at once, and a
    // notice is acknowledged.
    if (SceneProbe::Find("AdOverlay")) {
        if (const bool ok = co_await driver_.Until([] { return !RewardComing(); }, kStuck);
            !ok && driver_.stopped())
            co_return Stop("the game stopped running");
        if (RewardComing()) platform::Log::Info("Autoplay closes a rewarded advert unwatched");
        if (const bool ok = co_await driver_.Until(
                [] {
                    return !SceneProbe::Find("AdOverlay") || SceneProbe::IsHitTestable("AdClose");
                },
                kStuck);
            !ok) {
            co_return StopWaiting("the advert's close control never became touchable");
        }
        if (SceneProbe::Find("AdOverlay")) co_return co_await Press("AdClose");
        co_return co_await driver_.Frames(1);
    }
    for (const char* button : {"buttonYes", "buttonClose"}) {
        if (SceneProbe::Find("ConfirmPopup") && SceneProbe::IsHitTestable(button)) {
            co_return co_await Press(button);
        }
    }
    // The promotion panel a run opens by itself is closed as a player would, with the run's
    // own controls, once its pop-in lets the close control take a touch.
    if (PromotionBlocks()) {
        if (const bool ok = co_await driver_.Until(
                [] {
                    return !SceneProbe::Find("panelPromotion") ||
                           SceneProbe::IsHitTestable("Close");
                },
                kStuck);
            !ok) {
            co_return StopWaiting("the promotion panel's close control never became touchable");
        }
        if (SceneProbe::Find("panelPromotion")) co_return co_await Press("Close");
    }
    co_return co_await driver_.Frames(1);
}

bool AutoPlayer::AdvertUp() {
    return SceneProbe::Find("AdOverlay") || SceneProbe::Find("ConfirmPopup") || PromotionBlocks();
}

FrameTask<bool> AutoPlayer::WaitForTurn() {
    auto ready = [this] {
        return Game() && Board() && !Blocking() && PanelsClosed() && !DealPending() &&
               !AdvertUp() && AnyPieceReady(watchable_);
    };
    for (;;) {
        if (AdvertUp()) {
            if (const bool ok = co_await DismissAdverts(); !ok) co_return false;
            continue;
        }
        if (GameOverStored() || Blocking()) {
            if (const bool ok = co_await ReplayAfterGameOver(); !ok) co_return false;
            continue;
        }
        if (ready()) break;
        if (const bool ok = co_await Await(
                [&] { return ready() || GameOverStored() || Blocking() || AdvertUp(); });
            !ok)
            co_return StopWaiting("no tray piece became playable");
    }
    if (!watchable_) co_return true;
    co_return co_await driver_.Wait(kWatchablePause);
}

FrameTask<bool> AutoPlayer::ReplayAfterGameOver() {
    constexpr const char* kReplay = "OnClickButtonReplayGameOver";
    if (const bool ok =
            co_await driver_.Until([] { return SceneProbe::IsHitTestable(kReplay); }, kStuck);
        !ok)
        co_return StopWaiting("the game-over panel's replay never became touchable");
    if (watchable_) {
        if (const bool ok = co_await driver_.Wait(kWatchablePause * 2); !ok) co_return false;
    }
    if (const bool ok = co_await Press(kReplay); !ok) co_return false;
    if (const bool ok = co_await Await([] { return !GameOverStored() && !Blocking(); }); !ok)
        co_return StopWaiting("replay did not start a new game");
    ++summary_.games;
    const GameController* game = Game();
    if (game && game->BackEnd && game->BackEnd->GetScore() != 0) {
        Violation("a new game starts with score " + std::to_string(game->BackEnd->GetScore()));
    }
    co_return true;
}

bool AutoPlayer::Choose(Choice& choice) {
    const GameController* game = Game();
    if (!game || !game->BackEnd) return false;
    // A copy, so trying out placements leaves the engine's own board untouched.
    const GameTessaroCore::GameBoard board = game->BackEnd->gameBoardManager.GetGameBoard();
    // The two lists run in parallel: letters[i] lies in tray slot slots[i]. Empty slots are left
    // out, so with slots 0 and 2 filled, letters[1] belongs to slot 2.
    std::vector<char> letters;
    std::vector<int> slots;
    for (int slot = 0; slot < 3; ++slot) {
        const PieceController* piece = Piece(slot);
        if (!piece || !piece->gameObject().activeSelf()) continue;
        // Unknown letters are dropped here because the lookup at the end uses at(), which throws
        // for a missing key.
        if (!GameTessaroCore::DataMatrix::PiecesesDic.contains(piece->numberBlock)) {
            Violation(std::string("tray slot ") + std::to_string(slot) + " shows unknown letter '" +
                      piece->numberBlock + "'");
            continue;
        }
        letters.push_back(piece->numberBlock);
        slots.push_back(slot);
    }
    if (letters.empty()) return false;

    // Each trial plays on its own copy of the board, as a successful move changes it. Negative
    // positions are refused before the engine sees them.
    auto fits = [&board](char letter, int row, int column) {
        GameTessaroCore::GameBoard probe = board;
        return row >= 0 && column >= 0 && probe.PlaySingleMove(letter, row, column, false);
    };
    bool found = false;
    // With a full tray the search plans all three pieces, but only its first move is used; the
    // following turns search again from the board as it then is. A first move that does not fit
    // falls through to the single-piece search.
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
    // The found flag stands in all three loop conditions, so the first fitting cell ends the whole
    // scan, in the order of letter, row and column.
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
    // When two slots show the same letter the lowest one is taken; the pieces are interchangeable
    // for the placement.
    for (std::size_t i = 0; i < letters.size(); ++i) {
        if (letters[i] == choice.letter) {
            choice.slot = slots[i];
            break;
        }
    }
    const auto& entry = GameTessaroCore::DataMatrix::PiecesesDic.at(choice.letter);
    // The engine and the view anchor a piece at different cells, and the table holds the offset
    // between them. An engine row of 4 with a Posx of 1 gives view row 3. DropPiece aims at the
    // view cell but plays the engine cell on its expected board.
    choice.viewRow = choice.row - entry.Posx;
    choice.viewColumn = choice.column - entry.Posy;
    return choice.slot >= 0;
}

FrameTask<AutoPlayer::Drop> AutoPlayer::DropPiece(const Choice& choice) {
    PieceController* piece = Piece(choice.slot);
    SquareController* board = Board();
    GameController* game = Game();
    const int n = SquareController::Side();
    if (!piece || !board || !game || choice.viewRow < 0 || choice.viewRow >= n ||
        choice.viewColumn < 0 || choice.viewColumn >= n) {
        Stop("the chosen anchor lies off the board view");
        co_return Drop::Stopped;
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
    // A piece still travelling into its slot passes over the item row: a press there would
    // take the item button, so the player waits until it has arrived.
    if (const bool ok = co_await driver_.Until([piece] { return AtRest(*piece); }, kStuck); !ok) {
        StopWaiting(std::string("piece '") + choice.letter + "' never came to rest in its slot");
        co_return Drop::Stopped;
    }
    // A panel that opens by itself (the in-game promotion, or its pictures landing from a
    // worker) takes every touch while it is up: the player closes it and plays the turn again.
    if (AdvertUp()) co_return Drop::Interrupted;
    const Vec2 from = SceneProbe::Centre(piece->gameObject());
    const int moves = watchable_ ? kWatchableDragMoves : kQuickDragMoves;

    if (controls_ != Controls::Pointer) {
        if (const bool ok = co_await CarryByKeys(choice); !ok) co_return Drop::Stopped;
    } else {
        if (const bool ok = co_await driver_.Send(PlatformEvent::Type::PointerDown, from); !ok)
            co_return Drop::Stopped;
        for (int i = 1; i <= moves; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(moves);
            if (const bool ok = co_await driver_.Send(
                    PlatformEvent::Type::PointerMove,
                    {from.x + (pointer.x - from.x) * t, from.y + (pointer.y - from.y) * t});
                !ok) {
                co_return Drop::Stopped;
            }
        }
    }
    // It may also come up in the very frame of the press and take it: the player lets go.
    if (!piece->isChoose && AdvertUp()) {
        if (controls_ == Controls::Pointer) {
            if (const bool ok = co_await driver_.Send(PlatformEvent::Type::PointerUp, pointer); !ok)
                co_return Drop::Stopped;
        }
        platform::Log::Info("Autoplay plays its turn again after a panel took the press");
        co_return Drop::Interrupted;
    }
    // The board's own test must put the piece where the search chose, before letting go.
    if (!board->CheckPosition(piece->gameObject().position(), piece->matrixBlock) ||
        static_cast<int>(board->vtPosSquare.x) != choice.viewRow ||
        static_cast<int>(board->vtPosSquare.y) != choice.viewColumn) {
        const platform::Vec3 at = piece->gameObject().position();
        Violation(std::string("piece '") + choice.letter + "' over view cell (" +
                  std::to_string(choice.viewRow) + ", " + std::to_string(choice.viewColumn) +
                  ") is not placed there by the board's test (held " +
                  (piece->isChoose ? "yes" : "no") + ", at " + std::to_string(at.x) + ", " +
                  std::to_string(at.y) + ", pointer " + std::to_string(pointer.x) + ", " +
                  std::to_string(pointer.y) + ")");
    }
    if (controls_ != Controls::Pointer) {
        if (const bool ok = co_await PressKey(platform::Key::Enter); !ok) co_return Drop::Stopped;
    } else if (const bool ok = co_await driver_.Send(PlatformEvent::Type::PointerUp, pointer);
               !ok) {
        co_return Drop::Stopped;
    }

    if (const bool ok =
            co_await driver_.Until([piece] { return !piece->gameObject().activeSelf(); }, kStuck);
        !ok) {
        StopWaiting(std::string("the drop of '") + choice.letter + "' was not taken");
        co_return Drop::Stopped;
    }
    if (const bool ok = co_await Await([] { return GameOverStored() || !DealPending(); }); !ok) {
        StopWaiting("the next triple never arrived");
        co_return Drop::Stopped;
    }
    // The shown score counts up to a gain; the check reads it once it has arrived.
    co_await driver_.Until(
        [] {
            const ScoreManager* score = ScoreManager::ScoreManagerIns.get();
            return !score || !score->ScoreTx ||
                   score->ScoreTx->text == std::to_string(Prefs::GetInt(SavedGameKeys::kScore));
        },
        1.0);
    // A game that stopped mid-count is not checked against a score still on its way.
    if (driver_.stopped()) {
        Stop("the game stopped running");
        co_return Drop::Stopped;
    }
    ++summary_.drops;
    summary_.lines += lines;
    CheckAfterDrop(choice, expected, lines);
    co_return Drop::Played;
}

FrameTask<bool> AutoPlayer::CarryByKeys(const Choice& choice) {
    using platform::Key;
    if (const bool ok = co_await Lift(choice.slot); !ok) co_return false;
    const KeyboardTray* tray = KeyboardTray::Ins.get();
    if (!tray || tray->heldSlot() != choice.slot) {
        Violation((controls_ == Controls::Pad ? std::string("the right shoulder")
                                              : "key " + std::to_string(choice.slot + 1)) +
                  " did not lift tray slot " + std::to_string(choice.slot));
        co_return true;
    }
    // Each arrow moves the piece one cell; twice the board's side is more than any way.
    for (int step = 0; step < 2 * SquareController::Side(); ++step) {
        const int rows = choice.viewRow - tray->anchorRow();
        const int columns = choice.viewColumn - tray->anchorColumn();
        if (rows == 0 && columns == 0) break;
        const Key arrow = rows < 0      ? Key::Up
                          : rows > 0    ? Key::Down
                          : columns < 0 ? Key::Left
                                        : Key::Right;
        if (const bool ok = co_await PressKey(arrow); !ok) co_return false;
        if (watchable_) {
            if (const bool ok = co_await driver_.Wait(kWatchablePause / 4); !ok) co_return false;
        }
    }
    co_return true;
}

void AutoPlayer::CheckAfterDrop(const Choice& choice, const GameTessaroCore::GameBoard& expected,
                                int expectedLines) {
    const GameController* game = Game();
    const GameTessaroCore::GameBoard& actual = game->BackEnd->gameBoardManager.GetGameBoard();
    // Board and score are compared separately, so a wrong score on a right board is still seen.
    // The line count serves only to explain a score message.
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

// Compares the view, the engine and the stored values, whatever action came before. It needs a
// game, an engine and a board, and should run only when things have settled, since in the middle
// of a drop the three may rightly differ.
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
            // A stored -1 means a free cell; any other value, 0 included, means a filled one. A
            // cell filled in view and engine but stored as -1 fails the second comparison.
            if (view != engine || view != (key != -1)) {
                Violation("cell (" + std::to_string(r) + ", " + std::to_string(c) + "): view " +
                          (view ? "filled" : "free") + ", engine " + (engine ? "filled" : "free") +
                          ", stored " + std::to_string(key));
                // The picture check is skipped for such a cell, as it would only report the same
                // disagreement twice.
                continue;
            }
            const auto& pictures = game->SpriteOnePiece;
            // The stored number is an index into the pictures, so its range is checked before it
            // is used. A number out of range is not compared.
            if (view && key >= 0 && key < static_cast<int>(pictures.size()) && cell->image &&
                cell->image->sprite != pictures[static_cast<std::size_t>(key)]) {
                Violation("cell (" + std::to_string(r) + ", " + std::to_string(c) +
                          ") shows another picture than its stored " + std::to_string(key));
            }
        }
    }
    // The stored score is the reference for the three tests that follow: it must equal the
    // engine's, must not exceed the best score and must match the label.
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
    // While a deal is on its way the tray and its stored form may differ for a moment, so only the
    // board and the scores are checked then.
    if (DealPending()) return;
    for (int slot = 0; slot < 3; ++slot) {
        const PieceController* piece = Piece(slot);
        if (!piece) continue;
        const bool active = piece->gameObject().activeSelf();
        const bool storedActive = Prefs::GetInt(SavedGameKeys::PieceActive(slot)) == 1;
        const std::string letter = Prefs::GetString(SavedGameKeys::PieceLetter(slot));
        const int picture = Prefs::GetInt(SavedGameKeys::PiecePicture(slot));
        if (active != storedActive) {
            // Letter and picture matter only for a slot that is active on both sides; what an
            // empty slot has stored is ignored. The test for an empty string must stay ahead of
            // letter[0].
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

FrameTask<bool> AutoPlayer::Settle() {
    if (driver_.stopped()) co_return false;
    if (const bool ok = co_await Await(Quiet); !ok)
        co_return StopWaiting("the last drop did not settle");
    // One more frame commits whatever the last routines stored.
    co_return co_await driver_.Frame();
}

FrameTask<bool> AutoPlayer::MaybeUseItem() {
    // About one turn in six uses an item.
    switch (dice_.Range(0, 18)) {
        case 0:
            co_return co_await UseBomb();
        case 1:
            co_return co_await UseSingleCell();
        case 2:
            co_return co_await UseChange();
        case 3:
            co_return co_await ReplayForItems();
        default:
            co_return true;
    }
}

FrameTask<bool> AutoPlayer::UseBomb() {
    ItemInit* button = ItemButton("ItemBoom");
    GameController* game = Game();
    SquareController* board = Board();
    if (!button || !game || !board) co_return true;
    const int count = ItemController::GetItemNumber(1);
    const int n = SquareController::Side();
    const GameTessaroCore::GameBoard before = game->BackEnd->gameBoardManager.GetGameBoard();
    GameTessaroCore::GameBoard expected = before;
    const bool drag = count >= 1 && dice_.Range(0, 2) == 0;
    video_->Reset();
    // A bomb let go over free cells only goes back unspent.
    bool clears = true;
    if (!drag) {
        // A tap: the cross of rows 3 and 4 and columns 3 and 4, from stock or after a video.
        for (int r = 0; r < n; ++r) {
            for (int c = 0; c < n; ++c) {
                if (r == 3 || r == 4 || c == 3 || c == 4) expected.FreePosition(r, c);
            }
        }
        if (const bool ok = co_await Press("ItemBoom"); !ok) co_return false;
    } else {
        // A drag onto a random cell: the 3×3 block around it.
        const int row = dice_.Range(0, n);
        const int column = dice_.Range(0, n);
        clears = false;
        for (int r = row - 1; r <= row + 1; ++r) {
            for (int c = column - 1; c <= column + 1; ++c) {
                if (r < 0 || c < 0 || r >= n || c >= n) continue;
                clears = clears || expected.CheckPosition(r, c);
                expected.FreePosition(r, c);
            }
        }
        const platform::Vec3 cell = board->MatrixSquare[row][column]->gameObject().position();
        const Vec2 from = SceneProbe::Centre(button->gameObject());
        if (controls_ != Controls::Pointer) {
            if (const bool ok = co_await AimBombByKeys(row, column); !ok) co_return false;
        } else if (const bool ok = co_await driver_.Drag(from, {cell.x + 20.0f, cell.y - 70.0f},
                                                         kQuickDragMoves);
                   !ok) {
            co_return false;
        }
    }
    if (const bool ok = co_await AfterItem(drag ? "the bomb's 3x3 clear" : "the bomb's cross"); !ok)
        co_return false;
    // With none in stock the bomb is a video's reward: one asked for, and unless the game was
    // told it was watched to the end, nothing goes off. With one in stock no video is asked.
    const bool byVideo = count < 1;
    if (video_->asked() != (byVideo ? 1 : 0)) {
        Violation("the bomb asked for " + std::to_string(video_->asked()) + " videos with " +
                  std::to_string(count) + " in stock");
    }
    const bool rewarded = !byVideo || video_->finished() > 0;
    if (!rewarded) expected = before;
    const GameTessaroCore::GameBoard& actual = game->BackEnd->gameBoardManager.GetGameBoard();
    if (actual.f1 != expected.f1 || actual.f2 != expected.f2) {
        Violation("engine board after the bomb is " + Rows(actual) + ", expected " +
                  Rows(expected));
    }
    const int spent = rewarded && clears ? 1 : 0;
    if (ItemController::GetItemNumber(1) != count - spent) {
        Violation("the bomb count went from " + std::to_string(count) + " to " +
                  std::to_string(ItemController::GetItemNumber(1)) +
                  (byVideo ? rewarded ? " after a video watched to the end"
                                      : " after a video not watched to the end"
                           : ""));
    }
    co_return true;
}

FrameTask<bool> AutoPlayer::AimBombByKeys(int row, int column) {
    // B (the pad's Y) picks the bomb up mid-board; the arrows carry it to the cell, Enter (A)
    // sets it off.
    if (const bool ok = co_await PressKey(platform::Key::B); !ok) co_return false;
    const ItemKeys* keys = ItemKeysIn();
    for (int step = 0; keys && step < 2 * SquareController::Side(); ++step) {
        const int rows = row - keys->targetRow();
        const int columns = column - keys->targetColumn();
        if (rows == 0 && columns == 0) break;
        if (const bool ok = co_await PressKey(rows < 0      ? platform::Key::Up
                                              : rows > 0    ? platform::Key::Down
                                              : columns < 0 ? platform::Key::Left
                                                            : platform::Key::Right);
            !ok) {
            co_return false;
        }
    }
    if (!keys || !keys->aiming())
        Violation(controls_ == Controls::Pad ? "Y did not pick the bomb up"
                                             : "B did not pick the bomb up");
    co_return co_await PressKey(platform::Key::Enter);
}

FrameTask<bool> AutoPlayer::UseSingleCell() {
    const ItemInit* button = ItemButton("ItemBlock1x1");
    if (!button || ItemController::GetItemNumber(2) < 1) co_return true;
    int slot = -1;
    for (int i = 0; i < 3 && slot < 0; ++i) {
        const PieceController* piece = Piece(i);
        if (piece && piece->gameObject().activeSelf() && AtRest(*piece)) slot = i;
    }
    if (slot < 0) co_return true;
    PieceController* piece = Piece(slot);
    const platform::Vec3 at = button->gameObject().position();
    const Vec2 pointer{at.x + piece->posCenterPiece.x, at.y - kLift};
    if (controls_ != Controls::Pointer) {
        if (const bool ok = co_await Lift(slot); !ok) co_return false;
        if (const bool ok = co_await PressKey(platform::Key::X); !ok) co_return false;
    } else if (const bool ok = co_await driver_.Drag(SceneProbe::Centre(piece->gameObject()),
                                                     pointer, kQuickDragMoves);
               !ok) {
        co_return false;
    }
    if (const bool ok = co_await AfterItem("the single cell"); !ok) co_return false;
    if (piece->numberBlock != '.' || Prefs::GetString(SavedGameKeys::PieceLetter(slot)) != ".") {
        Violation("tray slot " + std::to_string(slot) + " did not become the one-cell piece");
    }
    co_return true;
}

FrameTask<bool> AutoPlayer::UseChange() {
    ItemInit* button = ItemButton("ItemChangeBlock");
    if (!button) co_return true;
    const int count = ItemController::GetItemNumber(0);
    video_->Reset();
    if (controls_ != Controls::Pointer) {
        if (const bool ok = co_await PressKey(platform::Key::C); !ok) co_return false;
    } else if (const bool ok = co_await driver_.Click(button->gameObject()); !ok)
        co_return false;
    if (const bool ok = co_await AfterItem("the change of tray"); !ok) co_return false;
    // Always a video's reward: spent, and its button off for the game, only when the game
    // was told the video was watched to the end.
    const bool rewarded = video_->finished() > 0;
    if (video_->asked() != 1)
        Violation("the change of tray asked for " + std::to_string(video_->asked()) + " videos");
    if (ItemController::GetItemNumber(0) != count - (rewarded ? 1 : 0)) {
        Violation("the change count went from " + std::to_string(count) + " to " +
                  std::to_string(ItemController::GetItemNumber(0)) + " after a video " +
                  (rewarded ? "watched to the end" : "not watched to the end"));
    }
    if ((ItemButton("ItemChangeBlock") == nullptr) != rewarded) {
        Violation(std::string("the change button ") +
                  (rewarded ? "still takes a press after its use" : "went off without its use"));
    }
    co_return true;
}

FrameTask<bool> AutoPlayer::ReplayForItems() {
    const bool spent = !ItemButton("ItemChangeBlock") && !ItemButton("ItemBoom") &&
                       ItemController::GetItemNumber(2) < 1;
    if (!spent) co_return true;
    if (!SceneProbe::Find("OnbuttonPause")) co_return !driver_.stopped();
    if (const bool ok = co_await Press("OnbuttonPause"); !ok) co_return !driver_.stopped();
    const platform::GameObject* replay = nullptr;
    if (const bool ok = co_await driver_.Until(
            [&replay] {
                replay = SceneProbe::IsHitTestable("OnButtonReplay")
                             ? SceneProbe::Find("OnButtonReplay")
                             : nullptr;
                return replay != nullptr;
            },
            kStuck);
        !ok) {
        co_return StopWaiting("the pause panel's replay never became touchable");
    }
    if (const bool ok = co_await Press(replay->name.c_str()); !ok) co_return false;
    if (const bool ok = co_await Await([] { return PanelsClosed() && !DealPending(); }); !ok)
        co_return StopWaiting("replay from the pause panel did not start a game");
    ++summary_.games;
    for (int i = 0; i < ItemController::kItems; ++i) {
        if (ItemController::GetItemNumber(i) != 1) {
            Violation("after a replay item " + std::to_string(i) + " has " +
                      std::to_string(ItemController::GetItemNumber(i)) + " uses");
        }
    }
    if (!ItemButton("ItemChangeBlock") || !ItemButton("ItemBoom") || !ItemButton("ItemBlock1x1")) {
        Violation("after a replay an item button is still off");
    }
    CheckStore();
    co_return true;
}

FrameTask<bool> AutoPlayer::AfterItem(const char* what) {
    ++summary_.items;
    // A video bought item: the advert is watched (or its notice read) before anything else.
    for (int frame = 0; frame < 2 && !AdvertUp(); ++frame) {
        if (const bool ok = co_await driver_.Frames(1); !ok) co_return false;
    }
    // An advert's answer comes a frame or so after it closes, with a notice when it was not
    // watched to the end: until the answer is in, the item's effects are still to come.
    bool advertShown = false;
    for (;;) {
        while (AdvertUp()) {
            if (SceneProbe::Find("AdOverlay")) advertShown = true;
            if (const bool ok = co_await DismissAdverts(); !ok) co_return false;
        }
        // A converted piece travels home from the button; the next drag starts where it rests.
        auto settled = [this, advertShown] {
            if (AdvertUp()) return true;
            if (advertShown && video_->answered() < video_->asked()) return false;
            for (int slot = 0; slot < 3; ++slot) {
                const PieceController* piece = Piece(slot);
                if (piece && piece->gameObject().activeSelf() && !AtRest(*piece)) return false;
            }
            return ItemsQuiet();
        };
        if (const bool ok = co_await Await(settled); !ok)
            co_return StopWaiting(std::string(what) + " did not settle");
        if (!AdvertUp()) break;
    }
    if (AnyCellDimmed()) Violation(std::string("a cell stays dimmed after ") + what);
    CheckStore();
    co_return true;
}

FrameTask<bool> AutoPlayer::Await(std::function<bool()> done) {
    co_return co_await driver_.UntilWorker(done, BusyWorker, kStuck, kWorkerSeconds);
}

bool AutoPlayer::Stop(const std::string& why) {
    if (!summary_.stopped.empty()) return false;
    summary_.stopped = why;
    if (driver_.stopped()) {
        platform::Log::Error("Autoplay stops at drop " + std::to_string(summary_.drops) + ": " +
                             why);
    } else {
        Violation(why);
    }
    return false;
}

bool AutoPlayer::StopWaiting(const std::string& why) {
    if (driver_.stopped()) return Stop("the game stopped running");
    return Stop(why + " (waited " + driver_.lastWait() + ")");
}

void AutoPlayer::Violation(const std::string& what) {
    // Only counts and logs. Whether the run goes on is up to the caller, which returns false when
    // nothing sensible can follow.
    ++summary_.violations;
    platform::Log::Error("Autoplay, drop " + std::to_string(summary_.drops) + ": " + what);
}

}  // namespace plinkora
