// The post-game review from the game-over panel, checked against plinkora-cli review.
#include <cmath>
#include <map>

#include "tests/support/PlinkoraRun.h"

namespace plinkora::e2e {
namespace {

TEST(ReviewFlow, StepsThroughTheGameAsTheCliRatesItAndTheBackKeyLeaves) {
    const Sandbox sandbox(8);
    const auto prepare = [&] { SaveOneDropFromGameOver(sandbox); };
    prepare();
    const RunResult before = sandbox.Play(Steps({PressPlay(), Dump()}));
    prepare();
    // The drops of the game before this run, as the app would have noted them.
    sandbox.StoreDrops(
        {{'.', 7, 7}, {'o', 2, 2}, {'_', 7, 0, "_"}, {'-', 7, 3}, {'-', 7, 5, "", 1}});
    const RunResult run = sandbox.Play(
        Steps({PressPlay(), DropOn(before.last(), 0, 0, 0), Until("OnButtonReview", 5.0),
               Click("OnButtonReview"), Frames(2), Dump(), Key("right"), Dump(), Key("left"),
               Key("left"), Dump(), Key("back"), Frames(2), Dump()}));
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 4u);

    // The same game through the command lines: its moves exported, then reviewed.
    const std::string moves = (sandbox.root() / "moves.json").string();
    ASSERT_EQ(sandbox.Run({"records", "--export-moves", moves}).status, 0);
    const RunResult cli =
        sandbox.Shell(Sandbox::Quote(PLINKORA_CLI) + " review --moves " + Sandbox::Quote(moves));
    ASSERT_EQ(cli.status, 0) << cli.err;
    const json& review = cli.last();
    ASSERT_EQ(review["drops"].size(), 6u);
    const int turning = review["turning_point"];
    ASSERT_GE(turning, 1);

    // The drop in a player's words: the piece, its place and the better one counted from 1,
    // the loss in whole cells of room.
    const std::map<std::string, std::string> names = {
        {".", "single cell"}, {"o", "2 \u00D7 2 square"}, {"_", "3-wide bar"}, {"-", "2-wide bar"}};
    // The numbers keep to their words' lines: a space that does not break before each.
    auto spot = [](int row, int column) {
        return "row\u00A0" + std::to_string(row + 1) + ", column\u00A0" +
               std::to_string(column + 1);
    };
    auto shows = [&](const json& state, int step) {
        const json& drop = review["drops"][step];
        const long cells = std::lround(drop["loss"].get<double>());
        const bool same = drop["row"] == drop["best_row"] && drop["column"] == drop["best_column"];
        std::string better = spot(drop["best_row"], drop["best_column"]);
        better[0] = 'R';
        const std::string detail =
            "You played the " + names.at(drop["piece"]) + " at " +
            spot(drop["row"], drop["column"]) + ".\n" +
            (cells > 0 ? better + " was better: this cost about " + std::to_string(cells) +
                             (cells == 1 ? " cell" : " cells") + " of room."
             : same ? std::string("That was the best spot.")
                    : better + " was as good.");
        EXPECT_EQ(state["texts"].value("ReviewStep", ""),
                  "Drop " + std::to_string(step + 1) + " of 6");
        EXPECT_EQ(state["texts"].value("ReviewDetail", ""), detail);
        EXPECT_EQ(state["texts"].contains("ReviewTurning"), step == turning);
    };
    // It opens on the turning point and steps either way from there.
    shows(run.lines[0], turning);
    shows(run.lines[1], std::min(turning + 1, 5));
    shows(run.lines[2], std::max(std::min(turning + 1, 5) - 2, 0));
    EXPECT_TRUE(Has(run.lines[2]["panels"], "ReviewPanel"));
    EXPECT_FALSE(Has(run.lines[3]["panels"], "ReviewPanel"));
    EXPECT_FALSE(Has(run.lines[3]["panels"], "ExitPanel"));
    EXPECT_TRUE(Has(run.lines[3]["active"], "GameOverPanel"));
}

}  // namespace
}  // namespace plinkora::e2e
