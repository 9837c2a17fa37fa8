/*
 * Lets keys drive the bomb's aim and the change button. OnKey moves a target cell kept in row_ and
 * column_, and Aim passes that cell's position to the bomb. Update runs beside it, ending an aim
 * whose button no longer takes a tap and holding the keep-awake object for as long as the aim
 * lasts.
 */
#include "items/ItemKeys.h"

#include <algorithm>

#include "board/OneSquare.h"
#include "board/SquareController.h"
#include "gameplay/KeyboardTray.h"
#include "items/ItemBoom.h"
#include "items/ItemController.h"
#include "platform/input/Input.h"
#include "platform/scene/CloneMap.h"
#include "platform/scene/GameObject.h"
#include "platform/widgets/FocusRing.h"

namespace plinkora {

namespace {

using platform::Key;

constexpr int kBomb = 1;

}  // namespace

void ItemKeys::RemapReferences(const platform::CloneMap& map) {
    map.Remap(boom);
    map.Remap(changeButton);
}

bool ItemKeys::aiming() const {
    return boom && boom->aiming();
}

void ItemKeys::Update() {
    // A panel over the board, or the button turning used, ends the aim as a lost drag would.
    if (aiming() && !platform::Input::pointerHeld() &&
        !platform::FocusRing::TapReaches(boom->gameObject())) {
        boom->CancelAim();
    }
    if (!aiming()) {
        awake_.reset();
    } else if (!awake_) {
        // Created once per aim; the reset above drops it on the first update after the aim ends.
        awake_.emplace();
    }
}

bool ItemKeys::OnKey(Key key) {
    // Keys go unhandled while the pointer is held, so they cannot disturb a drag.
    if (platform::Input::pointerHeld()) return false;
    if (aiming()) {
        switch (key) {
            case Key::Left:
            case Key::Right:
            case Key::Up:
            case Key::Down: {
                // Both indexes stay within 0 to n - 1, so Up on row 0 computes -1 and stays at 0.
                const int n = SquareController::Side();
                row_ = std::clamp(row_ + (key == Key::Up     ? -1
                                          : key == Key::Down ? 1
                                                             : 0),
                                  0, n - 1);
                column_ = std::clamp(column_ + (key == Key::Left    ? -1
                                                : key == Key::Right ? 1
                                                                    : 0),
                                     0, n - 1);
                Aim();
                return true;
            }
            case Key::Enter:
            case Key::Space:
                boom->Release();
                return true;
            case Key::Escape:
                boom->CancelAim();
                return true;
            default:
                // Another key (a tray piece, another item) puts the bomb back first.
                boom->CancelAim();
                // Leaves the switch without returning, so the same key is still tried below: C
                // during an aim cancels it and then presses the change button.
                break;
        }
    }
    if (key == Key::B && boom && platform::FocusRing::TapReaches(boom->gameObject())) {
        if (KeyboardTray* tray = KeyboardTray::Ins.get()) tray->Release();
        platform::FocusRing::Clear();
        if (ItemController::GetItemNumber(kBomb) < 1) {
            // With no bomb stored the press goes through the button itself, and no aim begins.
            platform::FocusRing::Press(boom->gameObject());
            return true;
        }
        // The key counts as handled even when the bomb refuses to be picked up.
        if (!boom->BeginAim()) return true;
        // Integer division picks the middle cell: a side of 5 gives row and column 2.
        row_ = SquareController::Side() / 2;
        column_ = row_;
        Aim();
        return true;
    }
    if (key == Key::C && changeButton && platform::FocusRing::TapReaches(*changeButton)) {
        if (KeyboardTray* tray = KeyboardTray::Ins.get()) tray->Release();
        platform::FocusRing::Press(*changeButton);
        return true;
    }
    return false;
}

// Callers must have checked boom. Without a board or a cell at the target, the bomb's aim is left
// where it was.
void ItemKeys::Aim() {
    const SquareController* board = SquareController::SquareControllerIns.get();
    const OneSquare* cell = board ? board->MatrixSquare[row_][column_].get() : nullptr;
    if (cell) boom->AimAt(cell->gameObject().position());
}

}  // namespace plinkora
