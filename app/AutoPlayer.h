#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/FrameDriver.h"
#include "engine/GameBoard.h"
#include "engine/SearchMove.h"
#include "platform/system/Random.h"

namespace plinkora {

class PieceController;
class WatchedVideo;

// Plays by itself through the real input path: for each drop it asks the engine's search
// for a placement of the tray's pieces, drags the chosen piece there with pointer events,
// and after it has landed checks that the board view, the engine board, the stored cells,
// the stored score and the stored tray all agree. After a game over it presses replay.
class AutoPlayer {
public:
    struct Summary {
        int drops = 0;
        int lines = 0;
        int games = 0;
        int best = 0;
        int violations = 0;
        // Item uses; reported only by a run that uses items.
        int items = 0;
        bool withItems = false;
        // Why the run stopped before its drops; empty when it played them all.
        std::string stopped;

        nlohmann::json ToJson() const;
    };

    // watchable: paced for a person to follow (a window's demo mode); otherwise as fast as
    // the frames run. With items, now and then a turn uses the bomb, the single cell or the
    // change of tray instead of a drop, through the same pointer path.
    // What plays. With Keys every step goes through the keys instead of the pointer: a piece
    // is lifted by its number, moved by the arrows and dropped by Enter; buttons are reached by
    // Tab and pressed by Enter; the items have their letters. With Pad the same steps go
    // through a game controller's events alone: a piece lifted by the right shoulder, moved up
    // and down by the d-pad and sideways by the stick, dropped by A; buttons reached by steering
    // the focus ring with the d-pad and pressed by A; the bomb on Y, the single cell on the
    // right trigger, the change on the left.
    enum class Controls { Pointer, Keys, Pad };

    AutoPlayer(FrameDriver& driver, bool watchable, bool items = false,
               Controls controls = Controls::Pointer)
        : driver_(driver), watchable_(watchable), items_(items), controls_(controls) {}

    // Plays until `drops` pieces have landed, then lets the last one settle.
    FrameTask<Summary> Play(int drops);

private:
    struct Choice {
        int slot = -1;
        char letter = 0;
        // The engine's anchor (top-left of the bounding box) and the view's (matrix centre).
        int row = 0;
        int column = 0;
        int viewRow = 0;
        int viewColumn = 0;
    };

    FrameTask<bool> PressPlay();
    // A tap on the named object, or with keys: Tab until the focus ring is on it, then Enter;
    // with the pad: the ring steered there by the d-pad, then A.
    FrameTask<bool> Press(const char* name);
    FrameTask<bool> SteerRingTo(const char* name);
    // The key, or with the pad the button or stick push that stands for it.
    FrameTask<bool> PressKey(platform::Key key);
    // The tray slot held by keys: its number, or the right shoulder until it is the one held.
    FrameTask<bool> Lift(int slot);
    // Keys or pad: the piece lifted and moved by the arrows over the chosen cell.
    FrameTask<bool> CarryByKeys(const Choice& choice);
    // Waits until a piece can be dragged; replays after a game over. False when the run
    // cannot go on.
    FrameTask<bool> WaitForTurn();
    // Watches a rewarded advert to its reward and closes it, closes any other, acknowledges
    // a notice; false when the run must stop.
    FrameTask<bool> DismissAdverts();
    static bool AdvertUp();
    FrameTask<bool> ReplayAfterGameOver();
    bool Choose(Choice& choice);
    enum class Drop { Played, Interrupted, Stopped };
    // Interrupted: a panel that opens by itself took the press; the turn is played again.
    FrameTask<Drop> DropPiece(const Choice& choice);
    void CheckAfterDrop(const Choice& choice, const GameTessaroCore::GameBoard& expected,
                        int expectedLines);
    void CheckStore();
    // One item use, when the dice and the stock allow one; false when the run cannot go on.
    FrameTask<bool> MaybeUseItem();
    FrameTask<bool> UseBomb();
    FrameTask<bool> AimBombByKeys(int row, int column);
    FrameTask<bool> UseSingleCell();
    FrameTask<bool> UseChange();
    // Once every item is spent, now and then a new game from the pause panel, which must
    // give each item its use back.
    FrameTask<bool> ReplayForItems();
    // Waits for an item's effects to end, then checks the board and the tray.
    FrameTask<bool> AfterItem(const char* what);
    FrameTask<bool> Settle();
    // Frames until done holds: kStuck of game time, and longer while a worker thread is still
    // at it, up to a bound of real time.
    FrameTask<bool> Await(std::function<bool()> done);
    // The run cannot go on: one line says why, a violation unless the app itself stopped.
    // Returns false, for the caller to pass on.
    bool Stop(const std::string& why);
    // As Stop after a wait that gave up; the line says what it waited for.
    bool StopWaiting(const std::string& why);
    void Violation(const std::string& what);

    FrameDriver& driver_;
    bool watchable_;
    bool items_;
    Controls controls_;
    // The autoplayer's own dice: a run with items draws nothing from the game's streams.
    platform::Random dice_{20261224u};
    GameTessaroCore::SearchMove search_;
    Summary summary_;
    // The items' rewarded video while Play runs.
    WatchedVideo* video_ = nullptr;
};

}  // namespace plinkora
