/*
 * Keeps the chosen cell look in the preferences and makes the runtime draw marked pictures in
 * place of the plain ones. Next stores the following look and then goes through Apply, which reads
 * it back and replaces the runtime's list of picture pairs.
 */
#include "scene/CellLook.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/media/Pictures.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Runtime.h"

namespace plinkora {

namespace {

CellLook::Look Stored() {
    const int look = platform::Prefs::GetInt(CellLook::kKey, CellLook::kPlain);
    return look == CellLook::kSymbols || look == CellLook::kColourBlind
               ? static_cast<CellLook::Look>(look)
               : CellLook::kPlain;
}

}  // namespace

CellLook::Look CellLook::Apply(const platform::PictureBook& book) {
    const Look look = Stored();
    std::vector<std::pair<platform::Sprite, platform::Sprite>> drawnAs;
    const char* prefix = look == kSymbols ? "cell_mark_" : "cell_safe_";
    // For the plain look the loop doesn't run, and the empty list passed on leaves no pair to
    // swap. A colour lacking either picture is skipped and keeps its plain one.
    for (int k = 0; look != kPlain && k < platform::Pictures::kPieceColors; ++k) {
        const platform::Sprite plain = book.Find("cell_" + std::to_string(k));
        const platform::Sprite marked = book.Find(prefix + std::to_string(k));
        if (plain && marked) drawnAs.emplace_back(plain, marked);
    }
    platform::Runtime::Current().SetDrawnAs(std::move(drawnAs));
    return look;
}

CellLook::Look CellLook::Next(const platform::PictureBook& book) {
    // Cycles 0, 1, 2, 0. An unknown stored number counts as plain, so the next look is 1.
    platform::Prefs::SetInt(kKey, (Stored() + 1) % 3);
    return Apply(book);
}

platform::Sprite CellLook::Icon(const platform::PictureBook& book, Look look) {
    switch (look) {
        case kSymbols:
            return book.Find("cell_mark_4");
        case kColourBlind:
            return book.Find("cell_safe_4");
        case kPlain:
            break;
    }
    return book.Find("cell_4");
}

}  // namespace plinkora
