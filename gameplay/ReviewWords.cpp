#include "gameplay/ReviewWords.h"

#include <cmath>

#include "platform/i18n/Translations.h"

namespace plinkora {

using platform::N_;
using platform::Translations;

std::string ReviewWords::PieceName(char letter) {
    // TRANSLATORS: the pieces by their shape, as they fit in "You played the {0} at ..."
    // (include an article there if your language needs one).
    const char* name = N_("piece");
    switch (letter) {
        case '.':
            name = N_("single cell");
            break;
        case 'i':
            name = N_("2-tall bar");
            break;
        case '-':
            name = N_("2-wide bar");
            break;
        case 'I':
            name = N_("3-tall bar");
            break;
        case '_':
            name = N_("3-wide bar");
            break;
        case 'v':
            name = N_("4-tall bar");
            break;
        case 'h':
            name = N_("4-wide bar");
            break;
        case 'V':
            name = N_("5-tall bar");
            break;
        case 'H':
            name = N_("5-wide bar");
            break;
        case 'o':
            name = N_("2 \u00D7 2 square");
            break;
        case 'O':
            name = N_("3 \u00D7 3 square");
            break;
        case 'r':
        case 'l':
        case 'j':
        case 't':
            name = N_("small corner");
            break;
        case 'R':
        case 'L':
        case 'J':
        case 'T':
            name = N_("big corner");
            break;
        default:
            break;
    }
    return Translations::Tr(name);
}

std::string ReviewWords::Detail(const GameTessaroCore::GameReview::RatedDrop& drop) {
    const std::string row = std::to_string(drop.row + 1);
    const std::string column = std::to_string(drop.column + 1);
    const std::string bestRow = std::to_string(drop.bestRow + 1);
    const std::string bestColumn = std::to_string(drop.bestColumn + 1);
    std::string words = Translations::Fill(
        // TRANSLATORS: {0} a piece's name, {1} and {2} the row and column counted from 1 at
        // the top left. The spaces before the numbers do not break (U+00A0, here and in the
        // review's other lines), so a number stays on its word's line.
        Translations::Tr("You played the {0} at row\u00A0{1}, column\u00A0{2}."),
        {PieceName(drop.piece), row, column});
    words += "\n";
    const long cells = std::lround(drop.loss);
    if (cells <= 0) {
        const bool sameSpot = drop.bestRow == drop.row && drop.bestColumn == drop.column;
        if (sameSpot) return words + Translations::Tr("That was the best spot.");
        return words + Translations::Fill(
                           // TRANSLATORS: {0} and {1} the row and column of another spot.
                           Translations::Tr("Row\u00A0{0}, column\u00A0{1} was as good."),
                           {bestRow, bestColumn});
    }
    return words +
           Translations::Fill(
               // TRANSLATORS: {0} and {1} the better spot's row and column, {2} the cells of
               // room the drop cost (how many free cells a good position keeps).
               Translations::TrN("Row\u00A0{0}, column\u00A0{1} was better: this cost about {2} "
                                 "cell of room.",
                                 "Row\u00A0{0}, column\u00A0{1} was better: this cost about {2} "
                                 "cells of room.",
                                 static_cast<std::uint64_t>(cells)),
               {bestRow, bestColumn, std::to_string(cells)});
}

std::string ReviewWords::Step(int step, int count, bool restFails) {
    const std::string at = std::to_string(step + 1);
    const std::string of = std::to_string(count);
    // TRANSLATORS: the drop the review shows, and how many the game had.
    if (!restFails) return Translations::Fill(Translations::Tr("Drop {0} of {1}"), {at, of});
    // TRANSLATORS: as "Drop {0} of {1}", for a game whose later drops do not replay.
    return Translations::Fill(Translations::Tr("Drop {0} of {1} (the rest does not replay)"),
                              {at, of});
}

}  // namespace plinkora
