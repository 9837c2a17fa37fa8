// plinkora-cli: the puzzle engine from the command line (analysis, self-play, speed).
#include <algorithm>
#include <array>
#include <cstdint>
#include <exception>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "engine/CoachRanking.h"
#include "engine/GameBoard.h"
#include "engine/GameReview.h"
#include "engine/PatternGenerate.h"
#include "engine/PatternManager.h"
#include "engine/SearchMove.h"
#include "engine/SimplifyIndex.h"
#include "tools/BoardText.h"
#include "tools/CliArguments.h"
#include "tools/CliUsageError.h"
#include "tools/EngineBenchmark.h"
#include "tools/JsonWriter.h"
#include "tools/MovesFile.h"
#include "tools/PieceLetters.h"
#include "tools/SelfPlay.h"

namespace {

using GameTessaroCore::GameBoard;

constexpr const char* kUsage = R"(usage: plinkora-cli COMMAND [OPTIONS]

Boards are given as --board ROWS: 8 or 10 rows of as many cells joined by '/', row 0 first,
'#' filled and '.' empty (e.g. "#......./......../..."). --score S sets the board's score
(default 0, at most 2000000000). Every command prints one JSON object; doubles carry 17 significant digits.

commands:
  evaluate --board ROWS [--score S]
      the board's filled and free cell counts, compactness, alignments and evaluation
  place --board ROWS --piece L --row R --column C [--score S]
      places piece L with its box's top-left corner on (R, C) and clears full lines
  best --board ROWS --pieces L|LL|LLL [--score S] [--coach]
      one letter: its best anchor; three letters: the best order and anchors of the triple;
      two letters, or --coach: the coach's plan (the hint), which tries every order and
      anchor, rates the board after the last drop with no floor and so never names a
      filled cell: {"pieces", "positions", "placed", "eval", "board"}, the placed pieces only
  review --moves FILE
      each drop of a game rated against the best spot for its piece, and the turning point;
      FILE is {"size": N, "moves": [{"piece": "L", "row": R, "column": C, "tray": "LLL"}]}
      ("tray" optional), played from an empty board; turning_point is -1 when no drop lost
  deal --board ROWS [--score S] [--easier] [--seed K]
      the next triple the dealer gives for this board (random below 60 filled cells)
  simulate --size 8|10 --games G [--seed K] [--threads T]
      self-play of G games (seed default 1, threads default all cores); the result
      is the same for any T, only the two per-second rates differ
  bench [--json]
      the engine's speed on a fixed set of boards, against the plain per-cell and the plain
      bitset versions

piece letters: . i - I _ r t j l h v o H V R T J L O
exit status: 0 done, 2 bad input (one line on stderr naming it)
)";

GameBoard BoardOption(const CliArguments& args) {
    int score = args.Has("score")
                    ? static_cast<int>(args.Integer("score", INT32_MIN, GameBoard::MaxScore))
                    : 0;
    return BoardText::Parse(args.Text("board"), score);
}

// The anchor is the top-left corner of the piece's box, which must lie inside N×N.
int AnchorOption(const CliArguments& args, std::string_view name, int size, int extent,
                 char letter) {
    std::int64_t value = args.Integer(name, INT32_MIN, INT32_MAX);
    int last = size - extent;
    if (value < 0 || value > last) {
        throw CliUsageError("--" + std::string(name) + ": piece '" + std::string(1, letter) +
                            "' at " + std::to_string(value) + " leaves the " +
                            std::to_string(size) + "x" + std::to_string(size) + " board (0.." +
                            std::to_string(last) + ")");
    }
    return static_cast<int>(value);
}

std::string Evaluate(const std::vector<std::string>& words) {
    CliArguments args(words, {{"board", true}, {"score", true}});
    GameBoard board = BoardOption(args);
    int bitcount = board.BitCount();
    return JsonWriter()
        .Field("size", board.size)
        .Field("bitcount", bitcount)
        .Field("free", board.size * board.size - bitcount)
        .Field("compact", board.Compact())
        .Field("alignments", board.Alignments())
        .Field("evaluate", board.Evaluate())
        .Text();
}

std::string Place(const std::vector<std::string>& words) {
    CliArguments args(
        words,
        {{"board", true}, {"score", true}, {"piece", true}, {"row", true}, {"column", true}});
    GameBoard board = BoardOption(args);
    std::string letter = PieceLetters::Parse("piece", args.Text("piece"));
    if (letter.size() != 1) throw CliUsageError("--piece: expected one letter");
    const GameTessaroCore::Pattern& pattern =
        GameTessaroCore::PatternManager::GetPattern(letter[0]);
    int row = AnchorOption(args, "row", board.size, pattern.y, letter[0]);
    int column = AnchorOption(args, "column", board.size, pattern.x, letter[0]);
    bool ok = board.PlaySingleMove(pattern, row, column, false);
    std::vector<int> rows;
    std::vector<int> columns;
    if (ok) {
        GameTessaroCore::SimplifyIndex cleared = board.Simplify();
        rows.assign(cleared.GetRows().begin(), cleared.GetRows().end());
        columns.assign(cleared.GetColumns().begin(), cleared.GetColumns().end());
    }
    return JsonWriter()
        .Field("ok", ok)
        .Field("board", BoardText::Format(board))
        .Field("score", board.score)
        .Field("points", board.points)
        .Field("rows", rows)
        .Field("columns", columns)
        .Text();
}

std::string Coach(const GameBoard& board, const std::string& letters) {
    GameTessaroCore::CoachRanking coach;
    GameTessaroCore::CoachRanking::Plan plan = coach.Best(board, letters);
    std::vector<std::array<int, 2>> positions;
    std::string order;
    for (int i = 0; i < plan.placed; ++i) {
        const GameTessaroCore::CoachRanking::Step& step = plan.steps[static_cast<std::size_t>(i)];
        order += step.piece;
        positions.push_back({step.row, step.column});
    }
    return JsonWriter()
        .Field("pieces", order)
        .Field("positions", positions)
        .Field("placed", plan.placed)
        .Field("eval", plan.eval)
        .Field("board", BoardText::Format(plan.board))
        .Text();
}

std::string Best(const std::vector<std::string>& words) {
    CliArguments args(words,
                      {{"board", true}, {"score", true}, {"pieces", true}, {"coach", false}});
    GameBoard board = BoardOption(args);
    std::string letters = PieceLetters::Parse("pieces", args.Text("pieces"));
    if (letters.empty() || letters.size() > 3) {
        throw CliUsageError("--pieces: expected 1 to 3 letters");
    }
    if (args.Has("coach") || letters.size() == 2) return Coach(board, letters);
    GameTessaroCore::SearchMove search;
    if (letters.size() == 1) {
        GameTessaroCore::SingleMove move = search.EvaluateSingleMove(board, letters[0]);
        return JsonWriter()
            .Field("piece", std::string(1, move.patternCharacter))
            .Field("row", move.row)
            .Field("column", move.column)
            .Field("eval", move.eval)
            .Text();
    }
    GameTessaroCore::Move move = search.SearchBestMove(board, {letters[0], letters[1], letters[2]});
    std::vector<std::array<int, 2>> positions;
    std::string order;
    for (int i = 0; i < 3; ++i) {
        order += move.pieceCharaters[i];
        positions.push_back({move.piecePositions[i].row, move.piecePositions[i].column});
    }
    return JsonWriter()
        .Field("pieces", order)
        .Field("positions", positions)
        .Field("eval", move.eval)
        .Field("board", BoardText::Format(move.gameBoard))
        .Text();
}

std::string Review(const std::vector<std::string>& words) {
    CliArguments args(words, {{"moves", true}});
    MovesFile file = MovesFile::Read(args.Text("moves"));
    GameTessaroCore::GameReview::Result review =
        GameTessaroCore::GameReview::Review(file.size, file.moves);
    if (review.failedDrop >= 0) {
        throw CliUsageError(args.Text("moves") + ": move " + std::to_string(review.failedDrop) +
                            ": " + review.failure);
    }
    std::vector<JsonWriter> drops;
    for (const GameTessaroCore::GameReview::RatedDrop& drop : review.drops) {
        drops.push_back(JsonWriter()
                            .Field("piece", std::string(1, drop.piece))
                            .Field("row", drop.row)
                            .Field("column", drop.column)
                            .Field("best_row", drop.bestRow)
                            .Field("best_column", drop.bestColumn)
                            .Field("loss", drop.loss));
    }
    return JsonWriter().Objects("drops", drops).Field("turning_point", review.turningPoint).Text();
}

std::string Deal(const std::vector<std::string>& words) {
    CliArguments args(words, {{"board", true}, {"score", true}, {"easier", false}, {"seed", true}});
    GameBoard board = BoardOption(args);
    GameTessaroCore::PatternGenerate generator =
        args.Has("seed") ? GameTessaroCore::PatternGenerate(args.Unsigned("seed"))
                         : GameTessaroCore::PatternGenerate();
    std::array<char, 3> triple = generator.GeneratePattern(board, true, args.Has("easier"));
    return JsonWriter()
        .Field("pieces", std::string(triple.begin(), triple.end()))
        .Field("method", board.BitCount() >= GameTessaroCore::PatternGenerate::SmartThreshold
                             ? "smart"
                             : "random")
        .Text();
}

std::string Simulate(const std::vector<std::string>& words) {
    CliArguments args(words, {{"size", true}, {"games", true}, {"seed", true}, {"threads", true}});
    int size = static_cast<int>(args.Integer("size", 8, 10));
    if (size == 9) throw CliUsageError("--size: 9 is not a board size; use 8 or 10");
    int games = static_cast<int>(args.Integer("games", 1, 10'000'000));
    std::uint64_t seed = args.Has("seed") ? args.Unsigned("seed") : 1;
    // The result does not depend on the thread count, so by default every core plays.
    int threads = args.Has("threads")
                      ? static_cast<int>(args.Integer("threads", 1, 256))
                      : static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 256u));
    SelfPlay::Summary s = SelfPlay(size, seed).Run(games, threads);
    return JsonWriter()
        .Field("games", s.games)
        .Field("mean_score", s.meanScore)
        .Field("median_score", s.medianScore)
        .Field("p90_score", s.p90Score)
        .Field("max_score", s.maxScore)
        .Field("mean_drops", s.meanDrops)
        .Field("lines", s.lines)
        .Field("games_per_second", s.gamesPerSecond)
        .Field("triples_per_second", s.triplesPerSecond)
        .Text();
}

std::string Bench(const std::vector<std::string>& words) {
    CliArguments args(words, {{"json", false}});
    EngineBenchmark::Figures f = EngineBenchmark::Measure();
    if (args.Has("json")) {
        return JsonWriter()
            .Field("evaluate_ns", f.evaluateNs)
            .Field("single_move_ns", f.singleMoveNs)
            .Field("best_move_ns", f.bestMoveNs)
            .Field("smart_deal_us", f.smartDealUs)
            .Field("plain_smart_deal_us", f.plainSmartDealUs)
            .Field("speedup", f.speedup)
            .Field("bitset_smart_deal_us", f.bitsetSmartDealUs)
            .Field("speedup_vs_bitset", f.speedupVsBitset)
            .Field("memo_gain", f.memoGain)
            .Field("signature", f.signature)
            .Text();
    }
    return EngineBenchmark::Table(f);
}

// Messages quote what the user typed; keep them on one line whatever it held.
std::string OneLine(std::string text) {
    for (char& ch : text) {
        if (static_cast<unsigned char>(ch) < 0x20) ch = '?';
    }
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> words(argv + 1, argv + argc);
    try {
        for (const std::string& word : words) {
            if (word == "--help" || word == "-h") {
                std::cout << kUsage;
                return 0;
            }
        }
        if (words.empty()) throw CliUsageError("missing command (try --help)");
        std::string command = words.front();
        words.erase(words.begin());
        std::string out;
        if (command == "evaluate") {
            out = Evaluate(words);
        } else if (command == "place") {
            out = Place(words);
        } else if (command == "best") {
            out = Best(words);
        } else if (command == "review") {
            out = Review(words);
        } else if (command == "deal") {
            out = Deal(words);
        } else if (command == "simulate") {
            out = Simulate(words);
        } else if (command == "bench") {
            out = Bench(words);
        } else {
            throw CliUsageError("unknown command '" + command + "' (try --help)");
        }
        std::cout << out << '\n';
        return 0;
    } catch (const CliUsageError& error) {
        std::cerr << "plinkora-cli: " << OneLine(error.what()) << '\n';
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "plinkora-cli: internal error: " << OneLine(error.what()) << '\n';
        return 1;
    }
}
