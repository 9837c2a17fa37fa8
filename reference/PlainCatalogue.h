#pragma once

#include <string_view>
#include <vector>

#include "reference/PlainPiece.h"

namespace PlainReference {

// The 20 pieces, read from their drawn shapes, and the two letter tables of the dealer.
class PlainCatalogue {
public:
    // nullptr for a letter that names no piece.
    static const PlainPiece* Find(char letter);
    static const PlainPiece& Get(char letter);  // throws std::out_of_range
    // The 19 playable letters in the order the smart dealer ranks them.
    static constexpr std::string_view kRanked = ".i-I_rtjlhvoHVRTJLO";
    // The random dealer's weighted bag; only indices 0..40 are ever drawn.
    static constexpr std::string_view kBag = "..iii---III___rrttjjllhhvvooooooHHVVRTJLOO";

private:
    static const std::vector<PlainPiece>& All();
};

}  // namespace PlainReference
