/*
 * Replays a list of drops on one board and measures how much evaluation each gave up against the
 * best alternative the search finds. Review carries the board from drop to drop, or restarts it
 * from a position the drop supplies, and hands each drop to Rate. Rate compares with the best spot
 * for that piece alone when no tray is given, otherwise with whole plans for the tray. The first
 * drop that fails ends the replay, keeping the results before it.
 */
#include "engine/GameReview.h"

#include <algorithm>
#include <limits>
#include <string_view>

#include "engine/CoachRanking.h"
#include "engine/GameBoard.h"
#include "engine/Pattern.h"
#include "engine/PatternGenerate.h"
#include "engine/PatternManager.h"

namespace GameTessaroCore {

namespace {

bool Playable(char letter) {
    return std::string_view(PatternGenerate::PATTERN_TESSARO).find(letter) !=
           std::string_view::npos;
}

// A plan's rating for the loss: its evaluation, less the cells of the pieces it left out.
double Rating(const CoachRanking::Plan& plan, std::string_view tray) {
    double rating = plan.eval;
    std::string left(tray);
    // Each placed step removes one copy of its letter, so duplicates count separately: tray "ooI"
    // with one 'o' placed leaves "oI", and both pieces are charged.
    for (int i = 0; i < plan.placed; ++i) {
        std::size_t at = left.find(plan.steps[static_cast<std::size_t>(i)].piece);
        if (at != std::string::npos) left.erase(at, 1);
    }
    for (char letter : left)
        rating -= PatternManager::GetPattern(letter).w;
    return rating;
}

std::string Quoted(char letter) {
    return std::string("'") + letter + "'";
}

}  // namespace

bool GameReview::Rate(const GameBoard& before, const Drop& drop, CoachRanking& coach,
                      RatedDrop& rated, GameBoard& after, std::string& failure) {
    if (!Playable(drop.piece)) {
        failure = "unknown piece letter " + Quoted(drop.piece);
        return false;
    }
    const Pattern& pattern = PatternManager::GetPattern(drop.piece);
    // Playing on a copy keeps `before` intact for the searches below; `after` is written only on
    // success.
    GameBoard played = before;
    if (!played.PlaySingleMove(pattern, drop.row, drop.column, true)) {
        failure = "piece " + Quoted(drop.piece) + " does not fit at (" + std::to_string(drop.row) +
                  ", " + std::to_string(drop.column) + ")";
        return false;
    }
    rated = {drop.piece, drop.row, drop.column, drop.row, drop.column, 0};
    if (drop.tray.empty()) {
        double best = -std::numeric_limits<double>::infinity();
        int anchor = -1;
        GameBoard bestAfter;
        before.BestPlacement(pattern, best, anchor, bestAfter);
        // The anchor is row * 10 + column for every board size, so 47 means row 4, column 7 even
        // on an 8 x 8 board.
        rated.bestRow = anchor / 10;
        rated.bestColumn = anchor % 10;
        rated.loss = std::max(0.0, best - played.Evaluate());
    } else {
        if (drop.tray.size() > 3 || !std::all_of(drop.tray.begin(), drop.tray.end(), Playable)) {
            failure = "tray \"" + drop.tray + "\" is not 1 to 3 playable letters";
            return false;
        }
        const std::size_t self = drop.tray.find(drop.piece);
        if (self == std::string::npos) {
            failure = "tray \"" + drop.tray + "\" does not hold piece " + Quoted(drop.piece);
            return false;
        }
        CoachRanking::Plan best = coach.BestStartingWith(before, drop.tray, self);
        std::string rest = drop.tray;
        // Erases a single copy, so a second piece with the same letter stays available for the
        // follow-up plan.
        rest.erase(self, 1);
        CoachRanking::Plan then;
        if (rest.empty()) {
            then.board = played;
            then.eval = played.Evaluate();
        } else {
            then = coach.Best(played, rest);
        }
        rated.bestRow = best.steps[0].row;
        rated.bestColumn = best.steps[0].column;
        // Each plan is charged against its own tray: 12.5 against 9 gives a loss of 3.5, and a
        // negative difference becomes 0.
        rated.loss = std::max(0.0, Rating(best, drop.tray) - Rating(then, rest));
    }
    after = played;
    return true;
}

GameReview::Result GameReview::Review(int size, std::span<const Drop> drops) {
    Result result;
    GameBoard board(size);
    board.Init();
    CoachRanking coach;
    double worst = 0;
    for (std::size_t index = 0; index < drops.size(); ++index) {
        const Drop& drop = drops[index];
        if (drop.hasBoard) {
            board = GameBoard(drop.boardHigh, drop.boardLow, size);
            board.Init();
        }
        RatedDrop rated;
        GameBoard played;
        if (!Rate(board, drop, coach, rated, played, result.failure)) {
            result.failedDrop = static_cast<int>(index);
            break;
        }
        // The strict comparison keeps the earliest of equal losses, and a drop with loss 0 never
        // becomes the turning point.
        if (rated.loss > worst) {
            worst = rated.loss;
            result.turningPoint = static_cast<int>(index);
        }
        result.drops.push_back(rated);
        board = played;
    }
    return result;
}

}  // namespace GameTessaroCore
