/*
 * Times the engine's evaluation, move search and smart deal on a fixed set of boards, and
 * condenses the engine's results on them into one hash. Row texts become boards through `Boards`,
 * and each timed figure is a lambda that sweeps those boards and is run repeatedly by `NsPerOp`.
 * The same deals also go through the two plain reference versions, with equal boards, scores and
 * seeds, so the ratios compare like with like. `Measure` fills the figures and finishes with
 * `Signature`, which can also be called alone; `Table` only formats. Boards, letters, scores and
 * seeds all feed the hash, so editing or reordering them changes the signature even when the
 * engine is unchanged.
 */
#include "tools/EngineBenchmark.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "engine/GameBoard.h"
#include "engine/PatternGenerate.h"
#include "engine/SearchMove.h"
#include "engine/SplitMixRandom.h"
#include "reference/BitsetBoard.h"
#include "reference/BitsetGenerator.h"
#include "reference/PlainBoard.h"
#include "reference/PlainGenerator.h"
#include "tools/BoardText.h"

namespace {

using GameTessaroCore::GameBoard;
using Triple = std::array<char, 3>;

// An empty 10×10 board and an empty 8×8 one, rows separated by slashes; adjacent literals join
// into a single board.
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

// Puts the empty boards first, at score 0, then the deal boards at score 1000. Both the order and
// these scores enter the signature.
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

// 64-bit FNV-1a: each byte is XORed in before the multiplication, so the value depends on the
// order of the additions. Callers cast int values first, because a plain int converts equally well
// to the integer and the double overload and the call would be ambiguous.
class Fnv {
public:
    void Add(std::uint64_t value) {
        // Bytes are taken by shifting, lowest first, rather than from memory, so the hash does not
        // depend on the machine's byte order.
        for (int i = 0; i < 8; ++i) {
            hash_ ^= (value >> (8 * i)) & 0xFF;
            hash_ *= 0x100000001B3ull;
        }
    }
    // The bits of the double, copied rather than bit_cast: WebAssembly's libc++ lacks bit_cast.
    void Add(double value) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        Add(bits);
    }
    void Add(const GameBoard& board) {
        Add(board.f1);
        Add(board.f2);
        // Going through 32 bits first stops sign extension: a score of -1 would enter as
        // 0xFFFFFFFF, not as eight 0xFF bytes.
        Add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(board.score)));
    }
    std::uint64_t Value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xCBF29CE484222325ull;
};

// CPU time of this thread: on a busy machine it counts only the work measured. Where there
// is no such clock (WebAssembly refuses it), the monotonic clock, or every sample would last
// forever.
double ThreadSeconds() {
    timespec now{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now) != 0) clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Median over five samples of the time per operation; each sample repeats `pass` (which
// performs `ops` operations) for at least `budget` seconds, in batches long enough that
// reading the clock costs nothing measurable.
template <class Pass>
double NsPerOp(Pass&& pass, std::size_t ops, double budget) {
    std::array<double, 5> samples{};
    // Declared outside the sample loop, so the batch size found during the first sample carries
    // over and later samples start with long batches.
    std::size_t batch = 1;
    for (double& sample : samples) {
        std::size_t done = 0;
        double start = ThreadSeconds();
        double elapsed = 0;
        do {
            double before = elapsed;
            for (std::size_t i = 0; i < batch; ++i)
                pass();
            done += batch * ops;
            elapsed = ThreadSeconds() - start;
            // A batch shorter than 1 ms doubles the next one. `done` has already counted the batch
            // at its old size, so the doubling cannot distort the average.
            if (elapsed - before < 1e-3) batch *= 2;
        } while (elapsed < budget);
        sample = elapsed * 1e9 / static_cast<double>(done);
    }
    // After sorting, index 2 is the middle of five, so up to two samples disturbed by other work
    // do not move the result.
    std::sort(samples.begin(), samples.end());
    return samples[2];
}

// Each call seeds its own random source, so a board and seed give the same work in every pass.
// `remember` switches the reuse of single-letter results within the deal, which is what the memo
// figures compare.
Triple EngineSmartDeal(const GameBoard& board, std::uint64_t seed, bool remember = true) {
    GameTessaroCore::SplitMixRandom random(seed);
    std::array<GameTessaroCore::ScoreRange, 3> bands =
        GameTessaroCore::PatternGenerate::ScoreBands(false);
    return GameTessaroCore::PatternGenerate::SmartGeneratePatternWithConfig(
        board, {0, 4}, {14, 18}, {0, 18}, {0, 9}, 10, bands, random, remember);
}

// A sink the optimiser cannot see through, so timed results are never thrown away.
volatile double gSink = 0;

}  // namespace

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid. The first five boards are 10×10 and the last three 8×8.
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

// Hashes evaluations, single placements, best triples and seeded deals for each board in a fixed
// order. One search object serves all boards, so its evaluation count can be added at the end.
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
            // Row and column share one number without colliding because columns stay below 16: row
            // 3, column 5 gives 53.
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
        // Two seeds, five scores and two settings make 20 deals per board. The score is set on a
        // copy, leaving the board itself unchanged.
        for (std::uint64_t seed = 1; seed <= 2; ++seed) {
            for (int score : kScores) {
                GameBoard scored = board;
                scored.score = score;
                for (bool easier : {false, true}) {
                    // A new generator for each deal keeps it dependent on its own seed and board
                    // alone, not on the deals before it.
                    GameTessaroCore::PatternGenerate generator(seed);
                    Triple deal = generator.GeneratePattern(scored, true, easier);
                    for (char letter : deal)
                        fnv.Add(static_cast<std::uint64_t>(letter));
                }
            }
        }
    }
    // Makes the signature notice a search that reaches the same answers with a different number of
    // evaluations.
    fnv.Add(static_cast<std::uint64_t>(search.nevals));
    // Keeps the low 53 bits, which a double holds exactly, so readers that turn JSON numbers into
    // doubles do not round it.
    return fnv.Value() & ((std::uint64_t{1} << 53) - 1);
}

EngineBenchmark::Figures EngineBenchmark::Measure() {
    Figures figures;
    std::vector<GameBoard> all = Boards(true);
    // The deal and best-move timings leave out the empty boards; evaluation and single moves use
    // all of them.
    std::vector<GameBoard> deals = Boards(false);
    std::vector<PlainReference::PlainBoard> plainDeals;
    std::vector<PlainReference::BitsetBoard> bitsetDeals;
    for (const GameBoard& board : deals) {
        // Row text is the form the board types share. It carries no score, so the score is set
        // separately on each copy; without it the versions would deal for different scores.
        PlainReference::PlainBoard plain =
            PlainReference::PlainBoard::FromRows(BoardText::Format(board));
        plain.SetScore(board.score);
        plainDeals.push_back(plain);
        PlainReference::BitsetBoard bitset =
            PlainReference::BitsetBoard::FromRows(BoardText::Format(board));
        bitset.SetScore(board.score);
        bitsetDeals.push_back(bitset);
    }
    GameTessaroCore::SearchMove search;
    std::string_view letters = GameTessaroCore::PatternGenerate::PATTERN_TESSARO;

    // In every timing the results are summed and stored in the volatile sink once per pass, which
    // keeps the calls alive at little cost.
    figures.evaluateNs = NsPerOp(
        [&] {
            double sum = 0;
            for (const GameBoard& board : all)
                sum += board.Evaluate();
            gSink = sum;
        },
        all.size(), 0.04);
    figures.singleMoveNs = NsPerOp(
        [&] {
            double sum = 0;
            for (const GameBoard& board : all) {
                for (char letter : letters)
                    sum += search.EvaluateSingleMove(board, letter).eval;
            }
            // The matching operation count is boards times letters, one search for each pair.
            gSink = sum;
        },
        all.size() * letters.size(), 0.04);
    figures.bestMoveNs = NsPerOp(
        [&] {
            double sum = 0;
            for (const GameBoard& board : deals) {
                for (const Triple& triple : kTriples)
                    sum += search.SearchBestMove(board, triple).eval;
            }
            gSink = sum;
        },
        deals.size() * kTriples.size(), 0.04);
    // Seeds are i + 1, the same for each board in all four deal timings. Dividing by 1000 turns
    // nanoseconds into microseconds.
    figures.smartDealUs = NsPerOp(
                              [&] {
                                  double sum = 0;
                                  for (std::size_t i = 0; i < deals.size(); ++i) {
                                      sum += EngineSmartDeal(deals[i], i + 1)[0];
                                  }
                                  gSink = sum;
                              },
                              deals.size(), 0.06) /
                          1000.0;
    figures.smartDealNoMemoUs = NsPerOp(
                                    [&] {
                                        double sum = 0;
                                        for (std::size_t i = 0; i < deals.size(); ++i) {
                                            sum += EngineSmartDeal(deals[i], i + 1, false)[0];
                                        }
                                        gSink = sum;
                                    },
                                    deals.size(), 0.06) /
                                1000.0;
    // Above 1 when remembering pays off: 60 us without it and 20 us with it give 3.
    figures.memoGain = figures.smartDealNoMemoUs / figures.smartDealUs;
    PlainReference::PlainGenerator::Config normal =
        PlainReference::PlainGenerator::Config::Normal();
    // The generator is built inside the loop, so nothing it remembers can pass from one deal to
    // the next, and its construction is part of the measured time.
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
                                   plainDeals.size(), 0.06) /
                               1000.0;
    figures.speedup = figures.plainSmartDealUs / figures.smartDealUs;
    figures.bitsetSmartDealUs = NsPerOp(
                                    [&] {
                                        double sum = 0;
                                        for (std::size_t i = 0; i < bitsetDeals.size(); ++i) {
                                            GameTessaroCore::SplitMixRandom random(i + 1);
                                            PlainReference::BitsetGenerator generator;
                                            sum += generator.SmartGeneratePatternWithConfig(
                                                bitsetDeals[i], normal, random)[0];
                                        }
                                        gSink = sum;
                                    },
                                    bitsetDeals.size(), 0.06) /
                                1000.0;
    figures.speedupVsBitset = figures.bitsetSmartDealUs / figures.smartDealUs;
    // Computed after the timings and with its own search object, so neither affects the other.
    figures.signature = Signature();
    return figures;
}

// The label and number widths of each row add up to 40 columns, so the signature needs a wider
// field than the figures. `snprintf` would cut the text at the buffer's size rather than overrun
// it, so added rows must still fit. The text ends without a newline.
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
                  "  smart deal, plain bitset    %10.1f us\n"
                  "  speedup_vs_bitset           %10.1f x\n"
                  "  smart deal, no memo         %10.1f us\n"
                  "  memo gain                   %10.1f x\n"
                  "  signature        %21llu",
                  DealBoards().size() + kEmptyBoards.size(), f.evaluateNs, f.singleMoveNs,
                  f.bestMoveNs, f.smartDealUs, f.plainSmartDealUs, f.speedup, f.bitsetSmartDealUs,
                  f.speedupVsBitset, f.smartDealNoMemoUs, f.memoGain,
                  static_cast<unsigned long long>(f.signature));
    return text;
}
