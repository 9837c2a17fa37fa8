#include "gameplay/KeyboardTray.h"

#include <algorithm>
#include <array>
#include <vector>

#include "board/OneSquare.h"
#include "board/SquareController.h"
#include "engine/DataMatrix.h"
#include "engine/GameBoard.h"
#include "engine/SearchMove.h"
#include "gameplay/GameController.h"
#include "gameplay/GameItems.h"
#include "gameplay/PieceController.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"
#include "platform/system/Bound.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/FocusRing.h"
#include "platform/widgets/Image.h"

namespace plinkora {

namespace {

using platform::Key;

constexpr int kSlots = 3;

PieceController* Slot(int slot) {
    GameController* game = GameController::GameControllerIns.get();
    if (!game || slot < 0 || slot >= static_cast<int>(game->ListPiece.size())) return nullptr;
    return game->ListPiece[static_cast<std::size_t>(slot)].get();
}

// Whether a piece may be played by keys now: no panel or pause holds the board, and for a
// piece in its slot a press there would reach it. A held piece stays playable: nothing but
// the pointer (which takes it back, see Update) opens a panel over it.
bool Reachable(const PieceController& piece) {
    const GameController* game = GameController::GameControllerIns.get();
    if (!game || (game->pnRaycast && game->pnRaycast->raycastTarget)) return false;
    if (!piece.gameObject().activeInHierarchy()) return false;
    if (piece.held()) return true;
    const platform::GameObject* area = piece.grabArea ? piece.grabArea.get() : &piece.gameObject();
    const platform::Vec3 at = area->position();
    for (const platform::GameObject* hit = platform::Runtime::Current().HitTest({at.x, at.y}); hit;
         hit = hit->parent()) {
        if (hit == &piece.gameObject()) return true;
    }
    return false;
}

}  // namespace

void KeyboardTray::Start() {
    if (!Ins) Ins = this;
}

void KeyboardTray::Update() {
    // A drop or a cancelled drag ends the keyboard's hold; the pointer taking over puts the
    // piece back first.
    PieceController* piece = Held();
    if (held_ >= 0 && (!piece || !piece->held())) held_ = -1;
    if (held_ >= 0 && platform::Input::pointerHeld()) Release();
    if (held_ < 0) {
        awake_.reset();
    } else if (!awake_) {
        awake_.emplace();
    }
}

PieceController* KeyboardTray::Held() const {
    return Slot(held_);
}

bool KeyboardTray::OnKey(Key key) {
    if (platform::Input::pointerHeld()) return false;
    PieceController* piece = Held();
    if (piece && (!piece->held() || !Reachable(*piece))) {
        held_ = -1;
        piece = nullptr;
    }
    switch (key) {
        case Key::Digit1:
        case Key::Digit2:
        case Key::Digit3:
            return Pick(static_cast<int>(key) - static_cast<int>(Key::Digit1));
        case Key::Tab:
        case Key::ShiftTab: {
            // Tab goes round the pieces and then the buttons: past the last piece the ring
            // takes over, and past its last button the pieces come round again.
            const int step = key == Key::Tab ? 1 : -1;
            if (!piece && platform::FocusRing::HasFocus()) {
                if (!RingAtItsEnd(step)) return false;
                const int first = NextSlot(step > 0 ? -1 : kSlots, step);
                return first >= 0 && Pick(first);
            }
            const int next = NextSlot(piece ? held_ : (step > 0 ? -1 : kSlots), step);
            if (next < 0) {
                Release();
                return false;
            }
            return Pick(next);
        }
        case Key::PieceNext:
        case Key::PiecePrevious: {
            // A game controller's shoulders go round the pieces alone; the d-pad has the ring.
            const int step = key == Key::PieceNext ? 1 : -1;
            const int from = step > 0 ? -1 : kSlots;
            int next = NextSlot(piece ? held_ : from, step);
            if (next < 0) next = NextSlot(from, step);
            return next >= 0 && Pick(next);
        }
        case Key::Left:
        case Key::Right:
        case Key::Up:
        case Key::Down:
            if (!piece) return false;
            Move(key == Key::Up     ? -1
                 : key == Key::Down ? 1
                                    : 0,
                 key == Key::Left    ? -1
                 : key == Key::Right ? 1
                                     : 0);
            return true;
        case Key::Enter:
        case Key::Space:
            return piece && Drop();
        case Key::Escape:
            if (!piece) return false;
            Release();
            return true;
        case Key::X:
            return piece && SingleCell();
        default:
            return false;
    }
}

bool KeyboardTray::RingAtItsEnd(int step) {
    const std::vector<platform::Button*> buttons = platform::FocusRing::Reachable();
    const platform::GameObject* focused = platform::FocusRing::Focused();
    if (buttons.empty() || !focused) return false;
    const platform::Button* end = step > 0 ? buttons.back() : buttons.front();
    return &end->gameObject() == focused;
}

int KeyboardTray::NextSlot(int from, int step) const {
    for (int slot = from + step; slot >= 0 && slot < kSlots; slot += step) {
        const PieceController* piece = Slot(slot);
        if (piece && Reachable(*piece)) return slot;
    }
    return -1;
}

bool KeyboardTray::Pick(int slot) {
    PieceController* piece = Slot(slot);
    SquareController* board = SquareController::SquareControllerIns.get();
    const GameController* game = GameController::GameControllerIns.get();
    if (!piece || !board || !game || !game->BackEnd || !Reachable(*piece)) return false;
    if (slot == held_) return true;
    Release();
    platform::FocusRing::Clear();

    // Where the engine's search places the piece best, else the first place it fits, else
    // the middle of the board.
    const char letter = piece->numberBlock;
    const auto entry = GameTessaroCore::DataMatrix::PiecesesDic.find(letter);
    const int n = SquareController::Side();
    row_ = n / 2;
    column_ = n / 2;
    if (entry != GameTessaroCore::DataMatrix::PiecesesDic.end()) {
        const GameTessaroCore::GameBoard field = game->BackEnd->gameBoardManager.GetGameBoard();
        auto fits = [&field, letter](int r, int c) {
            GameTessaroCore::GameBoard probe = field;
            return r >= 0 && c >= 0 && probe.PlaySingleMove(letter, r, c, false);
        };
        GameTessaroCore::SearchMove search;
        const std::array<char, 1> letters{letter};
        const GameTessaroCore::SingleMove best = search.SearchBestSingleMove(field, letters);
        int r = best.row;
        int c = best.column;
        for (int i = 0; !fits(r, c) && i < n * n; ++i) {
            r = i / n;
            c = i % n;
        }
        if (fits(r, c)) {
            row_ = r - entry->second.Posx;
            column_ = c - entry->second.Posy;
        }
    }
    held_ = slot;
    Show();
    return true;
}

void KeyboardTray::Move(int rows, int columns) {
    const int n = SquareController::Side();
    // The anchor is the centre of the piece's 5×5 matrix: it stops where the piece's own
    // cells reach the board's edge, so the piece never hangs off the board.
    int top = 2;
    int bottom = 2;
    int left = 2;
    int right = 2;
    if (const PieceController* piece = Held()) {
        for (int i = 0; i < 5; ++i) {
            for (int j = 0; j < 5; ++j) {
                if (piece->matrixBlock[i][j] != 1) continue;
                top = std::min(top, i);
                bottom = std::max(bottom, i);
                left = std::min(left, j);
                right = std::max(right, j);
            }
        }
    }
    row_ = std::clamp(row_ + rows, 2 - top, std::max(2 - top, n + 1 - bottom));
    column_ = std::clamp(column_ + columns, 2 - left, std::max(2 - left, n + 1 - right));
    Show();
}

void KeyboardTray::Show() {
    PieceController* piece = Held();
    SquareController* board = SquareController::SquareControllerIns.get();
    const int n = SquareController::Side();
    if (!piece || !board || row_ < 0 || row_ >= n || column_ < 0 || column_ >= n) return;
    const OneSquare* cell = board->MatrixSquare[row_][column_].get();
    if (cell) piece->HoldAt(cell->gameObject().position());
}

bool KeyboardTray::Drop() {
    PieceController* piece = Held();
    SquareController* board = SquareController::SquareControllerIns.get();
    // Where the board would not take it, the piece stays in hand to be moved on.
    if (!piece || !board ||
        !board->CheckPosition(piece->gameObject().position(), piece->matrixBlock)) {
        return true;
    }
    held_ = -1;
    piece->EndMove();
    return true;
}

bool KeyboardTray::SingleCell() {
    PieceController* piece = Held();
    GameItems* items = platform::Bound<GameItems>();
    if (!piece || !items) return true;
    // Let go over the single-cell button, as a drag there is: the button's own test decides,
    // and without a single cell left the piece goes home.
    held_ = -1;
    if (SquareController* board = SquareController::SquareControllerIns.get()) {
        board->ResetSquareColor();
    }
    piece->gameObject().SetPosition(items->SingleCellButtonPosition());
    piece->EndMove();
    return true;
}

void KeyboardTray::Release() {
    PieceController* piece = Held();
    held_ = -1;
    if (piece) piece->CancelMove();
}

}  // namespace plinkora
