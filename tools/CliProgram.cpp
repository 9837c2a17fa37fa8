/*
 * Turns the words of a command line into one engine call and prints its result. A table ties each
 * command name to its options and to a function; Line registers that table with the parser, whose
 * callbacks fill the argument map. Run then looks up the chosen command, calls it and writes the
 * text it returns. The command functions print nothing themselves: they return a string, or throw
 * UsageError for bad input, which Run turns into an error line and status 2. Parsing has to come
 * first, because both the map and the chosen command stem from the latest parse.
 */
#include "tools/CliProgram.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <exception>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/CoachRanking.h"
#include "engine/GameBoard.h"
#include "engine/GameReview.h"
#include "engine/PatternGenerate.h"
#include "engine/PatternManager.h"
#include "engine/SearchMove.h"
#include "engine/SimplifyIndex.h"
#include "platform/cli/CommandLine.h"
#include "platform/cli/UsageError.h"
#include "tools/BoardText.h"
#include "tools/EngineBenchmark.h"
#include "tools/JsonWriter.h"
#include "tools/MovesFile.h"
#include "tools/PieceLetters.h"
#include "tools/SelfPlay.h"

namespace {

using GameTessaroCore::GameBoard;

// Every option of every command, each named once.
const CliOption& kBoard = CliProgram::kBoard;
// A reference, so the command table below stores the address of the class's own constant and not
// of a second copy.
const CliOption& kScore = CliProgram::kScore;
constexpr CliOption kPiece{"--piece", "L", "the piece's letter"};
constexpr CliOption kRow{"--row", "R", "the row of the top-left corner of the piece's box"};
constexpr CliOption kColumn{"--column", "C", "the column of that corner"};
constexpr CliOption kPieces{"--pieces", "L|LL|LLL", "one, two or three piece letters"};
// A null value word marks a flag: Line registers such an option without a value, and commands ask
// only whether it is present.
constexpr CliOption kCoach{"--coach", nullptr, "the coach's plan for one or three letters too"};
constexpr CliOption kMoves{"--moves", "FILE",
                           "the game: {\"size\": N, \"moves\": [{\"piece\": \"L\", \"row\": R, "
                           "\"column\": C, \"tray\": \"LLL\"}]} (\"tray\" optional), played from "
                           "an empty board, as plinkora records --export-moves writes it"};
constexpr CliOption kEasier{"--easier", nullptr, "deal with the easier score bands"};
constexpr CliOption kSeed{"--seed", "K",
                          "seed the dealer's draws, or simulate's games (0 or more; simulate's "
                          "default 1)"};
constexpr CliOption kSize{"--size", "8|10", "the board's size"};
constexpr CliOption kGames{"--games", "G", "the number of games (1 to 10000000)"};
constexpr CliOption kThreads{"--threads", "T",
                             "the threads that play (1 to 256; default all cores)"};
constexpr CliOption kJson{"--json", nullptr, "the figures as one JSON object"};

// The score is read before the board text, so when both are wrong the score is the one reported.
// The upper limit keeps the cast to int lossless, and a missing score counts as 0.
GameBoard BoardOption(const CliArguments& args) {
    int score = args.Has(kScore)
                    ? static_cast<int>(args.Integer(kScore, INT32_MIN, GameBoard::MaxScore))
                    : 0;
    return BoardText::Parse(args.Text(kBoard), score);
}

// The anchor is the top-left corner of the piece's box, which must lie inside N×N.
int AnchorOption(const CliArguments& args, const CliOption& option, int size, int extent,
                 char letter) {
    // The wide range lets any int through, so that a negative or too large anchor gets the message
    // below, which names the piece and the allowed range, and not the general one from Integer.
    std::int64_t value = args.Integer(option, INT32_MIN, INT32_MAX);
    // A box 3 cells long on a board of 8 gives last = 5: it covers 5, 6 and 7, while an anchor of
    // 6 would need cell 8.
    int last = size - extent;
    if (value < 0 || value > last) {
        throw platform::UsageError(std::string(option.name) + ": piece '" + std::string(1, letter) +
                                   "' at " + std::to_string(value) + " leaves the " +
                                   std::to_string(size) + "x" + std::to_string(size) +
                                   " board (0.." + std::to_string(last) + ")");
    }
    return static_cast<int>(value);
}

std::string Evaluate(const CliArguments& args) {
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

// A piece that does not fit is a normal result, not an error: ok is false, the row and column
// lists stay empty, and the command still ends with status 0. Only an unknown option value or a
// box outside the board throws.
std::string Place(const CliArguments& args) {
    GameBoard board = BoardOption(args);
    std::string letter = PieceLetters::Parse(kPiece.name, args.Text(kPiece));
    // Must precede the uses of letter[0], which need exactly one letter.
    if (letter.size() != 1) throw platform::UsageError("--piece: expected one letter");
    const GameTessaroCore::Pattern& pattern =
        GameTessaroCore::PatternManager::GetPattern(letter[0]);
    // The box's height, pattern.y, limits the row and its width, pattern.x, limits the column;
    // swapping them would go wrong for any piece that is not square.
    int row = AnchorOption(args, kRow, board.size, pattern.y, letter[0]);
    int column = AnchorOption(args, kColumn, board.size, pattern.x, letter[0]);
    bool ok = board.PlaySingleMove(pattern, row, column, false);
    std::vector<int> rows;
    std::vector<int> columns;
    if (ok) {
        // Lines are cleared before the JSON is built, so the board, score and points printed are
        // those after clearing.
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

// Plans the given letters and prints the steps in the order the plan plays them, which may differ
// from the order typed.
std::string Coach(const GameBoard& board, const std::string& letters) {
    GameTessaroCore::CoachRanking coach;
    GameTessaroCore::CoachRanking::Plan plan = coach.Best(board, letters);
    std::vector<std::array<int, 2>> positions;
    std::string order;
    // Only the first plan.placed steps are read, so the pieces and positions lists have that same
    // length, which can be less than the number of letters.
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

std::string Best(const CliArguments& args) {
    GameBoard board = BoardOption(args);
    std::string letters = PieceLetters::Parse(kPieces.name, args.Text(kPieces));
    if (letters.empty() || letters.size() > 3) {
        throw platform::UsageError("--pieces: expected 1 to 3 letters");
    }
    // Two letters go to the coach even without --coach, because the searches below take either one
    // letter or exactly three.
    if (args.Has(kCoach) || letters.size() == 2) return Coach(board, letters);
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
    // Reached only with three letters, so the three indexes are in range.
    GameTessaroCore::Move move = search.SearchBestMove(board, {letters[0], letters[1], letters[2]});
    std::vector<std::array<int, 2>> positions;
    std::string order;
    // The letters and positions are appended together, so entry i of one belongs to entry i of the
    // other. All three are printed, with no count of placed pieces as in Coach.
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

std::string Review(const CliArguments& args) {
    MovesFile file = MovesFile::Read(args.Text(kMoves));
    GameTessaroCore::GameReview::Result review =
        GameTessaroCore::GameReview::Review(file.size, file.moves);
    // A failedDrop of 0 or more is the index of the move that could not be replayed. It becomes a
    // usage error naming the file and the move, so no partial review is printed.
    if (review.failedDrop >= 0) {
        throw platform::UsageError(args.Text(kMoves) + ": move " +
                                   std::to_string(review.failedDrop) + ": " + review.failure);
    }
    // Each drop becomes its own writer, and Objects then nests them under "drops" in the order of
    // the game.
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

std::string Deal(const CliArguments& args) {
    GameBoard board = BoardOption(args);
    // With --seed the whole unsigned 64-bit range is accepted; without it the generator's default
    // constructor decides how it starts.
    GameTessaroCore::PatternGenerate generator =
        args.Has(kSeed) ? GameTessaroCore::PatternGenerate(args.Unsigned(kSeed))
                        : GameTessaroCore::PatternGenerate();
    std::array<char, 3> triple = generator.GeneratePattern(board, true, args.Has(kEasier));
    // The method is worked out here from the filled cells and SmartThreshold, not reported by the
    // generator, so this test has to stay in step with the generator's own choice.
    return JsonWriter()
        .Field("pieces", std::string(triple.begin(), triple.end()))
        .Field("method", board.BitCount() >= GameTessaroCore::PatternGenerate::SmartThreshold
                             ? "smart"
                             : "random")
        .Text();
}

// Plays the games and prints the summary. hardware_concurrency may return 0 when the core count is
// unknown; the clamp turns that into 1 and also caps a larger machine at 256, the same limits as
// --threads.
std::string Simulate(const CliArguments& args) {
    int size = static_cast<int>(args.Integer(kSize, 8, 10));
    // Integer checks only the range 8..10, which lets 9 through, so it is refused separately.
    if (size == 9) throw platform::UsageError("--size: 9 is not a board size; use 8 or 10");
    int games = static_cast<int>(args.Integer(kGames, 1, 10'000'000));
    std::uint64_t seed = args.Has(kSeed) ? args.Unsigned(kSeed) : 1;
    // The result does not depend on the thread count, so by default every core plays.
    int threads = args.Has(kThreads)
                      ? static_cast<int>(args.Integer(kThreads, 1, 256))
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

std::string Bench(const CliArguments& args) {
    EngineBenchmark::Figures f = EngineBenchmark::Measure();
    // The measurement has already run at this point; the flag chooses only between a JSON object
    // and a table.
    if (args.Has(kJson)) {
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

// One row of the command table: what the parser registers and what Run calls.
struct Command {
    // Serves both for registering the command and for finding it again after parsing, so names
    // must be unique: Chosen takes the first match.
    const char* name;
    const char* help;
    // The options with whether each is required, in the order the usage line shows them.
    std::vector<std::pair<const CliOption*, bool>> options;
    // Returns the complete output without its final newline, which Run adds.
    std::string (*run)(const CliArguments& args);
};

// A new command needs a row here and a function above. An option marked false may be missing, so
// its function must ask Has before reading it, since Text, Integer and Unsigned throw on an absent
// one. The stored addresses are those of objects that live as long as the program.
const Command kCommands[] = {
    {"evaluate",
     "the board's filled and free cell counts, compactness, alignments and evaluation",
     {{&kBoard, true}, {&kScore, false}},
     Evaluate},
    {"place",
     "places piece L with its box's top-left corner on (R, C) and clears full lines",
     {{&kBoard, true}, {&kPiece, true}, {&kRow, true}, {&kColumn, true}, {&kScore, false}},
     Place},
    {"best",
     "one letter: its best anchor; three letters: the best order and anchors of the triple; two "
     "letters, or --coach: the coach's plan (the hint), which tries every order and anchor, "
     "rates the board after the last drop with no floor and so never names a filled cell: "
     "{\"pieces\", \"positions\", \"placed\", \"eval\", \"board\"}, the placed pieces only",
     {{&kBoard, true}, {&kPieces, true}, {&kScore, false}, {&kCoach, false}},
     Best},
    {"review",
     "each drop of a game rated against the best spot for its piece, and the turning point "
     "(turning_point is -1 when no drop lost)",
     {{&kMoves, true}},
     Review},
    {"deal",
     "the next triple the dealer gives for this board (random below 60 filled cells)",
     {{&kBoard, true}, {&kScore, false}, {&kEasier, false}, {&kSeed, false}},
     Deal},
    {"simulate",
     "self-play of G games; the result is the same for any T, only the two per-second rates "
     "differ",
     {{&kSize, true}, {&kGames, true}, {&kSeed, false}, {&kThreads, false}},
     Simulate},
    {"bench",
     "the engine's speed on a fixed set of boards, against the plain per-cell and the plain "
     "bitset versions",
     {{&kJson, false}},
     Bench},
};

}  // namespace

// The command line with every command, filling args with what the chosen one is given.
struct CliProgram::Line {
    // The parser keeps callbacks that hold this Line's address, so a Line must stay where it was
    // built; CliProgram therefore keeps it behind a pointer.
    platform::CommandLine line{
        "plinkora-cli",
        "The Plinkora puzzle engine from the command line: analysis, self-play and speed. Every "
        "command prints one JSON object; doubles carry 17 significant digits.",
        "Boards are given as --board ROWS: 8 or 10 rows of as many cells joined by '/', row 0 "
        "first, '#' filled and '.' empty (e.g. \"#......./......../...\"); --score S sets the "
        "board's score (default 0, at most 2000000000).\n"
        "Piece letters: . i - I _ r t j l h v o H V R T J L O\n"
        "Exit status: 0 done, 1 an internal error, 2 bad input (one line on stderr naming it)."};
    // Written by the parser's callbacks during Parse and read by the chosen command afterwards.
    CliArguments args;

    Line() {
        platform::CommandLine::Command& program = line.Program();
        line.NeedsCommand(program);
        for (const Command& command : kCommands) {
            platform::CommandLine::Command& added =
                line.AddCommand(program, command.name, command.help);
            for (const auto& [option, required] : command.options) {
                // Refers to the option object itself, which outlives the loop, so the callbacks
                // can still use it after this constructor has returned.
                const CliOption& o = *option;
                if (o.value == nullptr) {
                    // A flag is stored with an empty value, since its mere presence in the map
                    // makes Has return true.
                    line.Flag(added, std::string(o.name), o.help, [this, &o] { args.Set(o, {}); });
                } else {
                    // Only options with a value pass on required; a flag's required entry in the
                    // table has no effect.
                    line.Value(
                        added, std::string(o.name), o.value, o.help,
                        [this, &o](const std::string& value) { args.Set(o, value); }, required);
                }
            }
        }
    }

    platform::CommandLine::Outcome Parse(const std::vector<std::string>& words) {
        // Clears the options of the previous parse. Otherwise a second call on the same program
        // would still see, for example, an earlier --seed.
        args = {};
        return line.Parse(words);
    }

    // Finds the table row for the first word of the parsed path. Call it only after a parse that
    // ended in Run, because front needs a path that is not empty.
    const Command& Chosen() const {
        for (const Command& command : kCommands) {
            if (line.Path().front() == command.name) return command;
        }
        // Every command the parser knows was registered from this same table, so the loop finds
        // it; this line gives the function a value on its last path.
        return kCommands[0];
    }
};

CliProgram::CliProgram() : line_(std::make_unique<Line>()) {}

// Defined here, where Line is a complete type, because unique_ptr needs that to delete it.
CliProgram::~CliProgram() = default;

// Built from literals alone, so it is ready before any code runs that reads it through the
// reference above.
const CliOption CliProgram::kBoard{"--board", "ROWS",
                                   "the board: 8 or 10 rows of as many cells joined by '/', row "
                                   "0 first, '#' filled and '.' empty"};
const CliOption CliProgram::kScore{"--score", "S",
                                   "the board's score (default 0, at most 2000000000)"};

// Parses without running a command and returns a copy of the options. When the outcome is help or
// version the result is empty. There is no catch here, so an exception from parsing goes on to the
// caller, unlike in Run.
CliArguments CliProgram::Arguments(const std::vector<std::string>& args) {
    if (line_->Parse(args) != platform::CommandLine::Outcome::Run) return {};
    return line_->args;
}

int CliProgram::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Line& line = *line_;
    try {
        // Help and version return at once, before Chosen, as they may come without a command.
        switch (line.Parse(args)) {
            case platform::CommandLine::Outcome::Help:
                out << line.line.HelpText();
                return 0;
            case platform::CommandLine::Outcome::Version:
                // The version macro must expand to a string literal, since it is joined to its
                // neighbours at compile time.
                out << "plinkora-cli " PLINKORA_VERSION "\n";
                return 0;
            case platform::CommandLine::Outcome::Run:
                break;
        }
        // The command finishes before anything is written, so one that throws leaves out
        // untouched.
        out << line.Chosen().run(line.args) << '\n';
        return 0;
    } catch (const platform::UsageError& error) {
        // UsageError has its own handler ahead of the general one, so bad input gives status 2 and
        // its plain message, not status 1 and "internal error".
        err << line.line.ErrorLine(error.what());
        return 2;
    } catch (const std::exception& error) {
        err << line.line.ErrorLine(std::string("internal error: ") + error.what());
        return 1;
    }
}
