/*
 * Lends ready-made single-cell objects and takes them back, so that drawing a piece rarely has to
 * create any. InitListOnePiece fills the free list, UseOnePiece moves a handle from there to the
 * used list, and the two return methods move it back. An object that has been destroyed leaves an
 * empty handle behind, which the methods drop or skip, so the pool may shrink and then grow again
 * on demand.
 */
#include "board/PieceManager.h"

#include <algorithm>

#include "platform/system/Log.h"
#include "platform/widgets/Image.h"
#include "shell_base/BoardLayout.h"

namespace plinkora {

using platform::GameObject;

GameObject* PieceManager::MakeCopy() {
    if (!OnePieceObj) {
        platform::Log::Error("PieceManager: no single-cell template (OnePieceObj)");
        return nullptr;
    }
    GameObject* copy = platform::Object::Instantiate(*OnePieceObj, &gameObject());
    const float side = BoardLayout::cellSize - 2.0f;
    copy->size = {side, side};
    copy->SetActive(false);
    return copy;
}

void PieceManager::InitListOnePiece() {
    if (!PiceManagerIns) PiceManagerIns = this;
    // Both lists can hold every object, so lending and returning never allocate.
    const std::size_t total = ListOnePieceNotUsed.size() + ListOnePiceUsed.size() + maxPiece;
    // On the first call this is 0 + 0 + 75 = 75; a second call with nothing lent makes it 75 + 0 +
    // 75 = 150.
    ListOnePieceNotUsed.reserve(total);
    ListOnePiceUsed.reserve(total);
    for (int i = 0; i < maxPiece; ++i) {
        GameObject* copy = MakeCopy();
        // Without a template every further copy would fail the same way, so one logged error is
        // enough.
        if (!copy) return;
        ListOnePieceNotUsed.emplace_back(copy);
    }
}

GameObject* PieceManager::UseOnePiece() {
    // An object destroyed with a borrower that was itself destroyed is simply forgotten.
    while (!ListOnePieceNotUsed.empty() && !ListOnePieceNotUsed.back()) {
        ListOnePieceNotUsed.pop_back();
    }
    if (ListOnePieceNotUsed.empty()) {
        platform::Log::Warning("PieceManager: pool empty, one more cell made");
        GameObject* copy = MakeCopy();
        if (!copy) return nullptr;
        // The new copy passes through the free list so that the lending steps below serve both
        // cases.
        ListOnePieceNotUsed.emplace_back(copy);
        ListOnePiceUsed.reserve(ListOnePieceNotUsed.size() + ListOnePiceUsed.size());
    }
    // The raw pointer is taken first, because the next line moves the handle away.
    GameObject* object = ListOnePieceNotUsed.back().get();
    ListOnePiceUsed.push_back(std::move(ListOnePieceNotUsed.back()));
    ListOnePieceNotUsed.pop_back();
    object->SetActive(true);
    return object;
}

void PieceManager::NotUseOnePiece(CellList& list) {
    // Given the used list itself, the loop below would erase from the vector it is walking, so
    // this case goes to the bulk return.
    if (&list == &ListOnePiceUsed) {
        NotUseGameObject();
        return;
    }
    for (const auto& handle : list) {
        GameObject* object = handle.get();
        auto lent = std::find(ListOnePiceUsed.begin(), ListOnePiceUsed.end(), handle);
        // Only lent objects come back: a stale list (its cells already taken back by
        // NotUseGameObject) must not put an object on the free list twice.
        if (!object || lent == ListOnePiceUsed.end()) continue;
        ListOnePieceNotUsed.push_back(handle);
        ListOnePiceUsed.erase(lent);
        object->SetActive(false);
        // Back under the pool, the object no longer depends on the life of the borrower's object.
        object->SetParent(&gameObject(), false);
    }
    list.clear();
}

void PieceManager::NotUseGameObject() {
    for (const auto& handle : ListOnePiceUsed) {
        GameObject* object = handle.get();
        if (!object) continue;
        ListOnePieceNotUsed.push_back(handle);
        object->SetActive(false);
        object->SetParent(&gameObject(), false);
    }
    ListOnePiceUsed.clear();
}

// Tints lent objects only. Neither lending nor returning undoes the tint.
void PieceManager::GameOverColor() {
    for (const auto& handle : ListOnePiceUsed) {
        if (!handle) continue;
        if (auto* image = handle->GetComponent<platform::Image>()) image->color = ColorGameOver;
    }
}

}  // namespace plinkora
