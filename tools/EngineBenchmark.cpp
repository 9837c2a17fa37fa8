#include "tools/EngineBenchmark.h"

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cstdio>

#include "engine/GameBoard.h"
#include "engine/PatternGenerate.h"
#include "engine/SearchMove.h"
#include "engine/SplitMixRandom.h"
#include "tests/engine/reference/PlainBoard.h"
#include "tests/engine/reference/PlainGenerator.h"
#include "tools/BoardText.h"

namespace {

using GameTessaroCore::GameBoard;
using Triple = std::array<char, 3>;

constexpr std::array<std::string_view, 2> kEmptyBoards = {
    "........../........../........../........../........../"
    "........../........../........../........../..........",
    "......../......../......../......../......../......../......../........",
};

// Distinct letters of varied sizes, as a deal would give them.
constexpr std::array<Triple, 4> kTriples = {
    {{'o', 'I', 'L'}, {'.', '_', 'T'}, {'h', 'V', 'j'}, {'O', 'H', 'r'}}};

// Scores that select each band of the dealer's normal and easier configurations.
constexpr std::array<int, 5> kScores = {0, 700, 1000, 1500, 2400};

std::vector<GameBoard> Boards(bool withEmpty) {
    std::vector<GameBoard> boards;
    if (withEmpty) {
        for (std::string_view rows : kEmptyBoards)
            boards.push_back(BoardText::Parse(rows, 0));
    }
    for (std::string_view rows : EngineBenchmark::DealBoards()) {
        boards.push_back(BoardText::Parse(rows, 1000));
    }
    return boards;
}

class Fnv {
public:
    void Add(std::uint64_t value) {
        for (int i = 0; i < 8; ++i) {
            hash_ ^= (value >> (8 * i)) & 0xFF;
            hash_ *= 0x100000001B3ull;
        }
    }
    void Add(double value) { Add(std::bit_cast<std::uint64_t>(value)); }
    void Add(const GameBoard& board) {
        Add(board.f1);
        Add(board.f2);
        Add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(board.score)));
    }
    std::uint64_t Value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xCBF29CE484222325ull;
};

// Median over five samples of the time per operation; each sample repeats `pass` (which
// performs `ops` operations) for at least `budget`.
template <class Pass>
double NsPerOp(Pass&& pass, std::size_t ops, std::chrono::milliseconds budget) {
    std::array<double, 5> samples{};
    for (double& sample : samples) {
        std::size_t done = 0;
        auto start = std::chrono::steady_clock::now();
        auto elapsed = std::chrono::steady_clock::duration::zero();
        do {
            pass();
            done += ops;
            elapsed = std::chrono::steady_clock::now() - start;
        } while (elapsed < budget);
        sample =
            std::chrono::duration<double, std::nano>(elapsed).count() / static_cast<double>(done);
    }
    std::sort(samples.begin(), samples.end());
    return samples[2];
}

std::array<GameTessaroCore::ScoreRange, 3> NormalBands() {
    return GameTessaroCore::PatternGenerate::ScoreBands(false);
}

Triple EngineSmartDeal(const GameBoard& board, std::uint64_t seed) {
    GameTessaroCore::SplitMixRandom random(seed);
    std::array<GameTessaroCore::ScoreRange, 3> bands = NormalBands();
    return GameTessaroCore::PatternGenerate::SmartGeneratePatternWithConfig(
        board, {0, 4}, {14, 18}, {0, 18}, {0, 9}, 10, bands, random);
}

// A sink the optimiser cannot see through, so timed results are never thrown away.
volatile double gSink = 0;

}  // namespace

const std::vector<std::string_view>& EngineBenchmark::DealBoards() {
    static const std::vector<std::string_view> boards = {
        "###.#...#./#.###..##./#####...../..#######./####.####./"
        "..##.##.#./####...###/####.#####/.#.#.#.###/.#..#.....",
        "###.######/..#.##.##./###..#.##./########../######.###/"
        "###.##.#../.#####.###/.####...../.#..#..#.#/..##..###.",
        "####.#..#./######...#/#######.##/#.#######./######.#../"
        "##.#######/#####....#/.##......#/.#######../..#..#####",
        "########.#/####.#####/###.##...#/#####....#/#####.###./"
        "#..####.##/......#.##/##..######/#######.##/..#####.##",
        "####...##./..#######./#.########/#.########/#.#.####.#/"
        "####..####/########.#/##.#.#####/.#.####.##/.###....##",
        "....####/......#./##...##./#...##.#/.#.#####/##.#..../...#..../...#....",
        ".#...##./##.#..../##.##.../#..##.../#####.../###..##./###...#./.###....",
        ".....##./#..#.###/######../######../######../##.###../.#.#.##./...#..#.",
    };
    return boards;
}

std::uint64_t EngineBenchmark::Signature() {
    Fnv fnv;
    GameTessaroCore::SearchMove search;
    for (const GameBoard& board : Boards(true)) {
        fnv.Add(static_cast<std::uint64_t>(board.BitCount()));
        fnv.Add(board.Compact());
        fnv.Add(board.Alignments());
        fnv.Add(board.Evaluate());
        for (char letter : GameTessaroCore::PatternGenerate::PATTERN_TESSARO) {
            GameTessaroCore::SingleMove single = search.EvaluateSingleMove(board, letter);
            fnv.Add(static_cast<std::uint64_t>(single.row * 16 + single.column));
            fnv.Add(single.eval);
            fnv.Add(single.gameBoard);
        }
        for (const Triple& triple : kTriples) {
            GameTessaroCore::Move move = search.SearchBestMove(board, triple);
            for (int i = 0; i < 3; ++i) {
                fnv.Add(static_cast<std::uint64_t>(move.pieceCharaters[i]));
                fnv.Add(static_cast<std::uint64_t>(move.piecePositions[i].row * 16 +
                                                   move.piecePositions[i].column));
            }
            fnv.Add(move.eval);
            fnv.Add(move.gameBoard);
        }
        for (std::uint64_t seed = 1; seed <= 2; ++seed) {
            for (int score : kScores) {
                GameBoard scored = board;
                scored.score = score;
                for (bool easier : {false, true}) {
                    GameTessaroCore::PatternGenerate generator(seed);
                    Triple deal = generator.GeneratePattern(scored, true, easier);
                    for (char letter : deal)
                        fnv.Add(static_cast<std::uint64_t>(letter));
                }
            }
        }
    }
    fnv.Add(static_cast<std::uint64_t>(search.nevals));
    return fnv.Value() & ((std::uint64_t{1} << 53) - 1);
}

EngineBenchmark::Figures EngineBenchmark::Measure() {
    using std::chrono::milliseconds;
    Figures figures;
    std::vector<GameBoard> all = Boards(true);
    std::vector<GameBoard> deals = Boards(false);
    std::vector<PlainReference::PlainBoard> plainDeals;
    for (const GameBoard& board : deals) {
        PlainReference::PlainBoard plain =
            PlainReference::PlainBoard::FromRows(BoardText::Format(board));
        plain.SetScore(board.score);
        plainDeals.push_back(plain);
    }
    GameTessaroCore::SearchMove search;
    std::string_view letters = GameTessaroCore::PatternGenerate::PATTERN_TESSARO;

    figures.evaluateNs = NsPerOp(
        [&] {
            double sum = 0;
            for (const GameBoard& board : all)
                sum += board.Evaluate();
            gSink = sum;
        },
        all.size(), milliseconds(40));
    figures.singleMoveNs = NsPerOp(
        [&] {
            double sum = 0;
            for (const GameBoard& board : all) {
                for (char letter : letters)
                    sum += search.EvaluateSingleMove(board, letter).eval;
            }
            gSink = sum;
        },
        all.size() * letters.size(), milliseconds(40));
    figures.bestMoveNs = NsPerOp(
        [&] {
            double sum = 0;
            for (const GameBoard& board : deals) {
                for (const Triple& triple : kTriples)
                    sum += search.SearchBestMove(board, triple).eval;
            }
            gSink = sum;
        },
        deals.size() * kTriples.size(), milliseconds(40));
    figures.smartDealUs = NsPerOp(
                              [&] {
                                  double sum = 0;
                                  for (std::size_t i = 0; i < deals.size(); ++i) {
                                      sum += EngineSmartDeal(deals[i], i + 1)[0];
                                  }
                                  gSink = sum;
                              },
                              deals.size(), milliseconds(60)) /
                          1000.0;
    PlainReference::PlainGenerator::Config normal =
        PlainReference::PlainGenerator::Config::Normal();
    figures.plainSmartDealUs = NsPerOp(
                                   [&] {
                                       double sum = 0;
                                       for (std::size_t i = 0; i < plainDeals.size(); ++i) {
                                           GameTessaroCore::SplitMixRandom random(i + 1);
                                           PlainReference::PlainGenerator generator;
                                           sum += generator.SmartGeneratePatternWithConfig(
                                               plainDeals[i], normal, random)[0];
                                       }
                                       gSink = sum;
                                   },
                                   plainDeals.size(), milliseconds(60)) /
                               1000.0;
    figures.speedup = figures.plainSmartDealUs / figures.smartDealUs;
    figures.signature = Signature();
    return figures;
}

std::string EngineBenchmark::Table(const Figures& f) {
    char text[1024];
    std::snprintf(text, sizeof text,
                  "engine speed on %zu fixed boards (median of 5 samples, one thread)\n"
                  "  Evaluate                    %10.1f ns\n"
                  "  EvaluateSingleMove          %10.1f ns\n"
                  "  SearchBestMove (3 letters)  %10.1f ns\n"
                  "  smart deal                  %10.1f us\n"
                  "  smart deal, plain per-cell  %10.1f us\n"
                  "  speedup                     %10.1f x\n"
                  "  signature        %21llu",
                  DealBoards().size() + kEmptyBoards.size(), f.evaluateNs, f.singleMoveNs,
                  f.bestMoveNs, f.smartDealUs, f.plainSmartDealUs, f.speedup,
                  static_cast<unsigned long long>(f.signature));
    return text;
}
