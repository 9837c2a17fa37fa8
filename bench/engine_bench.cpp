// Speed of the engine's hot paths, and of the plain per-cell dealer for comparison. Goals, as
// medians on one core: Evaluate <= 15 ns; one trial placement with evaluation <= 25 ns on an
// empty 10x10 board; a smart deal <= 100 us on boards with 60-75 filled cells, and at least
// 12x faster than the plain one. Run with --benchmark_repetitions=5
// --benchmark_report_aggregates_only=true.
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

// The same trial placements as the search makes them: every anchor of o on the empty board.
void BM_TrialPlacementInSearch(benchmark::State& state) {
    GameBoard empty = Board(0, 0);
    GameTessaroCore::SearchMove search;
    for (auto _ : state)
        benchmark::DoNotOptimize(search.EvaluateSingleMove(empty, 'o'));
    state.counters["per_trial"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 81,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TrialPlacementInSearch);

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

// The coach's exhaustive ranking of a whole tray, the hint's cost: every order, every anchor.
// Goal: one three-piece hint on an empty 10x10 board (about 1.6 million trial placements) under
// 50 ms, so it shows a few frames after the press.
void BM_CoachBest(benchmark::State& state) {
    GameBoard board = Board(static_cast<int>(state.range(0)));
    GameTessaroCore::CoachRanking coach;
    for (auto _ : state) {
        for (const auto& triple : kTriples)
            benchmark::DoNotOptimize(coach.Best(board, triple).eval);
    }
    state.counters["placements/s"] =
        benchmark::Counter(static_cast<double>(coach.nevals), benchmark::Counter::kIsRate);
    state.SetLabel(std::to_string(board.BitCount()) + " filled, 4 triples");
}
BENCHMARK(BM_CoachBest)->Apply(AllBoards)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
