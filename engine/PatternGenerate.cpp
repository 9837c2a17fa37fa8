/*
 * Deals three piece letters, either from a weighted bag or, on a board with enough filled cells,
 * by a search. The smart path ranks the letters by how well each plays alone, draws candidate
 * triples by rank, searches the best play of each triple, and picks one by its place in the
 * resulting order. The player's score decides which ranks may be drawn and which place is picked.
 * Each deal seeds its own random source from the seed and a call counter, so concurrent deals
 * share only that atomic counter.
 */
#include "engine/PatternGenerate.h"

#include <algorithm>
#include <vector>

#include "engine/GameGlobal.h"
#include "engine/SearchMove.h"
#include "engine/SingleMove.h"
#include "engine/SplitMixRandom.h"

namespace GameTessaroCore {

namespace {

constexpr int BagDraw = 41;  // the bag's last entry is never drawn
constexpr int MaxRetries = 10;

// A draw from [min, max), kept inside the range even if a source misbehaves.
int Draw(IRandom& random, int min, int max) {
    // The source is asked even when the range is empty, so the number of draws does not depend on
    // the range. For [14, 18) a stray 18 becomes 17.
    int value = random.Next(min, max);
    return max > min ? std::clamp(value, min, max - 1) : min;
}

int Draw(IRandom& random, const MinMaxValue& range) {
    return Draw(random, range.GetMin(), range.GetMax());
}

// Stable ordering by descending evaluation: equal evaluations keep their order.
template <typename T, typename Key>
void StableSortDescending(T* items, int count, Key key) {
    for (int i = 1; i < count; ++i) {
        T item = items[i];
        int j = i;
        // The strict comparison stops at an equal key, which is what keeps the sort stable.
        while (j > 0 && key(items[j - 1]) < key(item)) {
            items[j] = items[j - 1];
            --j;
        }
        items[j] = item;
    }
}

}  // namespace

PatternGenerate::PatternGenerate() = default;

PatternGenerate::PatternGenerate(std::uint64_t seed) : seed(seed) {}

// The copy continues from the same call number, so with a fixed seed both generators deal the same
// triples from here on.
PatternGenerate::PatternGenerate(const PatternGenerate& other)
    : seed(other.seed), calls(other.calls.load(std::memory_order_relaxed)) {}

PatternGenerate& PatternGenerate::operator=(const PatternGenerate& other) {
    seed = other.seed;
    calls.store(other.calls.load(std::memory_order_relaxed), std::memory_order_relaxed);
    return *this;
}

std::uint64_t PatternGenerate::NextSourceSeed() {
    // Relaxed order is enough: each call only needs a number of its own, and no other data depends
    // on it. A seed of 0 still counts as a seed, since only its presence is tested.
    std::uint64_t call = calls.fetch_add(1, std::memory_order_relaxed);
    return seed ? SplitMixRandom::Mix(*seed, call) : SplitMixRandom::ClockSeed();
}

std::array<char, 3> PatternGenerate::GeneratePattern(const GameBoard& initedField, bool isSmart,
                                                     bool isEasier) {
    if (initedField.BitCount() >= SmartThreshold && isSmart) {
        return SmartGeneratePattern(initedField, isEasier);
    }
    return GenerateRandomPattern();
}

std::array<char, 3> PatternGenerate::GenerateRandomPattern() {
    SplitMixRandom random(NextSourceSeed());
    return GenerateRandomPattern(random);
}

std::array<char, 3> PatternGenerate::GenerateRandomPattern(IRandom& random) {
    constexpr std::string_view bag = GameGlobal::RAND_TESSARO;
    // A letter's weight is its number of copies in the bag: o has 6 chances in 41, while O has 1
    // because its second copy is the undrawn last entry.
    int a = Draw(random, 0, BagDraw);
    int b = Draw(random, 0, BagDraw);
    int c = Draw(random, 0, BagDraw);
    // Letters are compared, not positions, since several positions hold the same letter. Draws i,
    // i, o become i, o and a new third draw. After ten tries a repeat is accepted, so even a
    // source stuck on one value cannot loop forever.
    for (int replaced = 0; bag[b] == bag[a] && replaced < MaxRetries; ++replaced) {
        b = c;
        c = Draw(random, 0, BagDraw);
    }
    for (int redrawn = 0; (bag[c] == bag[a] || bag[c] == bag[b]) && redrawn < MaxRetries;
         ++redrawn) {
        c = Draw(random, 0, BagDraw);
    }
    return {bag[a], bag[b], bag[c]};
}

// Each band gives a minimum score and a half-open range of places among the candidates, best
// first. Without isEasier, scores from 0 to 699 take the best candidate, 700 to 1499 any of places
// 0 to 8, and 1500 upwards place 8. Bands must be in ascending score order, because the lookup
// walks back from the last.
std::array<ScoreRange, 3> PatternGenerate::ScoreBands(bool isEasier) {
    if (isEasier) return {ScoreRange(0, 0, 1), ScoreRange(1500, 0, 9), ScoreRange(999999999, 8, 9)};
    return {ScoreRange(0, 0, 1), ScoreRange(700, 0, 9), ScoreRange(1500, 8, 9)};
}

std::array<char, 3> PatternGenerate::SmartGeneratePattern(const GameBoard& initedField,
                                                          bool isEasier) {
    std::array<ScoreRange, 3> bands = ScoreBands(isEasier);
    // The first piece comes from ranks 0 to 3, the second from 14 to 17 and the third from 0 to
    // 17, so by default a triple mixes a well-fitting piece with a poorly fitting one.
    return SmartGeneratePatternWithConfig(initedField, MinMaxValue(0, 4), MinMaxValue(14, 18),
                                          MinMaxValue(0, 18), MinMaxValue(0, 9), 10, bands);
}

std::array<char, 3> PatternGenerate::SmartGeneratePatternWithConfig(
    const GameBoard& initedField, MinMaxValue firstPieceRange, MinMaxValue secondPieceRange,
    MinMaxValue thirdPieceRange, MinMaxValue defaultMoveRange, int numberTopMove,
    std::span<const ScoreRange> scoreRange) {
    SplitMixRandom random(NextSourceSeed());
    return SmartGeneratePatternWithConfig(initedField, firstPieceRange, secondPieceRange,
                                          thirdPieceRange, defaultMoveRange, numberTopMove,
                                          scoreRange, random);
}

std::array<char, 3> PatternGenerate::SmartGeneratePatternWithConfig(
    const GameBoard& initedField, MinMaxValue firstPieceRange, MinMaxValue secondPieceRange,
    MinMaxValue thirdPieceRange, MinMaxValue defaultMoveRange, int numberTopMove,
    std::span<const ScoreRange> scoreRange, IRandom& random, bool rememberSingles) {
    // The search is local to the call, so its counter and remembered results are not shared
    // between threads.
    SearchMove search;
    // The first letter of every order of every candidate is placed on this very board.
    if (rememberSingles) search.RememberBoard(initedField);

    struct Ranked {
        char letter;
        double eval;
    };
    std::array<Ranked, PATTENR_LENGTH> ranking{};
    for (int i = 0; i < PATTENR_LENGTH; ++i) {
        char letter = PATTERN_TESSARO[i];
        ranking[i] = {letter, search.EvaluateSingleMove(initedField, letter).eval};
    }
    StableSortDescending(ranking.data(), PATTENR_LENGTH, [](const Ranked& r) { return r.eval; });

    const int score = initedField.score;
    // Low scores open the second piece to ranks 0 to 17, and scores in the last band open the
    // first piece likewise. With bounds 700 and 1500, a score of exactly 700 still gets the wider
    // second range, although the final choice already uses the 700 band.
    if (scoreRange.size() > 1 && score <= scoreRange[1].minScore) {
        secondPieceRange = MinMaxValue(0, 18);
    } else if (!scoreRange.empty() && score >= scoreRange.back().minScore) {
        firstPieceRange = MinMaxValue(0, 18);
    }

    auto letterOfRank = [&ranking](int rank) {
        // Clamping keeps a configured range that runs past the table from reading outside it.
        return ranking[std::clamp(rank, 0, PATTENR_LENGTH - 1)].letter;
    };
    // A configuration without candidates still deals: it is treated as one candidate.
    const int candidateCount = std::max(numberTopMove, 1);
    std::vector<Move> candidates;
    candidates.reserve(candidateCount);
    for (int i = 0; i < candidateCount; ++i) {
        int a = Draw(random, firstPieceRange);
        int b = Draw(random, secondPieceRange);
        // Needed only where the ranges overlap; ranks 0 to 3 and 14 to 17 never collide. After ten
        // redraws a repeated rank stays.
        for (int redrawn = 0; b == a && redrawn < MaxRetries; ++redrawn) {
            b = Draw(random, secondPieceRange);
        }
        int c = Draw(random, thirdPieceRange);
        for (int redrawn = 0; (c == a || c == b) && redrawn < MaxRetries; ++redrawn) {
            c = Draw(random, thirdPieceRange);
        }
        std::array<char, 3> letters = {letterOfRank(a), letterOfRank(b), letterOfRank(c)};
        candidates.push_back(search.SearchBestMove(initedField, letters));
    }
    // One addition per deal keeps threads from contending for the shared counter during the
    // search.
    GameGlobal::EvalCount.fetch_add(search.nevals, std::memory_order_relaxed);

    // Sorting indices leaves the moves, each of which carries a whole board, in place.
    std::vector<int> order(candidates.size());
    for (int i = 0; i < candidateCount; ++i)
        order[i] = i;
    StableSortDescending(order.data(), candidateCount,
                         [&candidates](int i) { return candidates[i].eval; });

    int rank = 0;
    bool banded = false;
    // The highest band the score reaches wins: 800 skips the 1500 band and draws from the 700 one.
    // A score below every band, or an empty list, falls back to defaultMoveRange.
    for (auto band = scoreRange.rbegin(); band != scoreRange.rend(); ++band) {
        if (band->minScore <= score) {
            rank = Draw(random, band->minIndex, band->maxIndex);
            banded = true;
            break;
        }
    }
    if (!banded) rank = Draw(random, defaultMoveRange);
    // A band may name more places than there are candidates: place 8 of 5 candidates becomes 4,
    // the last.
    rank = std::clamp(rank, 0, candidateCount - 1);
    return candidates[order[rank]].pieceCharaters;
}

}  // namespace GameTessaroCore
