/*
 * Builds the piece table from drawn shapes on first use and looks pieces up by letter, with Get
 * relying on Find and Find on All.
 */
#include "reference/PlainCatalogue.h"

#include <stdexcept>

namespace PlainReference {

// The table is a constant static local that is built once, so pointers and references handed out
// by Find and Get stay valid while the program runs.
const std::vector<PlainPiece>& PlainCatalogue::All() {
    static const std::vector<PlainPiece> pieces = {
        {'.', "#"},
        {'i', "# / #"},
        {'-', "##"},
        {'I', "# / # / #"},
        {'_', "###"},
        {'r', "## / #."},
        {'l', "#. / ##"},
        {'j', ".# / ##"},
        {'t', "## / .#"},
        {'o', "## / ##"},
        {'v', "# / # / # / #"},
        {'h', "####"},
        {'V', "# / # / # / # / #"},
        {'H', "#####"},
        {'R', "### / #.. / #.."},
        {'L', "#.. / #.. / ###"},
        {'J', "..# / ..# / ###"},
        {'T', "### / ..# / ..#"},
        {'O', "### / ### / ###"},
        {'X', "##### / ##### / ##### / ##### / #####"},
    };
    return pieces;
}

// Case matters: 'o' is the 2×2 square and 'O' the 3×3 one.
const PlainPiece* PlainCatalogue::Find(char letter) {
    for (const PlainPiece& piece : All()) {
        if (piece.Letter() == letter) return &piece;
    }
    return nullptr;
}

const PlainPiece& PlainCatalogue::Get(char letter) {
    const PlainPiece* piece = Find(letter);
    if (piece == nullptr) throw std::out_of_range("no piece for this letter");
    return *piece;
}

}  // namespace PlainReference
