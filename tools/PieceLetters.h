#pragma once

#include <string>
#include <string_view>

// Piece letters typed on the command line, checked against the playable catalogue.
class PieceLetters {
public:
    // Every character must be a playable letter; throws UsageError naming the first that is
    // not, and the option it came from.
    static std::string Parse(std::string_view option, std::string_view text);
};
