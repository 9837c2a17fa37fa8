/*
 * Turns the plain catalogue's pieces into bitsets once, on the first lookup, and finds them by
 * letter. The table is never changed afterwards, so the pointers and references handed out stay
 * valid until the program ends.
 */
#include "reference/BitsetPiece.h"

#include <stdexcept>
#include <vector>

#include "reference/PlainCatalogue.h"

namespace PlainReference {

namespace {

constexpr char kLetters[] = ".i-I_rtjlhvoHVRTJLOX";

}  // namespace

BitsetPiece::BitsetPiece(char letter, const Bits& cells, int width, int height)
    : letter_(letter), cells_(cells), weight_(cells.Count()), width_(width), height_(height) {}

const BitsetPiece* BitsetPiece::Find(char letter) {
    static const std::vector<BitsetPiece> pieces = [] {
        std::vector<BitsetPiece> all;
        for (char name : std::string_view(kLetters)) {
            const PlainPiece& plain = PlainCatalogue::Get(name);
            Bits cells;
            // Ten bits per row whatever the piece's width: the cell at row 1, column 2 sets bit
            // 12.
            for (auto [r, c] : plain.Cells())
                cells.Set(r * 10 + c);
            all.push_back(BitsetPiece(name, cells, plain.Width(), plain.Height()));
        }
        return all;
    }();
    for (const BitsetPiece& piece : pieces) {
        if (piece.Letter() == letter) return &piece;
    }
    return nullptr;
}

// For letters known to name a piece; where the letter may be unknown, Find reports it without
// throwing.
const BitsetPiece& BitsetPiece::Get(char letter) {
    const BitsetPiece* piece = Find(letter);
    if (piece == nullptr) throw std::out_of_range("no piece for this letter");
    return *piece;
}

}  // namespace PlainReference
