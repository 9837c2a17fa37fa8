/*
 * Plays whole games with the engine's own dealer and move search and gathers their statistics.
 * `Run` shares game indices among threads, `PlayGame` alternates deals with `PlaceTriple` until a
 * triple cannot be placed whole, and `Summarise` reduces the finished games. Each reported
 * placement is replayed on a real board before it counts, so scores come from drops that were
 * actually made.
 */
#include "tools/SelfPlay.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <thread>

#include "engine/PatternGenerate.h"
#include "engine/SearchMove.h"
#include "engine/SimplifyIndex.h"

namespace {

using GameTessaroCore::GameBoard;
using Triple = std::array<char, 3>;

// Replays the letters at their anchors on a copy of start with the engine itself; the
// placement counts only if every piece lands and the result is the board the search reported.
SelfPlay::Placement Replay(const GameBoard& start, const Triple& letters,
                           const std::array<std::array<int, 2>, 3>& anchors,
                           const GameBoard& expected) {
    SelfPlay::Placement result{false, letters, anchors, 0, start, 0};
    for (int i = 0; i < 3; ++i) {
        // On failure the result keeps `placed` false and a partly played board, which callers must
        // not use.
        if (!result.board.PlaySingleMove(letters[i], anchors[i][0], anchors[i][1], false)) {
            return result;
        }
        // Lines are cleared after every drop because the next piece may need the freed cells. One
        // row and two columns cleared together count as 3.
        GameTessaroCore::SimplifyIndex cleared = result.board.Simplify();
        result.lines += static_cast<int>(cleared.GetRows().size() + cleared.GetColumns().size());
    }
    result.placed = result.board.IsEqual(expected) && result.board.score == expected.score;
    return result;
}

}  // namespace

// Tries the search's own answer first and falls back to the six orders only if its replay fails.
// If no order works, the result has `placed` false and holds the starting board.
SelfPlay::Placement SelfPlay::PlaceTriple(GameTessaroCore::SearchMove& search,
                                          const GameBoard& board, const Triple& dealt) {
    GameTessaroCore::Move best = search.SearchBestMove(board, dealt);
    std::array<std::array<int, 2>, 3> anchors{};
    Triple letters{};
    for (int i = 0; i < 3; ++i) {
        letters[i] = best.pieceCharaters[i];
        anchors[i] = {best.piecePositions[i].row, best.piecePositions[i].column};
    }
    Placement placement = Replay(board, letters, anchors, best.gameBoard);
    if (placement.placed) {
        placement.eval = best.eval;
        return placement;
    }
    static constexpr int kOrders[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2},
                                          {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    // Each piece still at its own best anchor, the orders tried as the search tries them.
    Placement chosen{false, {}, {}, 0, board, 0};
    for (const auto& order : kOrders) {
        GameBoard step = board;
        bool all = true;
        for (int i = 0; i < 3 && all; ++i) {
            // With dealt letters L, T, O, the order {2, 0, 1} places O, L, T.
            letters[i] = dealt[order[i]];
            GameTessaroCore::SingleMove single = search.EvaluateSingleMove(step, letters[i]);
            // A chosen anchor always evaluates above 0; 0 means the piece found no place.
            all = single.eval > 0;
            anchors[i] = {single.row, single.column};
            // The next piece is evaluated on the board this one leaves, so an anchor is only valid
            // in this order.
            step = single.gameBoard;
        }
        if (!all) continue;
        Placement candidate = Replay(board, letters, anchors, step);
        candidate.eval = step.Evaluate();
        // The first valid order is taken whatever its evaluation; after that only a strictly
        // better one replaces it, so ties keep the earlier order.
        if (candidate.placed && (!chosen.placed || candidate.eval > chosen.eval)) {
            chosen = candidate;
        }
    }
    return chosen;
}

// This is the SplitMix64 step, so game i gets output i, counted from 0, of a generator started at
// `seed`. Unsigned wrap-around is intended. Adding 1 to the index keeps seed 0, game 0 from mixing
// a plain zero, which would stay zero.
std::uint64_t SelfPlay::GameSeed(std::uint64_t seed, int index) {
    std::uint64_t z = seed + 0x9E3779B97F4A7C15ull * (static_cast<std::uint64_t>(index) + 1);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Generator, search and board are local, so concurrent games share no changing state.
SelfPlay::Game SelfPlay::PlayGame(int index) const {
    GameTessaroCore::PatternGenerate generator(GameSeed(seed_, index));
    GameTessaroCore::SearchMove search;
    GameBoard board(size_);
    board.Init();
    board.Reset();
    Game game;
    // Games on 10×10 boards last thousands of triples; this bound, never reached in practice,
    // only keeps the engine's 32-bit score from overflowing.
    constexpr int kScoreCap = 2'000'000'000;
    while (board.score < kScoreCap) {
        Triple dealt = generator.GeneratePattern(board, true, false);
        // Counted before placing, so the final failed triple is included: 100 triples with the
        // last one failing give 297 drops.
        ++game.triples;
        Placement placement = PlaceTriple(search, board, dealt);
        if (!placement.placed) break;
        board = placement.board;
        game.drops += 3;
        game.lines += placement.lines;
    }
    game.score = board.score;
    return game;
}

SelfPlay::Summary SelfPlay::Summarise(const std::vector<Game>& games) {
    Summary summary;
    summary.games = static_cast<int>(games.size());
    // Without this return, zero games would divide by zero and index before the first score.
    if (games.empty()) return summary;
    std::vector<int> scores;
    double totalScore = 0;
    double totalDrops = 0;
    for (const Game& game : games) {
        scores.push_back(game.score);
        totalScore += game.score;
        totalDrops += game.drops;
        summary.lines += game.lines;
    }
    std::sort(scores.begin(), scores.end());
    std::size_t n = scores.size();
    summary.meanScore = totalScore / static_cast<double>(n);
    summary.medianScore = n % 2 == 1 ? scores[n / 2] : (scores[n / 2 - 1] + scores[n / 2]) / 2.0;
    // Nearest rank: the smallest score that at least 90 % of the games reach or stay below.
    std::size_t rank = (n * 9 + 9) / 10;
    summary.p90Score = scores[rank - 1];
    summary.maxScore = scores.back();
    summary.meanDrops = totalDrops / static_cast<double>(n);
    return summary;
}

// `games` must not be negative, since it becomes the size of the results.
SelfPlay::Summary SelfPlay::Run(int games, int threads) const {
    std::vector<Game> results(static_cast<std::size_t>(games));
    std::atomic<int> next{0};
    auto worker = [&] {
        // Each fetch hands out a different index and each game writes only its own slot, so no
        // lock is needed and results keep game order.
        for (int i = next.fetch_add(1); i < games; i = next.fetch_add(1))
            results[i] = PlayGame(i);
    };
    auto start = std::chrono::steady_clock::now();
    {
        // Joined on every way out, as jthreads would be (WebAssembly's libc++ has none).
        std::vector<std::thread> pool;
        // Declared after the pool, so it is destroyed first; destroying a thread that is still
        // joinable would end the program.
        struct JoinAll {
            std::vector<std::thread>& threads;
            ~JoinAll() {
                for (std::thread& thread : threads)
                    thread.join();
            }
        } joinAll{pool};
        // Starts at 1 because the calling thread works too; one thread means no extra ones.
        for (int t = 1; t < threads; ++t)
            pool.emplace_back(worker);
        worker();
    }
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    Summary summary = Summarise(results);
    std::int64_t triples = 0;
    for (const Game& game : results)
        triples += game.triples;
    // If the clock shows no elapsed time, the rates stay 0 instead of dividing by zero.
    if (seconds > 0) {
        summary.gamesPerSecond = games / seconds;
        summary.triplesPerSecond = static_cast<double>(triples) / seconds;
    }
    return summary;
}
