#pragma once

#include <vector>

#include "platform/scene/Cloneable.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Math.h"

namespace plinkora {

// The pool of single-cell objects that tray pieces are drawn with. Free objects are
// inactive and parented under the pool; lent ones are active and belong to a borrower.
// The free list is a stack: the object returned last is lent first.
class PieceManager : public platform::Cloneable<PieceManager> {
public:
    using CellList = std::vector<platform::Handle<platform::GameObject>>;

    static inline platform::Handle<PieceManager> PiceManagerIns;

    CellList ListOnePieceNotUsed;
    CellList ListOnePiceUsed;
    // Single-cell template: an object carrying an Image; its rect is resized on copy.
    platform::Handle<platform::GameObject> OnePieceObj;
    platform::Color ColorGameOver = platform::Color::Rgba8(120, 128, 148);

    // Adds 75 inactive copies of OnePieceObj, sized (S − 2) × (S − 2), to the free list.
    void InitListOnePiece();
    // Lends the last free object, active. When the free list is empty the pool grows by one
    // copy (with a warning), so a tray piece is never drawn with cells missing; null only
    // without a template.
    platform::GameObject* UseOnePiece();
    // Takes back one borrower's objects, in the given order, and empties its list.
    void NotUseOnePiece(CellList& list);
    // Takes back every lent object; the borrowers' own lists are left alone.
    void NotUseGameObject();
    void GameOverColor();

private:
    platform::GameObject* MakeCopy();

    int maxPiece = 75;
};

}  // namespace plinkora
