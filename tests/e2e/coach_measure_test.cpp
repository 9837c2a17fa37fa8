// The coach's marker and the review agree on what a weak drop is, headless through the real
// app: after every drop the marker shows exactly when the review of the recorded game rates
// that drop weak, and it points where the review's better spot is.
#include "engine/GameReview.h"
#include "platform/sqlite/SqlitePrefsStore.h"
#include "platform/system/Folders.h"

#include "tests/support/PlinkoraRun.h"

namespace plinkora::e2e {
namespace {

using Slot = Sandbox::Slot;
using GameTessaroCore::GameReview;

struct Drop {
    int slot;
    char letter;
    // The top-left corner of the piece's box.
    int row;
    int column;
};

struct Game {
    const char* name;
    std::array<Slot, 3> tray;
    std::vector<Drop> drops;
};

// Row 7 waits for two cells: the bar laid on top gives that line away unless the rest of the
// tray can still fill it.
const std::vector<std::string> kRows = {"........", "........", "........", "........",
                                        "........", "........", "........", "..333333"};

// The drops the app recorded for its game, as the review reads them.
std::vector<GameReview::Drop> Recorded(const Sandbox& sandbox) {
    const platform::SqlitePrefsStore store(platform::Folders::Under(sandbox.root()).Data() /
                                               platform::SqlitePrefsStore::FileName(sandbox.size()),
                                           platform::SqlitePrefsStore::Options::Reader());
    std::vector<GameReview::Drop> drops;
    for (const platform::GameEvent& event : store.Events()) {
        if (event.kind != platform::GameEvent::Kind::Drop) continue;
        drops.push_back({event.piece, event.row, event.column, event.tray, true, event.boardHigh,
                         event.boardLow});
    }
    return drops;
}

TEST(CoachMeasure, TheMarkerShowsAfterExactlyTheDropsTheReviewRatesWeak) {
    const std::vector<Game> games = {
        // The two single cells still fill row 7: the bar on top costs nothing in the end.
        {"RestOfTheTrayMakesUpForIt",
         {Slot{'-', true, 0}, Slot{'.', true, 1}, Slot{'.', true, 2}},
         {{0, '-', 0, 3}, {1, '.', 7, 0}, {2, '.', 7, 1}}},
        // Nothing else in the tray fits those two cells: the bar on top gives the line away.
        {"NothingElseCanFillTheLine",
         {Slot{'-', true, 0}, Slot{'O', true, 1}, Slot{'H', true, 2}},
         {{0, '-', 0, 3}, {1, 'O', 2, 0}, {2, 'H', 5, 0}}},
        // The bar where it belongs.
        {"TheBarCompletesTheLine",
         {Slot{'-', true, 0}, Slot{'O', true, 1}, Slot{'H', true, 2}},
         {{0, '-', 7, 0}, {1, 'O', 2, 0}, {2, 'H', 0, 0}}},
    };
    int weak = 0;
    int fine = 0;
    for (const Game& game : games) {
        SCOPED_TRACE(game.name);
        Sandbox sandbox(8);
        auto prepare = [&] {
            sandbox.SaveGame(kRows, game.tray, 0);
            sandbox.Store({{"COACH_MARKER", 1}});
        };
        prepare();
        const RunResult probe = sandbox.Play(Steps({PressPlay(), Dump()}));
        ASSERT_EQ(probe.status, 0) << probe.err;
        prepare();
        json steps = PressPlay();
        for (const Drop& drop : game.drops) {
            const auto [row, column] = ViewAnchor(drop.letter, drop.row, drop.column);
            steps = Steps({steps, DropOn(probe.last(), drop.slot, row, column), Wait(0.3), Dump(),
                           Wait(1.2)});
        }
        const RunResult run = sandbox.Play(steps);
        ASSERT_EQ(run.status, 0) << run.err;
        ASSERT_EQ(run.lines.size(), game.drops.size());

        const std::vector<GameReview::Drop> recorded = Recorded(sandbox);
        const GameReview::Result review = GameReview::Review(8, recorded);
        ASSERT_EQ(review.failedDrop, -1) << review.failure;
        ASSERT_EQ(review.drops.size(), game.drops.size());
        for (std::size_t i = 0; i < game.drops.size(); ++i) {
            SCOPED_TRACE("drop " + std::to_string(i + 1));
            const GameReview::RatedDrop& rated = review.drops[i];
            ASSERT_EQ(rated.piece, game.drops[i].letter);
            const bool moved = rated.bestRow != rated.row || rated.bestColumn != rated.column;
            const bool marked = GameReview::Weak(rated) && moved;
            const json& state = run.lines[i];
            EXPECT_EQ(state.contains("coach_marker"), marked) << "loss " << rated.loss;
            if (marked) {
                EXPECT_EQ(state["coach_marker"], json({{"piece", std::string(1, rated.piece)},
                                                       {"row", rated.bestRow},
                                                       {"column", rated.bestColumn}}));
            }
            (marked ? weak : fine) += 1;
        }
        if (std::string(game.name) == "RestOfTheTrayMakesUpForIt") {
            EXPECT_FALSE(run.lines[0].contains("coach_marker")) << "the tray still fills the line";
        }
        if (std::string(game.name) == "NothingElseCanFillTheLine") {
            EXPECT_EQ(run.lines[0]["coach_marker"],
                      json({{"piece", "-"}, {"row", 7}, {"column", 0}}));
        }
    }
    EXPECT_GE(weak, 1);
    EXPECT_GE(fine, 3);
}

}  // namespace
}  // namespace plinkora::e2e
