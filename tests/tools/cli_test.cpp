// plinkora-cli as a script or an engineer uses it: arguments in, one JSON object out.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

// POSIX leaves this declaration to the program. It is handed to posix_spawn, so the CLI runs with
// the test's own environment.
extern char** environ;

namespace {

// A status of -1 means the program never started; a run killed by a signal gives 128 plus its
// number, so SIGKILL (9) shows as 137.
struct CliResult {
    int status = -1;
    std::string out;
    std::string err;
};

// Reads in binary, so comparisons see the exact bytes. A file that cannot be opened reads as "".
std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Runs the CLI without a shell, so that board and letter arguments reach it verbatim.
CliResult RunCli(const std::vector<std::string>& args) {
    // The process id keeps test processes that run side by side apart, and the counter keeps the
    // calls within one process apart.
    static int counter = 0;
    std::string base =
        ::testing::TempDir() + "cli_" + std::to_string(getpid()) + "_" + std::to_string(counter++);
    std::string outPath = base + ".out";
    std::string errPath = base + ".err";
    // The program's path comes first, as it serves both as the file to start and as argv[0].
    std::vector<std::string> words = {PLINKORA_CLI};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // argv points into the strings of words, so words must not grow or change from here until the
    // program has been started.
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    // Output goes to files and not to pipes: the parent reads nothing until the child has ended,
    // and a child that filled a pipe would then wait for ever. Reading stdin from /dev/null gives
    // an immediate end of file.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    pid_t pid = 0;
    CliResult result;
    // posix_spawn returns an error number, not -1, so 0 is the one success. On failure the status
    // stays -1, which matches none of the expected exit codes.
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    // Read after waitpid, when the child has written all it will write.
    result.out = ReadFile(outPath);
    result.err = ReadFile(errPath);
    std::remove(outPath.c_str());
    std::remove(errPath.c_str());
    return result;
}

// The raw text of one value of a flat JSON object (arrays kept whole), or "" when absent.
std::string Value(const std::string& json, const std::string& key) {
    // The quotes and the colon are part of the search, so "eval" does not match "evaluate". The
    // first match wins, and the key must be followed directly by its colon, without a space.
    std::string marker = "\"" + key + "\":";
    std::size_t start = json.find(marker);
    if (start == std::string::npos) return "";
    start += marker.size();
    // The depth of brackets keeps the commas inside an array from ending the value:
    // "positions":[[4,4],[5,0]] comes back whole. Strings keep their quotes, and the scan expects
    // no escaped quotes in them.
    int depth = 0;
    bool quoted = false;
    std::size_t end = start;
    for (; end < json.size(); ++end) {
        char ch = json[end];
        if (quoted) {
            if (ch == '"') quoted = false;
        } else if (ch == '"') {
            quoted = true;
        } else if (ch == '[') {
            ++depth;
        } else if (ch == ']') {
            --depth;
        } else if ((ch == ',' || ch == '}') && depth == 0) {
            // Stops before the comma or brace that follows the value: {"row":7,"column":3} gives 7
            // for row and 3 for column.
            break;
        }
    }
    return json.substr(start, end - start);
}

// A missing key fails the test but does not stop it; the caller then goes on with 0, which is what
// strtod makes of an empty text.
double Number(const std::string& json, const std::string& key) {
    std::string text = Value(json, key);
    EXPECT_FALSE(text.empty()) << key << " missing in " << json;
    return std::strtod(text.c_str(), nullptr);
}

// Seventeen significant digits are enough to tell any two doubles apart, so equal texts mean equal
// values. A float is widened first and prints the digits of its own rounded value.
std::string Printed(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// A successful run: exit 0, nothing on stderr, one JSON object on one line.
std::string Json(std::initializer_list<std::string> args) {
    CliResult result = RunCli(args);
    // These are EXPECT and not ASSERT because ASSERT returns without a value, which a function
    // that returns a string cannot do.
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_FALSE(result.out.empty());
    // Ends here because front() and the substr below need text to work on.
    if (result.out.empty()) return "";
    EXPECT_EQ(result.out.front(), '{');
    EXPECT_EQ(result.out.substr(result.out.size() - 2), "}\n");
    // Drops the newline, so callers compare the bare object.
    return result.out.substr(0, result.out.size() - 1);
}

// Boards are written row by row from row 0, with "/" between rows, '#' for a filled cell and '.'
// for a free one.
const std::string kEmpty10 =
    "........../........../........../........../........../"
    "........../........../........../........../..........";
const std::string kEmpty8 =
    "......../......../......../......../......../......../......../........";
const std::string kFull10 =
    "##########/##########/##########/##########/##########/"
    "##########/##########/##########/##########/##########";

// Compares the whole object as text, so the order of the keys and the format of the numbers are
// pinned along with the values.
TEST(CliEvaluate, KnownBoards) {
    // Divided as float on purpose: 27.0f / 56.0f is rounded before it is widened for printing, and
    // a division in double would print other digits.
    float compact8 = 27.0f / 56.0f;
    float compactFull = 79.0f / 90.0f;
    struct Case {
        std::string board;
        std::string json;
    };
    // The expected figures obey evaluate = free + 2 * alignments + 5 * compact: the empty 10×10
    // board gives 100 + 0 + 5 = 105. An empty 8×8 board already has a bitcount of 36, the 100 - 64
    // cells outside it, and its free is 64 - 36 = 28.
    const Case cases[] = {
        {kEmpty10,
         R"({"size":10,"bitcount":0,"free":100,"compact":1,"alignments":0,"evaluate":105})"},
        {kEmpty8, R"({"size":8,"bitcount":36,"free":28,"compact":)" + Printed(compact8) +
                      R"(,"alignments":0,"evaluate":)" + Printed(28.0 + 5.0 * compact8) + "}"},
        {kFull10, R"({"size":10,"bitcount":100,"free":0,"compact":)" + Printed(compactFull) +
                      R"(,"alignments":)" + Printed(2000.0 / 1620.0) + R"(,"evaluate":)" +
                      Printed(2.0 * (2000.0 / 1620.0) + 5.0 * compactFull) + "}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.board);
        EXPECT_EQ(Json({"evaluate", "--board", c.board}), c.json);
    }
}

TEST(CliEvaluate, CornerCellMatchesHandWorkedValue) {
    // append with a string and a position copies from that position to the end, so this swaps the
    // first cell for '#' and leaves the rest of the board as it is.
    std::string board = std::string("#").append(kEmpty10, 1);
    std::string json = Json({"evaluate", "--board", board});
    EXPECT_EQ(Value(json, "bitcount"), "1");
    EXPECT_EQ(Value(json, "compact"), Printed(88.0f / 90.0f));
    // 99 free cells, plus 5 * 88/90 = 4.8888889 for compact, plus 0.0024691 from twice the
    // alignments, make 103.8913580. The tolerance suits the seven decimals written here.
    EXPECT_NEAR(Number(json, "evaluate"), 103.8913580, 1e-6);
}

// Rows of a 10×10 board from a sparse picture: every row not listed is empty.
std::string Board10(std::initializer_list<std::pair<int, std::string>> rows) {
    // Indexes must lie in 0..9 and each given row must be ten characters long; neither is checked
    // here, so a slip shows up as an error from the CLI.
    std::vector<std::string> grid(10, std::string(10, '.'));
    for (const auto& [index, row] : rows)
        grid[index] = row;
    std::string text;
    // The separator goes before each row but the first, so the text has nine slashes and none at
    // its end.
    for (int r = 0; r < 10; ++r)
        text += (r > 0 ? "/" : "") + grid[r];
    return text;
}

TEST(CliPlace, PlacesClearsAndScores) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string json;
    };
    // Row 3 and column 5 each lack just the cell they share, so a single cell at (3, 5) completes
    // both. Full lines have to be found before any is cleared, or clearing row 3 would leave
    // column 5 with a gap.
    std::string crossing = Board10({{0, ".....#...."},
                                    {1, ".....#...."},
                                    {2, ".....#...."},
                                    {3, "#####.####"},
                                    {4, ".....#...."},
                                    {5, ".....#...."},
                                    {6, ".....#...."},
                                    {7, ".....#...."},
                                    {8, ".....#...."},
                                    {9, ".....#...."}});
    // points counts the cells dropped, while score also takes the bonus for lines. One row on a
    // 10×10 board adds 10 (1 + 10 = 11), one on an 8×8 board adds 8 (2 + 8 = 10), and the two
    // crossing lines add 30 (100 + 1 + 30 = 131). The row and column given are those of the
    // piece's top left corner: L at (2, 3) fills column 3 down to row 4 and then runs right to
    // column 5.
    const Case cases[] = {
        {"no line",
         {"--board", kEmpty10, "--piece", "L", "--row", "2", "--column", "3"},
         R"({"ok":true,"board":")" +
             Board10({{2, "...#......"}, {3, "...#......"}, {4, "...###...."}}) +
             R"(","score":5,"points":5,"rows":[],"columns":[]})"},
        {"one row",
         {"--board", Board10({{0, "#########."}}), "--piece", ".", "--row", "0", "--column", "9"},
         R"({"ok":true,"board":")" + kEmpty10 +
             R"(","score":11,"points":1,"rows":[0],"columns":[]})"},
        {"crossing lines clear once, bonus on top of the given score",
         {"--board", crossing, "--score", "100", "--piece", ".", "--row", "3", "--column", "5"},
         R"({"ok":true,"board":")" + kEmpty10 +
             R"(","score":131,"points":1,"rows":[3],"columns":[5]})"},
        {"8x8 row beside the filled outside cells",
         {"--board", "......../......../......../......../......../......../......../######..",
          "--piece", "-", "--row", "7", "--column", "6"},
         R"({"ok":true,"board":")" + kEmpty8 +
             R"(","score":10,"points":2,"rows":[7],"columns":[]})"},
        {"refused on a filled cell",
         {"--board", Board10({{1, ".#........"}}), "--score", "40", "--piece", "o", "--row", "0",
          "--column", "0"},
         R"({"ok":false,"board":")" + Board10({{1, ".#........"}}) +
             R"(","score":40,"points":0,"rows":[],"columns":[]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = {"place"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        CliResult result = RunCli(args);
        // The refused drop exits 0 as well: a filled cell is a valid question with the answer
        // "ok":false. An anchor that puts the piece off the board is an input error instead and
        // exits 2, as CliErrors checks.
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, c.json + "\n");
    }
}

TEST(CliBest, SinglePieceOnEmptyBoards) {
    struct Case {
        std::string board;
        std::string piece;
        int row;
        int column;
        double eval;
    };
    // An eval of 0 here means that the figure is not checked for that case, not that 0 is
    // expected. The first value, 103.89136, is the corner board's evaluation from CliEvaluate,
    // rounded.
    const Case cases[] = {
        {kEmpty10, ".", 0, 0, 103.89136},
        {kEmpty10, "o", 0, 0, 100.79753},
        {kEmpty8, ".", 7, 7, 29.41582},
        {kEmpty8, "o", 6, 6, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.board + " " + c.piece);
        std::string json = Json({"best", "--board", c.board, "--pieces", c.piece});
        EXPECT_EQ(Value(json, "piece"), "\"" + c.piece + "\"");
        EXPECT_EQ(Value(json, "row"), std::to_string(c.row));
        EXPECT_EQ(Value(json, "column"), std::to_string(c.column));
        if (c.eval != 0) {
            EXPECT_NEAR(Number(json, "eval"), c.eval, 1e-5);
        }
    }
    // The chosen anchor's evaluation is that of the board after the drop, to the last bit.
    std::string corner = Json({"evaluate", "--board", std::string("#").append(kEmpty10, 1)});
    EXPECT_EQ(Value(Json({"best", "--board", kEmpty10, "--pieces", "."}), "eval"),
              Value(corner, "evaluate"));
}

// On a checkerboard no two free cells are neighbours, so the two cells of "-" fit nowhere. The
// answer is still a success, with zeros for the anchor and the eval, so a row and column of 0
// alone do not prove that a place was found.
TEST(CliBest, PieceThatFitsNowhereReportsNoAnchor) {
    std::string checkers =
        "#.#.#.#./.#.#.#.#/#.#.#.#./.#.#.#.#/#.#.#.#./.#.#.#.#/#.#.#.#./.#.#.#.#";
    EXPECT_EQ(Json({"best", "--board", checkers, "--pieces", "-"}),
              R"({"piece":"-","row":0,"column":0,"eval":0})");
}

// 60 filled cells and no full line: the dealer's smart method applies.
const std::string kDense10 =
    "###.#...#./#.###..##./#####...../..#######./####.####./"
    "..##.##.#./####...###/####.#####/.#.#.#.###/.#..#.....";
// It has 24 filled cells of its own, which with the 36 outside an 8×8 board makes 60 as well, and
// it has no full line either.
const std::string kDense8 =
    "....####/......#./##...##./#...##.#/.#.#####/##.#..../...#..../...#....";

// The letters come back in the order to play them, which may differ from the order given: "oIL"
// returns as "LoI". positions follows the returned order, so its first anchor belongs to L.
TEST(CliBest, TripleComesInTheWinningOrder) {
    struct Case {
        std::string board;
        std::string pieces;
        std::string json;
    };
    // The long eval figures are compared as text, so a change in the order of the engine's
    // floating-point sums can fail this test even when the moves stay the same.
    const Case cases[] = {
        {kDense10, "oIL",
         R"({"pieces":"LoI","positions":[[4,4],[5,0],[6,4]],"eval":58.983950683511331,)"
         R"("board":"###.....#./#.##...##./####....../..##.####./####.####./####.##.#./)"
         R"(##......../........../.#.#.#.###/.#........"})"},
        // H beside O fills row 5, which clears before the last cell lands.
        {kEmpty8, "O.H",
         R"({"pieces":"OH.","positions":[[5,5],[5,0],[7,4]],"eval":23.507653103799235,)"
         R"("board":"......../......../......../......../......../......../.....###/....####"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pieces);
        std::string json = Json({"best", "--board", c.board, "--pieces", c.pieces});
        EXPECT_EQ(json, c.json);

        // Replaying the letters at their anchors with place gives the same board.
        std::string positions = Value(json, "positions");
        // Value keeps the quotes, so the three letters start at index 1.
        std::string order = Value(json, "pieces").substr(1, 3);
        std::string board = c.board;
        int anchors[3][2];
        // sscanf returns how many numbers it read. ASSERT stops the test on fewer than six, as the
        // loop below would otherwise use anchors that were never set.
        ASSERT_EQ(std::sscanf(positions.c_str(), "[[%d,%d],[%d,%d],[%d,%d]]", &anchors[0][0],
                              &anchors[0][1], &anchors[1][0], &anchors[1][1], &anchors[2][0],
                              &anchors[2][1]),
                  6);
        // Each drop is played on the board the one before it left, with its lines already cleared.
        // The order matters, since a later piece may land on cells that an earlier clear has
        // freed.
        for (int i = 0; i < 3; ++i) {
            std::string placed =
                Json({"place", "--board", board, "--piece", order.substr(i, 1), "--row",
                      std::to_string(anchors[i][0]), "--column", std::to_string(anchors[i][1])});
            ASSERT_EQ(Value(placed, "ok"), "true");
            board = Value(placed, "board");
            // Takes off the quotes, as --board wants the bare rows.
            board = board.substr(1, board.size() - 2);
        }
        EXPECT_EQ("\"" + board + "\"", Value(json, "board"));
    }
}

// Seed 7 on the same dense board is dealt three ways: "r.H" plain, "_Lh" at score 1600 and ".LT"
// with --easier added. That shows both options reach the dealer. The letters hang on the sequence
// of random draws, so a draw added or dropped in the dealer is likely to change them.
TEST(CliDeal, SeededDealsArePinned) {
    struct Case {
        std::vector<std::string> args;
        std::string json;
    };
    const Case cases[] = {
        {{"--board", kEmpty10, "--seed", "7"}, R"({"pieces":"oJh","method":"random"})"},
        {{"--board", kEmpty10, "--seed", "8"}, R"({"pieces":"I-V","method":"random"})"},
        {{"--board", kDense10, "--seed", "7"}, R"({"pieces":"r.H","method":"smart"})"},
        {{"--board", kDense10, "--seed", "7", "--score", "1600"},
         R"({"pieces":"_Lh","method":"smart"})"},
        {{"--board", kDense10, "--seed", "7", "--score", "1600", "--easier"},
         R"({"pieces":".LT","method":"smart"})"},
        {{"--board", kDense8, "--seed", "7"}, R"({"pieces":"v-I","method":"smart"})"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"deal"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        CliResult result = RunCli(args);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, c.json + "\n");
    }
}

// Without a seed the letters cannot be pinned, so this checks what holds for any deal: three known
// letters, and the method that suits the board.
TEST(CliDeal, UnseededDealGivesPlayableLetters) {
    for (const std::string& board : {kEmpty8, kDense10}) {
        std::string json = Json({"deal", "--board", board});
        std::string pieces = Value(json, "pieces");
        // Three letters and their two quotes. ASSERT, because the loop below takes the letters by
        // position.
        ASSERT_EQ(pieces.size(), 5u) << json;
        for (char letter : pieces.substr(1, 3)) {
            // The 19 letters that stand for pieces.
            EXPECT_NE(std::string(".i-I_rtjlhvoHVRTJLO").find(letter), std::string::npos);
        }
        // The dense board with its 60 filled cells gets the smart method; the empty 8×8 board,
        // with a bitcount of 36, gets the random one.
        EXPECT_EQ(Value(json, "method"), board == kDense10 ? "\"smart\"" : "\"random\"");
    }
}

TEST(CliBench, ReportsFiguresAndThePinnedSignature) {
    std::string json = Json({"bench", "--json"});
    // Times differ from machine to machine and from run to run, so they are merely required to be
    // above 0.
    for (const char* key : {"evaluate_ns", "single_move_ns", "best_move_ns", "smart_deal_us",
                            "plain_smart_deal_us", "bitset_smart_deal_us"}) {
        EXPECT_GT(Number(json, key), 0) << key;
    }
    // The ratio is worked out again from the printed times: 200 µs plain against 50 µs smart would
    // have to print a speedup of 4. This holds only while the times are printed with enough
    // digits.
    EXPECT_NEAR(Number(json, "speedup"),
                Number(json, "plain_smart_deal_us") / Number(json, "smart_deal_us"), 1e-6);
    EXPECT_NEAR(Number(json, "speedup_vs_bitset"),
                Number(json, "bitset_smart_deal_us") / Number(json, "smart_deal_us"), 1e-6);
    // Remembering single-letter results within a deal can only save work.
    EXPECT_GT(Number(json, "memo_gain"), 1.0);
    // Changes exactly when the engine's results on the fixed boards change.
    EXPECT_EQ(Value(json, "signature"), "2317084321829262");

    // Without --json the same command prints a table, which must carry the same signature.
    CliResult table = RunCli({"bench"});
    EXPECT_EQ(table.status, 0);
    EXPECT_NE(table.out.find("signature"), std::string::npos);
    EXPECT_NE(table.out.find("2317084321829262"), std::string::npos);
    EXPECT_NE(table.out.find("speedup_vs_bitset"), std::string::npos);
}

// Each game's result must depend on the seed and the game alone. Random state shared between
// threads, or totals that depend on which game ends first, would make one and four threads differ.
TEST(CliSimulate, SameResultForAnyThreadCount) {
    // Cuts the object where the rates begin, since they measure elapsed time and differ between
    // runs. Figures meant to be compared must therefore be printed before games_per_second.
    auto withoutRates = [](const std::string& json) {
        return json.substr(0, json.find(",\"games_per_second\""));
    };
    struct Case {
        std::string size;
        std::string games;
        std::string seed;
    };
    const Case cases[] = {{"8", "6", "3"}, {"10", "4", "2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        std::string one = Json(
            {"simulate", "--size", c.size, "--games", c.games, "--seed", c.seed, "--threads", "1"});
        std::string four = Json(
            {"simulate", "--size", c.size, "--games", c.games, "--seed", c.seed, "--threads", "4"});
        EXPECT_EQ(withoutRates(one), withoutRates(four));
        EXPECT_EQ(Value(one, "games"), c.games);
        EXPECT_GT(Number(one, "games_per_second"), 0);
        EXPECT_GT(Number(one, "triples_per_second"), 0);
        // Every game places whole triples.
        long drops = std::lround(Number(one, "mean_drops") * std::stod(c.games));
        // The mean times the number of games gives back the total, rounded because the mean may be
        // a fraction. In the pinned run below, 251 * 6 = 1506 drops, which is 502 triples.
        EXPECT_EQ(drops % 3, 0);
        // The median, the 90th percentile and the maximum come from one set of scores, so they can
        // be equal but never out of order.
        EXPECT_LE(Number(one, "median_score"), Number(one, "p90_score"));
        EXPECT_LE(Number(one, "p90_score"), Number(one, "max_score"));
    }
}

// Runs without --threads, which is sound because the test above shows that the thread count does
// not matter. The median of 1675.5 lies halfway between the two middle scores of the six games,
// and with so few games the 90th percentile is the maximum itself.
TEST(CliSimulate, SeededSelfPlayIsPinned) {
    std::string json = Json({"simulate", "--size", "8", "--games", "6", "--seed", "3"});
    EXPECT_EQ(json.substr(0, json.find(",\"games_per_second\"")),
              R"({"games":6,"mean_score":1777,"median_score":1675.5,"p90_score":2315,)"
              R"("max_score":2315,"mean_drops":251,"lines":638)");
}

// The board after replaying a plan's letters at its anchors with place.
std::string Replayed(std::string board, const std::string& json) {
    std::string order = Value(json, "pieces");
    // Even an empty plan has its two quotes. Anything shorter means that the key was missing, and
    // "" is returned, which matches no board.
    EXPECT_GE(order.size(), 2u) << json;
    if (order.size() < 2) return "";
    order = order.substr(1, order.size() - 2);
    std::string positions = Value(json, "positions");
    // Points into positions, which must stay unchanged while the loop walks along it.
    const char* at = positions.c_str();
    for (char letter : order) {
        int row = 0;
        int column = 0;
        int used = 0;
        // Starting one past the current bracket skips the outer one on the first turn and the pair
        // just read on later turns: in [[3,9],[4,4]] it stops at [3,9] and then at [4,4].
        at = std::strchr(at + 1, '[');
        EXPECT_NE(at, nullptr);
        // %n does not add to the count that sscanf returns, so a complete pair gives 2. The null
        // test comes first, as a plan with fewer anchors than letters leaves nothing to read.
        if (at == nullptr || std::sscanf(at, "[%d,%d]%n", &row, &column, &used) != 2) return "";
        std::string placed =
            Json({"place", "--board", board, "--piece", std::string(1, letter), "--row",
                  std::to_string(row), "--column", std::to_string(column)});
        EXPECT_EQ(Value(placed, "ok"), "true") << letter << " at " << row << "," << column;
        board = Value(placed, "board");
        board = board.substr(1, board.size() - 2);
    }
    // With no letters the loop does not run and the board comes back as it was given, which is
    // what a plan of no steps should match.
    return board;
}

// Every row and column keeps an empty cell, so every drop rates below 0.
const std::string kCrowded8 =
    "##.#####/#.######/######.#/.#######/#####.##/###.####/#######./####.###";

// Gives the same kinds of board to the coach and to the search that best uses otherwise, to pin
// where they differ. On the dense board the coach reaches 59.28 with "ILo", against 58.98 for
// "LoI" in the test above.
TEST(CliBest, CoachTriesEveryOrderAndAnchorWithoutAFloor) {
    struct Case {
        std::string board;
        std::string pieces;
        bool coach;
        std::string json;
    };
    const Case cases[] = {
        // Exhaustive beats the specified per-piece search on the same triple (58.98...).
        {kDense10, "oIL", true,
         R"({"pieces":"ILo","positions":[[3,9],[4,4],[3,0]],"placed":3,"eval":59.280246945038257,)"
         R"("board":"###.#...#./#.###..##./#####...../........../##......../..#####.##/)"
         R"(........../####.#####/.#.#.#.###/.#..#....."})"},
        // Two letters always go to the coach.
        {kDense10, "oI", false,
         R"({"pieces":"Io","positions":[[6,4],[6,5]],"placed":2,"eval":54.646913595148078,)"
         R"("board":"###.#...#./#.###..##./#####...../..#######./####.####./..##.##.#./)"
         R"(........../.....##.../.#.###.###/.#..#....."})"},
        // Where the specified search declines and names the filled (0, 0), the coach names a
        // free cell, whose drop clears row 0 and column 2.
        {kCrowded8, ".", true,
         R"({"pieces":".","positions":[[0,2]],"placed":1,"eval":-12.80357143256281,)"
         R"("board":"......../#..#####/##.###.#/.#.#####/##.##.##/##..####/##.####./##.#.###"})"},
        // Nothing fits: no step, the board as it was.
        {kCrowded8, "oO", true,
         R"({"pieces":"","positions":[],"placed":0,"eval":-24.839285746216774,)"
         R"("board":"##.#####/#.######/######.#/.#######/#####.##/###.####/#######./####.###"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pieces);
        // The cases without --coach leave the option out altogether, as it is a flag and takes no
        // value.
        std::string json = c.coach
                               ? Json({"best", "--board", c.board, "--pieces", c.pieces, "--coach"})
                               : Json({"best", "--board", c.board, "--pieces", c.pieces});
        EXPECT_EQ(json, c.json);
        std::string board = Value(json, "board");
        // The plan has to lead to the board it reports when played through place, one drop at a
        // time. This also covers the case with no steps, where both boards are the one given.
        EXPECT_EQ(Replayed(c.board, json), board.substr(1, board.size() - 2));
    }
    // The same board and letter as above, without --coach: a single letter goes to the specified
    // search, which answers with zeros where the coach names (0, 2) at -12.80.
    EXPECT_EQ(Json({"best", "--board", kCrowded8, "--pieces", "."}),
              R"({"piece":".","row":0,"column":0,"eval":0})");
}

// The caller removes the file. The stream is a temporary that closes at the end of its statement,
// so the text is on disk before the CLI is started.
std::string WriteMoves(const std::string& name, const std::string& text) {
    std::string path = ::testing::TempDir() + "moves_" + std::to_string(getpid()) + "_" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

TEST(CliReview, RatesEachDropAndNamesTheTurningPoint) {
    // The moves share one board, and lines clear between them. The first, third, fourth and fifth
    // drops together fill row 7, which clears. The last drop, "o" at (6, 6), fits only because of
    // that, as it covers (7, 7), the cell the first drop had filled. A move may also give the tray
    // it was chosen from.
    std::string path = WriteMoves("game.json", R"({"size": 8, "moves": [
        {"piece": ".", "row": 7, "column": 7}, {"piece": "o", "row": 0, "column": 0},
        {"piece": "_", "row": 7, "column": 0, "tray": "_"}, {"piece": "-", "row": 7, "column": 3},
        {"piece": "-", "row": 7, "column": 5}, {"piece": ".", "row": 0, "column": 2, "tray": ".o"},
        {"piece": "o", "row": 6, "column": 6, "tray": "o"}]})");
    // Where the best anchor is the one played, the loss is 0. The turning point counts from 0 and
    // names the drop with the largest loss: drop 1, at 0.1888, ahead of drop 5 at 0.0893 and drop
    // 2 at 0.0689.
    EXPECT_EQ(
        Json({"review", "--moves", path}),
        R"({"drops":[{"piece":".","row":7,"column":7,"best_row":7,"best_column":7,"loss":0},)"
        R"({"piece":"o","row":0,"column":0,"best_row":0,"best_column":6,"loss":0.18877542505459033},)"
        R"({"piece":"_","row":7,"column":0,"best_row":7,"best_column":4,"loss":0.068877657457274921},)"
        R"({"piece":"-","row":7,"column":3,"best_row":7,"best_column":3,"loss":0},)"
        R"({"piece":"-","row":7,"column":5,"best_row":7,"best_column":5,"loss":0},)"
        R"({"piece":".","row":0,"column":2,"best_row":5,"best_column":7,"loss":0.089285820722579956},)"
        R"({"piece":"o","row":6,"column":6,"best_row":6,"best_column":6,"loss":0}],"turning_point":1})");
    std::remove(path.c_str());
}

TEST(CliReview, BadMovesFilesExitTwoWithOneLine) {
    struct Case {
        std::string text;
        std::string names;
    };
    // The cases go from the file as a whole to its fields and then to single moves, which messages
    // number from 0. The last three need more than the form of the fields: "o" at column 7 would
    // reach past an 8×8 board, "." at (1, 1) lands on a cell that move 0 filled, and a tray must
    // hold the letter played.
    const Case cases[] = {
        {"", "not a JSON object"},
        {"[1, 2]", "not a JSON object"},
        {R"({"size": 9, "moves": []})", "\"size\" must be 8 or 10"},
        {R"({"size": 8})", "\"moves\" must be an array"},
        {R"({"size": 8, "moves": [3]})", "move 0: not an object"},
        {R"({"size": 8, "moves": [{"piece": "Q", "row": 0, "column": 0}]})", "'Q'"},
        {R"({"size": 8, "moves": [{"piece": "oo", "row": 0, "column": 0}]})", "one letter"},
        {R"({"size": 8, "moves": [{"piece": "o", "row": 0.5, "column": 0}]})", "\"row\""},
        {R"({"size": 8, "moves": [{"piece": "o", "row": 0, "column": -1}]})", "\"column\""},
        {R"({"size": 8, "moves": [{"piece": "o", "row": 0, "column": 0, "tray": ""}]})",
         "\"tray\""},
        {R"({"size": 8, "moves": [{"piece": "o", "row": 0, "column": 7}]})",
         "move 0: piece 'o' does not fit at (0, 7)"},
        {R"({"size": 8, "moves": [{"piece": "o", "row": 0, "column": 0},
                                  {"piece": ".", "row": 1, "column": 1}]})",
         "move 1: piece '.' does not fit at (1, 1)"},
        {R"({"size": 8, "moves": [{"piece": "o", "row": 0, "column": 0, "tray": "L."}]})",
         "does not hold piece 'o'"},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The index gives each case a file of its own.
        std::string path = WriteMoves(std::to_string(index++), c.text);
        CliResult result = RunCli({"review", "--moves", path});
        // Removed before the checks, so a failing case leaves no file behind.
        std::remove(path.c_str());
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.out, "");
        // The first newline must also be the last character, which makes the message exactly one
        // line. For an empty text both sides come out as npos and are equal, so it is the prefix
        // check on the next line that fails then.
        EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
        // rfind with position 0 can match nowhere but at the start, so this asks whether the text
        // begins with the prefix.
        EXPECT_EQ(result.err.rfind("plinkora-cli: ", 0), 0u) << result.err;
        EXPECT_NE(result.err.find(c.names), std::string::npos) << result.err;
    }
    // A file that cannot be read exits with the same status as one with bad content, but its
    // message says so.
    CliResult missing = RunCli({"review", "--moves", "/nonexistent/moves.json"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("cannot read"), std::string::npos);
}

TEST(CliErrors, BadInputExitsTwoWithOneLine) {
    std::string ragged = kEmpty10;
    // Leaves row 0 with nine cells while the other rows keep ten.
    ragged.erase(5, 1);
    std::string badCell = kEmpty10;
    // The fourth character is row 0, column 3, which is what the message must name.
    badCell[3] = 'x';
    // Nine rows of nine cells: the shape is square, but boards have 8 or 10 rows, so the count of
    // rows is what the message reports.
    std::string nine =
        "........./........./........./........./........./"
        "........./........./........./.........";
    // 8 * 11 - 1 = 87 characters are eight rows of ten cells with the seven slashes between them.
    // Eight rows are a valid count, so the complaint must be about the width of row 0.
    std::string eightOfTen = kEmpty10.substr(0, 8 * 11 - 1);
    struct Case {
        std::vector<std::string> args;
        std::string names;  // what the message must mention
    };
    // The limits for an anchor depend on the piece as well as the board. "o" is two cells high, so
    // on ten rows it may start no lower than row 8, and row 9 is refused. "H" is five cells wide,
    // so on eight columns it may start no further right than column 3, and column 4 is refused.
    // The piece "o\n." must not carry its newline into the message, which has to stay on one line.
    const Case cases[] = {
        {{}, "command"},
        {{"frobnicate"}, "frobnicate"},
        {{"evaluate"}, "--board"},
        {{"evaluate", "--board"}, "--board"},
        {{"evaluate", "--board", kEmpty10, "--frob", "1"}, "--frob"},
        {{"evaluate", "--board", kEmpty10, "--board", kEmpty10}, "twice"},
        {{"evaluate", "--board", kEmpty10, "stray"}, "stray"},
        {{"evaluate", "--board", ""}, "--board"},
        {{"evaluate", "--board", "#/#"}, "rows"},
        {{"evaluate", "--board", ragged}, "row 0"},
        {{"evaluate", "--board", badCell}, "column 3"},
        {{"evaluate", "--board", nine}, "9 rows"},
        {{"evaluate", "--board", eightOfTen}, "row 0"},
        {{"evaluate", "--board", kEmpty10, "--score", "abc"}, "--score"},
        {{"evaluate", "--board", kEmpty10, "--score", "12x"}, "--score"},
        {{"evaluate", "--board", kEmpty10, "--score", "99999999999"}, "--score"},
        // Scores the engine could not add a drop to.
        {{"place", "--board", kEmpty10, "--score", "2147483647", "--piece", "o", "--row", "0",
          "--column", "0"},
         "--score: 2147483647 is outside -2147483648..2000000000"},
        {{"best", "--board", kEmpty10, "--score", "2000000001", "--pieces", "ooo"}, "--score"},
        {{"place", "--board", kEmpty10, "--piece", "Z", "--row", "0", "--column", "0"}, "'Z'"},
        {{"place", "--board", kEmpty10, "--piece", "X", "--row", "0", "--column", "0"}, "'X'"},
        {{"place", "--board", kEmpty10, "--piece", "", "--row", "0", "--column", "0"}, "--piece"},
        {{"place", "--board", kEmpty10, "--piece", "oo", "--row", "0", "--column", "0"}, "--piece"},
        {{"place", "--board", kEmpty10, "--piece", "o", "--column", "0"}, "--row"},
        {{"place", "--board", kEmpty10, "--piece", "o", "--row", "-1", "--column", "0"}, "--row"},
        {{"place", "--board", kEmpty10, "--piece", "o", "--row", "9", "--column", "0"}, "--row"},
        {{"place", "--board", kEmpty8, "--piece", "H", "--row", "0", "--column", "4"}, "--column"},
        {{"place", "--board", kEmpty10, "--piece", "o", "--row", "1.5", "--column", "0"}, "--row"},
        {{"best", "--board", kEmpty10}, "--pieces"},
        {{"best", "--board", kEmpty10, "--pieces", ""}, "--pieces"},
        {{"best", "--board", kEmpty10, "--pieces", "oooo"}, "--pieces"},
        {{"best", "--board", kEmpty10, "--pieces", "oX."}, "'X'"},
        {{"best", "--board", kEmpty10, "--pieces", "o\n."}, "--pieces"},
        {{"deal", "--board", kEmpty10, "--seed", "-1"}, "--seed"},
        {{"deal", "--board", kEmpty10, "--seed", "abc"}, "--seed"},
        {{"deal", "--board", kEmpty10, "--easier", "yes"}, "yes"},
        {{"simulate", "--size", "9", "--games", "1"}, "--size"},
        {{"simulate", "--size", "12", "--games", "1"}, "--size"},
        {{"simulate", "--size", "10"}, "--games"},
        {{"simulate", "--size", "10", "--games", "0"}, "--games"},
        {{"simulate", "--size", "10", "--games", "x"}, "--games"},
        {{"simulate", "--size", "10", "--games", "1", "--threads", "0"}, "--threads"},
        {{"bench", "--fast"}, "--fast"},
    };
    for (const Case& c : cases) {
        // The brackets make empty arguments visible in a failure: an empty piece shows as
        // [--piece] [].
        std::string shown;
        for (const std::string& arg : c.args)
            shown += "[" + arg + "] ";
        SCOPED_TRACE(shown);
        CliResult result = RunCli(c.args);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.out, "");
        // ASSERT, because size() - 1 on an empty text would wrap round and the next check would
        // pass by accident.
        ASSERT_FALSE(result.err.empty());
        EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
        EXPECT_EQ(result.err.rfind("plinkora-cli: ", 0), 0u) << result.err;
        EXPECT_NE(result.err.find(c.names), std::string::npos) << result.err;
    }
}

// Each command's help is its own and, like the program's, fits 80 columns.
TEST(CliHelp, EveryCommandHasItsOwnHelpWithinEightyColumns) {
    // The empty name stands for the program itself. Each usage text ends in a newline, so the line
    // must stop there and cannot carry further options unnoticed.
    const std::vector<std::pair<std::string, std::string>> commands = {
        {"", "Usage: plinkora-cli [--version] COMMAND\n"},
        {"evaluate", "Usage: plinkora-cli evaluate --board ROWS [--score S]\n"},
        {"place",
         "Usage: plinkora-cli place --board ROWS --piece L --row R --column C [--score S]\n"},
        {"best", "Usage: plinkora-cli best --board ROWS --pieces L|LL|LLL [--score S] [--coach]\n"},
        {"review", "Usage: plinkora-cli review --moves FILE\n"},
        {"deal", "Usage: plinkora-cli deal --board ROWS [--score S] [--easier] [--seed K]\n"},
        {"simulate",
         "Usage: plinkora-cli simulate --size 8|10 --games G [--seed K] [--threads T]\n"},
        {"bench", "Usage: plinkora-cli bench [--json]\n"},
    };
    for (const auto& [command, usage] : commands) {
        SCOPED_TRACE(command);
        // With no command, --help is passed alone, since an empty first argument would be taken
        // for a word on the command line.
        CliResult result = RunCli(command.empty() ? std::vector<std::string>{"--help"}
                                                  : std::vector<std::string>{command, "--help"});
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.err, "");
        EXPECT_NE(result.out.find(usage), std::string::npos) << result.out;
        std::size_t start = 0;
        // Walks from newline to newline. end - start leaves the newline out, so a line of exactly
        // 80 characters passes; text after the last newline would not be measured.
        for (std::size_t end; (end = result.out.find('\n', start)) != std::string::npos;
             start = end + 1) {
            EXPECT_LE(end - start, 80u) << result.out.substr(start, end - start);
        }
    }
}

// Either spelling of an option, "--" ending them, the version, and errors that name the
// program whatever path started it.
TEST(CliConventions, SpellingsEndOfOptionsVersionAndTheProgramsName) {
    const std::string evaluated = Json({"evaluate", "--board", kEmpty10});
    // One argument with "=" must give the very same output as two separate ones.
    EXPECT_EQ(Json({"evaluate", "--board=" + kEmpty10}), evaluated);
    // A closing "--" with nothing after it changes nothing.
    EXPECT_EQ(Json({"evaluate", "--board", kEmpty10, "--"}), evaluated);
    // After "--" even a known option is a plain argument, so --board is reported as unexpected and
    // not as missing.
    CliResult afterEnd = RunCli({"evaluate", "--", "--board", kEmpty10});
    EXPECT_EQ(afterEnd.status, 2);
    EXPECT_EQ(afterEnd.err.rfind("plinkora-cli: unexpected argument '--board'", 0), 0u)
        << afterEnd.err;

    CliResult version = RunCli({"--version"});
    EXPECT_EQ(version.status, 0);
    // The version itself is left open, so a new release does not break the test; just the name in
    // front and the single line are fixed.
    EXPECT_EQ(version.out.rfind("plinkora-cli ", 0), 0u) << version.out;
    EXPECT_EQ(std::count(version.out.begin(), version.out.end(), '\n'), 1) << version.out;

    // A link gives the program another path and name to be started by, which a message built from
    // argv[0] would show. The process id keeps the name free for symlink, which fails if the name
    // exists.
    const std::string renamed = ::testing::TempDir() + "renamed_" + std::to_string(getpid());
    ASSERT_EQ(symlink(PLINKORA_CLI, renamed.c_str()), 0);
    pid_t pid = 0;
    const std::string errPath = renamed + ".err";
    // Spawned here by hand because RunCli starts PLINKORA_CLI under its own path. Just stderr is
    // redirected, as that is the one stream checked.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    std::vector<std::string> words = {renamed, "evaluate"};
    // The pointers lead into words, which therefore has to outlive the spawn.
    std::vector<char*> argv = {words[0].data(), words[1].data(), nullptr};
    ASSERT_EQ(posix_spawn(&pid, renamed.c_str(), &actions, nullptr, argv.data(), environ), 0);
    int status = 0;
    waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(WEXITSTATUS(status), 2);
    // Compares the whole text, so the link's name cannot appear in it anywhere.
    EXPECT_EQ(ReadFile(errPath), "plinkora-cli: missing option --board\n");
    // Removing a symbolic link takes away the link and leaves the program it points to.
    std::remove(renamed.c_str());
    std::remove(errPath.c_str());
}

TEST(CliHelp, PrintsUsage) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, std::vector<std::string>{"-h"}}) {
        CliResult result = RunCli(args);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.err, "");
        // The leading newline requires the usage to start a line of its own with other text above
        // it.
        EXPECT_NE(result.out.find("\nUsage: plinkora-cli [--version] COMMAND\n"), std::string::npos)
            << result.out;
        // A command's entry in the list is a line indented by two spaces, with the name followed
        // by a space, so a mention of the name within a sentence does not count.
        for (const char* command : {"evaluate", "place", "best", "deal", "simulate", "bench"}) {
            EXPECT_NE(result.out.find("\n  " + std::string(command) + " "), std::string::npos)
                << command;
        }
    }
    // A command's help is its own, wherever --help stands among its options.
    CliResult place = RunCli({"place", "--board", kEmpty10, "--help", "--row", "1"});
    // --piece and --column are missing here, yet the run succeeds: a request for help comes before
    // the check for required options.
    EXPECT_EQ(place.status, 0);
    EXPECT_NE(place.out.find("\nUsage: plinkora-cli place --board ROWS --piece L --row R "
                             "--column C [--score S]\n"),
              std::string::npos)
        << place.out;
    // Another command's name would mean that the program's general help had been printed instead.
    EXPECT_EQ(place.out.find("simulate"), std::string::npos) << place.out;
}

}  // namespace
