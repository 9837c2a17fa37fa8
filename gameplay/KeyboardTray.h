#pragma once

#include <optional>

#include "platform/input/PlatformEvent.h"
#include "platform/scene/Cloneable.h"
#include "platform/scene/Handle.h"
#include "platform/system/KeepAwake.h"

namespace plinkora {

class PieceController;

// Tray play by keys. 1, 2, 3 (or Tab and Shift+Tab, which go round the pieces and the
// buttons of the focus ring as one round) lift a tray piece and hold it, drawn lifted,
// over the board where the engine's search places it best; the
// arrows move it a cell at a time with the preview a drag shows; Enter or Space drops it
// where the board's test accepts it; Escape puts it back; X turns it into the single cell
// as a drag onto that button does. A game controller's shoulders (PieceNext, PiecePrevious)
// lift the next or the previous piece, going round the pieces alone. Keys reach the tray only
// while a press would: no panel over it, no drag in progress.
class KeyboardTray : public platform::Cloneable<KeyboardTray> {
public:
    static inline platform::Handle<KeyboardTray> Ins;

    void Start() override;
    void Update() override;
    bool HandlesKeys() const override { return true; }
    bool OnKey(platform::Key key) override;

    // The slot held by keys, or −1.
    int heldSlot() const { return held_; }
    int anchorRow() const { return row_; }
    int anchorColumn() const { return column_; }
    // Puts a piece held by keys back in its slot; nothing when none is held.
    void Release();

private:
    bool Pick(int slot);
    // The next active slot after from in that direction, or −1 past the last.
    int NextSlot(int from, int step) const;
    // Whether the focus ring is on its last button going that way round.
    static bool RingAtItsEnd(int step);
    void Move(int rows, int columns);
    void Show();
    bool Drop();
    bool SingleCell();
    PieceController* Held() const;

    int held_ = -1;
    int row_ = 0;
    int column_ = 0;
    // Taken while a piece is held by keys: the player is aiming it, without a press.
    std::optional<platform::KeepAwake> awake_;
};

}  // namespace plinkora
