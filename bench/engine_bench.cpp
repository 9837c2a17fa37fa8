// Speed of the engine's hot paths, and of the plain per-cell and bitset dealers for comparison.
// Goals, as medians on one core: Evaluate <= 15 ns; one trial placement with evaluation <= 25 ns
// on an empty 10x10 board; a smart deal <= 100 us on boards with 60-75 filled cells, and at
// least 12x faster than the plain per-cell one; one coach hint for the worst tray on the empty
// 10x10 board <= 25 ms. Run with --benchmark_repetitions=5
// --benchmark_report_aggregates_only=true.
//
// Instructions per trial placement, which a time cannot give on a shared machine: run one pass
// of BM_TrialPlacementInSearch under callgrind, counting only inside the search's loop,
//   valgrind --tool=callgrind --callgrind-out-file=/dev/null
//     --toggle-collect='GameTessaroCore::GameBoard::BestPlacement*'
//     build/release/bench/engine_bench --benchmark_filter='BM_TrialPlacementInSearch/0$'
//     --benchmark_min_time=0
// and divide the collected total by the pass's "trials" counter (/0 is the empty 10x10 board,
// /2 to /9 the deal boards). The total includes each search's set-up, which on busy boards is
// spread over a handful of trials.
#include <benchmark/benchmark.h>

#include <array>
#include <string_view>
#include <vector>

#include "engine/CoachRanking.h"
#include "engine/GameBoard.h"
#include "engine/PatternGenerate.h"
#include "engine/PatternManager.h"
#include "engine/SearchMove.h"
#include "engine/SplitMixRandom.h"
#include "reference/BitsetBoard.h"
#include "reference/BitsetGenerator.h"
#include "reference/PlainBoard.h"
#include "reference/PlainGenerator.h"
#include "tools/EngineBenchmark.h"

namespace {

using GameTessaroCore::GameBoard;

// Boards with 60 to 75 filled cells, the same set as plinkora-cli bench.
const std::vector<std::string_view>& kDealBoards = EngineBenchmark::DealBoards();
constexpr std::string_view kEmpty10 =
    "........../........../........../........../........../"
    "........../........../........../........../..........";
constexpr std::string_view kEmpty8 =
    "......../......../......../......../......../......../......../........";

// Board 0 is the empty 10x10, 1 the empty 8x8, 2.. the deal boards.
std::string_view Rows(int index) {
    if (index == 0) return kEmpty10;
    if (index == 1) return kEmpty8;
    return kDealBoards[index - 2];
}

GameBoard Board(int index, int score = 1000) {
    GameBoard board = *GameBoard::FromRows(Rows(index));
    board.score = score;
    return board;
}

constexpr std::array<std::array<char, 3>, 4> kTriples = {
    {{'o', 'I', 'L'}, {'.', '_', 'T'}, {'h', 'V', 'j'}, {'O', 'H', 'r'}}};

void AllBoards(benchmark::internal::Benchmark* b) {
    for (int i = 0; i < 2 + static_cast<int>(kDealBoards.size()); ++i)
        b->Arg(i);
}

void DealBoards(benchmark::internal::Benchmark* b) {
    for (int i = 2; i < 2 + static_cast<int>(kDealBoards.size()); ++i)
        b->Arg(i);
}

void BM_Evaluate(benchmark::State& state) {
    GameBoard board = Board(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(board);
        benchmark::DoNotOptimize(board.Evaluate());
    }
    state.SetLabel(std::to_string(board.BitCount()) + " filled");
}
BENCHMARK(BM_Evaluate)->Apply(AllBoards);

// What the search does per anchor: copy, place, clear full lines, evaluate.
void BM_TrialPlacement(benchmark::State& state) {
    GameBoard empty = Board(0, 0);
    const GameTessaroCore::Pattern& piece = GameTessaroCore::PatternManager::GetPattern('o');
    int anchor = 0;
    for (auto _ : state) {
        GameBoard trial = empty;
        benchmark::DoNotOptimize(trial);
        bool placed = trial.PlaySingleMove(piece, anchor / 9, anchor % 9, true);
        benchmark::DoNotOptimize(placed);
        benchmark::DoNotOptimize(trial.Evaluate());
        anchor = anchor == 80 ? 0 : anchor + 1;
    }
}
BENCHMARK(BM_TrialPlacement);

// The trial placements as the search makes them: every anchor of every letter, one letter after
// the other, on one board; "trials" is the number of placements one pass evaluates.
void BM_TrialPlacementInSearch(benchmark::State& state) {
    GameBoard board = Board(static_cast<int>(state.range(0)));
    std::string_view letters = GameTessaroCore::PatternGenerate::PATTERN_TESSARO;
    GameTessaroCore::SearchMove search;
    for (auto _ : state) {
        for (char letter : letters)
            benchmark::DoNotOptimize(search.EvaluateSingleMove(board, letter));
    }
    const double trials =
        static_cast<double>(search.nevals) / static_cast<double>(state.iterations());
    state.counters["trials"] = trials;
    state.counters["per_trial"] =
        benchmark::Counter(static_cast<double>(search.nevals),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetLabel(std::to_string(board.BitCount()) + " filled");
}
BENCHMARK(BM_TrialPlacementInSearch)->Apply(AllBoards);

void BM_EvaluateSingleMove(benchmark::State& state) {
    GameBoard board = Board(static_cast<int>(state.range(0)));
    GameTessaroCore::SearchMove search;
    std::string_view letters = GameTessaroCore::PatternGenerate::PATTERN_TESSARO;
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(search.EvaluateSingleMove(board, letters[next]));
        next = next + 1 == letters.size() ? 0 : next + 1;
    }
}
BENCHMARK(BM_EvaluateSingleMove)->Apply(AllBoards);

void BM_SearchBestMove(benchmark::State& state) {
    GameBoard board = Board(static_cast<int>(state.range(0)));
    GameTessaroCore::SearchMove search;
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(search.SearchBestMove(board, kTriples[next]));
        next = (next + 1) % kTriples.size();
    }
}
BENCHMARK(BM_SearchBestMove)->Apply(DealBoards)->Unit(benchmark::kMicrosecond);

void BM_SmartDeal(benchmark::State& state) {
    GameBoard board = Board(static_cast<int>(state.range(0)));
    std::array<GameTessaroCore::ScoreRange, 3> bands =
        GameTessaroCore::PatternGenerate::ScoreBands(false);
    std::uint64_t seed = 1;
    for (auto _ : state) {
        GameTessaroCore::SplitMixRandom random(seed++);
        benchmark::DoNotOptimize(GameTessaroCore::PatternGenerate::SmartGeneratePatternWithConfig(
            board, {0, 4}, {14, 18}, {0, 18}, {0, 9}, 10, bands, random));
    }
}
BENCHMARK(BM_SmartDeal)->Apply(DealBoards)->Unit(benchmark::kMicrosecond);

void BM_PlainSmartDeal(benchmark::State& state) {
    PlainReference::PlainBoard board =
        PlainReference::PlainBoard::FromRows(Rows(static_cast<int>(state.range(0))));
    board.SetScore(1000);
    PlainReference::PlainGenerator::Config config =
        PlainReference::PlainGenerator::Config::Normal();
    std::uint64_t seed = 1;
    for (auto _ : state) {
        GameTessaroCore::SplitMixRandom random(seed++);
        PlainReference::PlainGenerator generator;
        benchmark::DoNotOptimize(generator.SmartGeneratePatternWithConfig(board, config, random));
    }
}
BENCHMARK(BM_PlainSmartDeal)->Apply(DealBoards)->Unit(benchmark::kMicrosecond);

void BM_BitsetSmartDeal(benchmark::State& state) {
    PlainReference::BitsetBoard board =
        PlainReference::BitsetBoard::FromRows(Rows(static_cast<int>(state.range(0))));
    board.SetScore(1000);
    PlainReference::BitsetGenerator::Config config =
        PlainReference::BitsetGenerator::Config::Normal();
    std::uint64_t seed = 1;
    for (auto _ : state) {
        GameTessaroCore::SplitMixRandom random(seed++);
        PlainReference::BitsetGenerator generator;
        benchmark::DoNotOptimize(generator.SmartGeneratePatternWithConfig(board, config, random));
    }
}
BENCHMARK(BM_BitsetSmartDeal)->Apply(DealBoards)->Unit(benchmark::kMicrosecond);

// The coach's hint: one plan for a whole tray per iteration, every order and anchor that can
// change it. Argument pairs are (board, tray): the four deal triples on every board, and the
// trays of small pieces on the empty 10x10 board, the costliest hints measured.
constexpr std::array<std::string_view, 7> kTrays = {"oIL", "._T", "hVj", "OHr",
                                                    ".-i", ".ir", "._I"};
constexpr int kFirstWorstTray = 4;

void CoachTrays(benchmark::internal::Benchmark* b) {
    for (int board = 0; board < 2 + static_cast<int>(kDealBoards.size()); ++board) {
        for (int tray = 0; tray < kFirstWorstTray; ++tray)
            b->Args({board, tray});
    }
    for (int tray = kFirstWorstTray; tray < static_cast<int>(kTrays.size()); ++tray)
        b->Args({0, tray});
}

void WorstTrays(benchmark::internal::Benchmark* b) {
    for (int tray = kFirstWorstTray; tray < static_cast<int>(kTrays.size()); ++tray)
        b->Args({0, tray});
}

void Hint(benchmark::State& state, bool exhaustive) {
    GameBoard board = Board(static_cast<int>(state.range(0)));
    std::string_view tray = kTrays[static_cast<std::size_t>(state.range(1))];
    GameTessaroCore::CoachRanking coach;
    coach.exhaustive = exhaustive;
    for (auto _ : state)
        benchmark::DoNotOptimize(coach.Best(board, tray).eval);
    state.counters["placements"] =
        static_cast<double>(coach.nevals) / static_cast<double>(state.iterations());
    state.SetLabel(std::to_string(board.BitCount()) + " filled, tray " + std::string(tray));
}

void BM_CoachBest(benchmark::State& state) {
    Hint(state, false);
}
BENCHMARK(BM_CoachBest)->Apply(CoachTrays)->Unit(benchmark::kMillisecond);

// The same hints rating every order and anchor: what the coach's pruning saves.
void BM_CoachBestExhaustive(benchmark::State& state) {
    Hint(state, true);
}
BENCHMARK(BM_CoachBestExhaustive)->Apply(WorstTrays)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
