#include "gameplay/ReviewWords.h"

#include <cmath>

namespace plinkora {

namespace {

// The number stays on its word's line: the spaces before them do not break.
constexpr const char* kKeep = "\xC2\xA0";

std::string Spot(int row, int column) {
    return "row" + std::string(kKeep) + std::to_string(row + 1) + ", column" + kKeep +
           std::to_string(column + 1);
}

std::string Capital(std::string words) {
    if (!words.empty() && words[0] >= 'a' && words[0] <= 'z')
        words[0] = static_cast<char>(words[0] - 'a' + 'A');
    return words;
}

}  // namespace

std::string ReviewWords::PieceName(char letter) {
    switch (letter) {
        case '.':
            return "single cell";
        case 'i':
            return "2-tall bar";
        case '-':
            return "2-wide bar";
        case 'I':
            return "3-tall bar";
        case '_':
            return "3-wide bar";
        case 'v':
            return "4-tall bar";
        case 'h':
            return "4-wide bar";
        case 'V':
            return "5-tall bar";
        case 'H':
            return "5-wide bar";
        case 'o':
            return "2 \xC3\x97 2 square";
        case 'O':
            return "3 \xC3\x97 3 square";
        case 'r':
        case 'l':
        case 'j':
        case 't':
            return "small corner";
        case 'R':
        case 'L':
        case 'J':
        case 'T':
            return "big corner";
        default:
            return "piece";
    }
}

std::string ReviewWords::Detail(const GameTessaroCore::GameReview::RatedDrop& drop) {
    std::string words =
        "You played the " + PieceName(drop.piece) + " at " + Spot(drop.row, drop.column) + ".\n";
    const long cells = std::lround(drop.loss);
    const std::string best = Spot(drop.bestRow, drop.bestColumn);
    if (cells <= 0) {
        const bool sameSpot = drop.bestRow == drop.row && drop.bestColumn == drop.column;
        return words + (sameSpot ? "That was the best spot." : Capital(best) + " was as good.");
    }
    return words + Capital(best) + " was better: this cost about " + std::to_string(cells) +
           (cells == 1 ? " cell" : " cells") + " of room.";
}

std::string ReviewWords::Step(int step, int count) {
    return "Drop " + std::to_string(step + 1) + " of " + std::to_string(count);
}

}  // namespace plinkora
