/*
 * Deals the next three pieces for a bitset board. GeneratePattern chooses the way by how full the
 * board is: weighted draws from a bag, or a ranking in which a BitsetSearch local to the call
 * evaluates single letters and then whole triples. The order of the draws shapes the result, so
 * moving one changes the deal for the same random source.
 */
#include "reference/BitsetGenerator.h"

#include <algorithm>
#include <string_view>

#include "reference/BitsetSearch.h"
#include "reference/PlainCatalogue.h"

namespace PlainReference {

namespace {

int Draw(GameTessaroCore::IRandom& random, BitsetGenerator::Range range) {
    return random.Next(range.min, range.max);
}

}  // namespace

BitsetGenerator::Triple BitsetGenerator::GenerateRandomPattern(GameTessaroCore::IRandom& random) {
    std::string_view bag = PlainCatalogue::kBag;
    // The upper bound is left out, so 41 gives 0 to 40. The loops below compare letters, not
    // indices: 2 and 3 are both 'i' and count as a repeat.
    int a = random.Next(0, 41);
    int b = random.Next(0, 41);
    int c = random.Next(0, 41);
    // A repeat moves c into b and draws a new c, instead of redrawing b. After ten tries a repeat
    // is let through, which bounds the loop.
    for (int replaced = 0; bag[b] == bag[a] && replaced < 10; ++replaced) {
        b = c;
        c = random.Next(0, 41);
    }
    for (int redrawn = 0; (bag[c] == bag[a] || bag[c] == bag[b]) && redrawn < 10; ++redrawn) {
        c = random.Next(0, 41);
    }
    return {bag[a], bag[b], bag[c]};
}

BitsetGenerator::Triple BitsetGenerator::SmartGeneratePatternWithConfig(
    const BitsetBoard& board, const Config& config, GameTessaroCore::IRandom& random) {
    BitsetSearch search;
    // The first letter of every order of every candidate is placed on this very board.
    search.RememberBoard(board);

    struct Ranked {
        char letter;
        double eval;
    };
    std::vector<Ranked> ranking;
    for (char letter : PlainCatalogue::kRanked) {
        ranking.push_back({letter, search.EvaluateSingleMove(board, letter).eval});
    }
    std::stable_sort(ranking.begin(), ranking.end(),
                     [](const Ranked& x, const Ranked& y) { return x.eval > y.eval; });

    Range first = config.first;
    Range second = config.second;
    int score = board.Score();
    // Needs at least two bands. The score widens one range at most, and the test for a low score
    // wins if both hold.
    if (score <= config.bands[1].minScore) {
        second = {0, 18};
    } else if (score >= config.bands.back().minScore) {
        first = {0, 18};
    }

    std::vector<BitsetSearch::TripleResult> candidates;
    for (int i = 0; i < config.numberTopMove; ++i) {
        int a = Draw(random, first);
        int b = Draw(random, second);
        for (int redrawn = 0; b == a && redrawn < 10; ++redrawn)
            b = Draw(random, second);
        int c = Draw(random, config.third);
        for (int redrawn = 0; (c == a || c == b) && redrawn < 10; ++redrawn) {
            c = Draw(random, config.third);
        }
        Triple letters = {ranking[a].letter, ranking[b].letter, ranking[c].letter};
        candidates.push_back(search.SearchBestMove(board, letters));
    }
    nevals += search.nevals;
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const BitsetSearch::TripleResult& x, const BitsetSearch::TripleResult& y) {
                         return x.eval > y.eval;
                     });

    int rank = -1;
    // Walks from the last band back, so with minScore ascending the highest band reached wins:
    // with bands from 0, 100 and 200, a score of 150 draws from the second.
    for (auto band = config.bands.rbegin(); band != config.bands.rend(); ++band) {
        if (band->minScore <= score) {
            rank = random.Next(band->minIndex, band->maxIndex);
            break;
        }
    }
    if (rank < 0) rank = Draw(random, config.defaultMove);
    // The letters come in the order SearchBestMove found best, which may differ from the order
    // drawn. rank must stay below numberTopMove.
    return candidates[rank].letters;
}

BitsetGenerator::Triple BitsetGenerator::GeneratePattern(const BitsetBoard& board, bool isEasier,
                                                         GameTessaroCore::IRandom& random) {
    if (board.FilledCount() >= 60) {
        return SmartGeneratePatternWithConfig(board, isEasier ? Config::Easier() : Config::Normal(),
                                              random);
    }
    return GenerateRandomPattern(random);
}

}  // namespace PlainReference
