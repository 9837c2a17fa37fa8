/*
 * Exercises Backend, the GameBoardManager inside it, and the deals Backend runs on worker threads
 * or on bound deal work. A deal goes from StartThread, which works from the board as it stood at
 * that call, through the triple source to patternsChar. Complete3pieces then rises, and TakeTriple
 * hands the triple out once and lowers the flag. The threaded tests swap the real generator for a
 * lambda held on latches, so they choose the order in which requests finish. WaitForWorkers joins
 * the requests before state that the lambda wrote is read without a lock.
 */
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <latch>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/Backend.h"
#include "engine/DealWork.h"
#include "engine/GameBoardManager.h"
#include "engine/PatternGenerate.h"
#include "engine/PatternManager.h"

namespace {

using GameTessaroCore::Backend;
using GameTessaroCore::DealWork;
using GameTessaroCore::GameBoard;
using GameTessaroCore::GameBoardManager;
using GameTessaroCore::PatternGenerate;
using Triple = std::array<char, 3>;

// Polls until the condition holds; the bound only keeps a broken build from hanging.
template <typename Condition>
bool Eventually(Condition condition) {
    // The steady clock keeps the 20 second limit unaffected by changes to the system time.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::yield();
    }
    return true;
}

// PATTERN_TESSARO is the generator's own alphabet, so this accepts exactly the letters a deal may
// name.
bool Playable(char c) {
    return PatternGenerate::PATTERN_TESSARO.find(c) != std::string_view::npos;
}

// A triple that names the score of the board it was made from, to tell requests apart.
Triple TripleFor(int score) {
    // The score is written as two base-19 digits, low digit first, so scores 0 to 360 pick
    // different index pairs. Score 1 gives letters[1] and letters[0]; 999 gives letters[11] and
    // letters[14], since 999 = 52 * 19 + 11 and 52 % 19 = 14. The score must not be negative, or
    // the index falls outside the letters.
    std::string_view letters = PatternGenerate::PATTERN_TESSARO;
    return {letters[score % 19], letters[(score / 19) % 19], 'O'};
}

// On an empty 10 x 10 board this fills 67 cells: 90 outside column 9, less the 23 where r + c is a
// multiple of 4. Column 9 stays open and every other column has a hole, so no row or column is
// complete.
void FillDensely(Backend& backend) {
    for (int r = 0; r < 10; ++r) {
        for (int c = 0; c < 10; ++c) {
            if ((r * 7 + c * 3) % 4 != 0 && c != 9) backend.SetFreeSquareOnBoard(c, r, false);
        }
    }
}

TEST(BackendFacade, NewBackendsStartWithAnInitialisedBoard) {
    Backend eight(8);
    const GameBoard& board = eight.gameBoardManager.GetGameBoard();
    // Size 8 sits in a 10 x 10 grid, so 100 - 64 = 36 outside cells start filled, and a new
    // Backend's score starts at the same 36.
    EXPECT_EQ(board.BitCount(), 36);
    EXPECT_EQ(eight.GetScore(), 36);
    EXPECT_FALSE(eight.Complete3pieces.load());
    EXPECT_FALSE(eight.patternsChar.has_value());
    EXPECT_FALSE(eight.GetPatternsChar().has_value());

    Backend ten(10);
    EXPECT_EQ(ten.gameBoardManager.GetGameBoard().BitCount(), 0);
    EXPECT_EQ(ten.GetScore(), 0);
}

TEST(BackendFacade, FreeSquareTakesTheColumnFirst) {
    Backend backend(10);
    // Freeing a cell that is already empty must change neither the board nor the score.
    backend.SetFreeSquareOnBoard(2, 5, true);
    EXPECT_EQ(backend.gameBoardManager.GetGameBoard().BitCount(), 0);
    EXPECT_EQ(backend.GetScore(), 0);
    backend.SetFreeSquareOnBoard(2, 5, false);
    // Column 2, row 5 on the facade is row 5, column 2 for the manager. Checking the mirrored cell
    // as well catches swapped arguments, which a cell on the diagonal would hide.
    EXPECT_TRUE(backend.gameBoardManager.CheckPosition(5, 2));
    EXPECT_FALSE(backend.gameBoardManager.CheckPosition(2, 5));
    EXPECT_EQ(backend.GetScore(), 1);
    backend.SetFreeSquareOnBoard(2, 5, true);
    EXPECT_FALSE(backend.gameBoardManager.CheckPosition(5, 2));
    // Filling the cell earned one point, and freeing it again does not take that point back.
    EXPECT_EQ(backend.GetScore(), 1);
}

TEST(BackendFacade, TextPictureOfTheBoard) {
    Backend backend(8);
    backend.SetFreeSquareOnBoard(0, 0, false);
    backend.SetFreeSquareOnBoard(7, 7, false);
    std::string picture = backend.putMatrixx();
    // A cell takes five characters, and a row ends with a space and a newline. Dropping five
    // characters from emptyRow therefore leaves room for exactly one filled cell, first in the top
    // row and last in the bottom one. Only the 8 playing columns and rows are drawn, not the
    // filled cells around them.
    std::string filledRow = "  +  ";
    std::string emptyRow;
    for (int c = 0; c < 8; ++c)
        emptyRow += "  _  ";
    std::string expected = filledRow + emptyRow.substr(5) + " \n";
    for (int r = 1; r < 7; ++r)
        expected += emptyRow + " \n";
    expected += emptyRow.substr(5) + filledRow + " \n";
    EXPECT_EQ(picture, expected);
}

TEST(Manager, CanPutForms) {
    GameBoardManager manager(10);
    for (int r = 0; r < 10; ++r) {
        for (int c = 0; c < 10; ++c) {
            // A checkerboard leaves no two empty cells side by side, so the single-cell '.' fits
            // while the bar and the larger pieces do not.
            if ((r + c) % 2 == 0) manager.SetPosition(r, c);
        }
    }
    const GameTessaroCore::Pattern bar = GameTessaroCore::PatternManager::GetPattern('-');
    const GameTessaroCore::Pattern dot = GameTessaroCore::PatternManager::GetPattern('.');
    const GameTessaroCore::Pattern bars[] = {bar, bar};
    const GameTessaroCore::Pattern mixed[] = {bar, dot};
    // A list passes as soon as one of its pieces fits, yet an empty list passes too. Both
    // overloads have to agree on that.
    EXPECT_TRUE(manager.CanPut(std::span<const GameTessaroCore::Pattern>()));
    EXPECT_TRUE(manager.CanPut(std::string_view()));
    EXPECT_FALSE(manager.CanPut(bars));
    EXPECT_TRUE(manager.CanPut(mixed));
    EXPECT_FALSE(manager.CanPut('o'));
    EXPECT_TRUE(manager.CanPut('.'));
    EXPECT_FALSE(manager.CanPut(std::string_view("oOH")));
    EXPECT_TRUE(manager.CanPut(std::string_view("oO.")));
    // Every letter is looked up, even after one that fits.
    EXPECT_THROW(manager.CanPut(std::string_view(".Q")), std::out_of_range);
    EXPECT_THROW(manager.CanPut('Q'), std::out_of_range);
}

TEST(Manager, PlacingWithAndWithoutClearing) {
    GameBoardManager manager(10);
    for (int c = 0; c < 8; ++c)
        manager.SetPosition(0, c);
    // Clears whatever score the setup left, so the figures below count only the play and the
    // clearing.
    manager.SetScore(0);
    // The bar covers columns 8 and 9 and scores 2. PlayPattern leaves the completed row standing
    // with its 10 cells; Simplify then removes it for 10 more points, which makes 12.
    EXPECT_TRUE(manager.PlayPattern('-', 0, 8));
    EXPECT_EQ(manager.GetScore(), 2);
    EXPECT_EQ(manager.GetGameBoard().BitCount(), 10);
    GameTessaroCore::SimplifyIndex cleared = manager.Simplify();
    EXPECT_EQ(cleared.GetRows(), std::vector<int>{0});
    EXPECT_EQ(manager.GetScore(), 12);

    for (int c = 0; c < 8; ++c)
        manager.SetPosition(1, c);
    manager.SetScore(0);
    // The same move in one call must reach the same 12 points and leave the board empty.
    EXPECT_TRUE(manager.PlayPatternAndSimplify('-', 1, 8));
    EXPECT_EQ(manager.GetScore(), 12);
    EXPECT_EQ(manager.GetGameBoard().BitCount(), 0);
    EXPECT_FALSE(manager.SetFreePosition(1, 1));
    // The board is empty here, so only its edge can refuse the piece.
    EXPECT_FALSE(manager.PlayPattern('O', 8, 8));
}

TEST(Manager, RoundsScoresAndReset) {
    GameBoardManager manager(8);
    manager.NextRound();
    manager.NextRound();
    EXPECT_EQ(manager.GetGameBoard().round, 2);
    manager.PlayPattern('O', 0, 0);
    manager.SetScore(640);
    EXPECT_EQ(manager.GetScore(), 640);
    manager.ResetGameBoard();
    // A reset fills the 36 outside cells again but puts the score at 0, unlike a new Backend,
    // whose score starts at 36.
    EXPECT_EQ(manager.GetGameBoard().BitCount(), 36);
    EXPECT_EQ(manager.GetScore(), 0);
    EXPECT_EQ(manager.GetGameBoard().round, 0);
}

TEST(Manager, SearchCountsEachSearchAfresh) {
    GameBoardManager manager(10);
    manager.SearchBestMove({'.', '.', '.'});
    // The three dots have 100, 99 and 98 free cells in turn, and the count is their sum, 297, not
    // their product. The second search must report 297 again rather than 594, so the counter
    // restarts with each search.
    EXPECT_EQ(manager.GetNevals(), 100u + 99 + 98);
    GameTessaroCore::Move move = manager.SearchBestMove({'.', '.', '.'});
    EXPECT_EQ(manager.GetNevals(), 100u + 99 + 98);
    // The search works on copies: the playing board stays empty, and the returned move carries its
    // own board with the three dots placed.
    EXPECT_EQ(manager.GetGameBoard().BitCount(), 0);
    EXPECT_EQ(move.gameBoard.BitCount(), 3);
}

TEST(Manager, DealsFromThePlayingBoard) {
    GameBoardManager manager(10);
    for (int r = 0; r < 7; ++r) {
        for (int c = 0; c < 9; ++c)
            manager.SetPosition(r, c);
    }
    manager.SetScore(900);
    manager.SetPatternGenerate(PatternGenerate(31));
    // Both generators start from seed 31 and must make the same calls in the same order, because
    // each deal moves the random state on. An extra draw on either side would put all later
    // comparisons out of step.
    PatternGenerate twin(31);
    for (bool easier : {false, true}) {
        EXPECT_EQ(manager.GeneratePattern(easier),
                  twin.GeneratePattern(manager.GetGameBoard(), true, easier));
    }
    GameBoard empty(10);
    empty.Init();
    EXPECT_EQ(manager.GeneratePattern(empty, false), twin.GeneratePattern(empty, true, false));
}

TEST(BackendThreads, SeededDealMatchesTheGeneratorOnTheSameBoard) {
    Backend backend(10);
    FillDensely(backend);
    backend.gameBoardManager.SetScore(1200);
    backend.SetPatternGenerate(PatternGenerate(77));
    // Copied before StartThread, so the expected triple is worked out from the same cells and
    // score as the request.
    GameBoard snapshot = backend.gameBoardManager.GetGameBoard();
    ASSERT_GE(snapshot.BitCount(), 60);
    backend.StartThread(false);
    ASSERT_TRUE(Eventually([&] { return backend.Complete3pieces.load(); }));
    std::optional<Triple> triple = backend.TakeTriple();
    ASSERT_TRUE(triple.has_value());
    EXPECT_EQ(*triple, PatternGenerate(77).GeneratePattern(snapshot, true, false));
    EXPECT_FALSE(backend.Complete3pieces.load());
    // Taking the triple lowers the flag, and a second take gets nothing, but patternsChar still
    // holds the letters.
    EXPECT_FALSE(backend.TakeTriple().has_value());
    EXPECT_EQ(backend.patternsChar, triple);
}

TEST(BackendThreads, RequestUsesTheBoardAsItWasWhenStarted) {
    Backend backend(10);
    std::latch release(1);
    std::mutex seenMutex;
    std::optional<GameBoard> seen;
    backend.SetTripleSource([&](const GameBoard& board, bool) {
        // Holds the request until the playing board has been changed, so a source that was given
        // the live board would see score 999 instead of 1.
        release.wait();
        std::lock_guard<std::mutex> lock(seenMutex);
        seen = board;
        return TripleFor(board.score);
    });
    backend.SetFreeSquareOnBoard(3, 3, false);
    GameBoard before = backend.gameBoardManager.GetGameBoard();
    backend.StartThread(false);
    // The game changes the playing board while the request runs (a bomb, a replay).
    backend.SetFreeSquareOnBoard(3, 3, true);
    backend.gameBoardManager.PlayPattern('O', 5, 5);
    backend.gameBoardManager.SetScore(999);
    release.count_down();
    ASSERT_TRUE(Eventually([&] { return backend.Complete3pieces.load(); }));
    // Joining the worker first makes it valid to read seen below without its mutex.
    backend.WaitForWorkers();
    ASSERT_TRUE(seen.has_value());
    EXPECT_TRUE(seen->IsEqual(before));
    EXPECT_EQ(seen->score, before.score);
    EXPECT_EQ(backend.GetPatternsChar(), TripleFor(before.score));
}

TEST(BackendThreads, FlagRisesOnlyOnceTheTripleIsStored) {
    Backend backend(10);
    std::latch entered(1);
    std::latch release(1);
    backend.SetTripleSource([&](const GameBoard&, bool) {
        entered.count_down();
        release.wait();
        return Triple{'o', 'L', '.'};
    });
    backend.StartThread(false);
    // Without this wait the checks below could run before the worker had reached the source, and
    // would not show what a caller sees in the middle of a request.
    entered.wait();
    EXPECT_FALSE(backend.Complete3pieces.load());
    EXPECT_FALSE(backend.GetPatternsChar().has_value());
    EXPECT_FALSE(backend.TakeTriple().has_value());
    release.count_down();
    // The poll watches the triple, and the flag is then expected at once, so storing the triple
    // and raising the flag have to look like one step to a caller.
    ASSERT_TRUE(Eventually([&] { return backend.GetPatternsChar().has_value(); }));
    EXPECT_EQ(backend.GetPatternsChar(), (Triple{'o', 'L', '.'}));
    EXPECT_TRUE(backend.Complete3pieces.load());
}

TEST(BackendThreads, LaterRequestWinsOverAnEarlierOneThatFinishesLast) {
    Backend backend(10);
    constexpr int requests = 12;
    // A latch can be neither copied nor moved, so the vector holds pointers to them.
    std::vector<std::unique_ptr<std::latch>> releases;
    for (int i = 0; i < requests; ++i)
        releases.push_back(std::make_unique<std::latch>(1));
    backend.SetTripleSource([&](const GameBoard& board, bool) {
        // The score in the snapshot doubles as the request's number and picks its latch. All 12
        // requests have to be in flight together: the last one is released first, so running them
        // one after another would stall here.
        releases[board.score]->wait();
        return TripleFor(board.score);
    });
    for (int i = 0; i < requests; ++i) {
        backend.gameBoardManager.SetScore(i);
        backend.StartThread(false);
    }
    releases[requests - 1]->count_down();
    ASSERT_TRUE(Eventually([&] { return backend.Complete3pieces.load(); }));
    EXPECT_EQ(backend.TakeTriple(), TripleFor(requests - 1));
    // The overtaken requests finish afterwards and must stay quiet.
    for (int i = 0; i < requests - 1; ++i)
        releases[i]->count_down();
    backend.WaitForWorkers();
    // TakeTriple lowered the flag, so a raised flag here would mean that one of the 11 older
    // requests had published its result.
    EXPECT_FALSE(backend.Complete3pieces.load());
    EXPECT_EQ(backend.patternsChar, TripleFor(requests - 1));
}

TEST(BackendThreads, EarlierRequestFinishingFirstIsOvertakenToo) {
    Backend backend(10);
    std::latch releaseFirst(1);
    std::latch releaseSecond(1);
    std::atomic<int> firstReturned{0};
    backend.SetTripleSource([&](const GameBoard& board, bool) {
        if (board.score == 1) {
            releaseFirst.wait();
            // Set just before the source returns, so it shows that the first request got past its
            // latch, not that its worker has finished. WaitForWorkers below covers the rest.
            firstReturned = 1;
        } else {
            releaseSecond.wait();
        }
        return TripleFor(board.score);
    });
    backend.gameBoardManager.SetScore(1);
    backend.StartThread(false);
    backend.gameBoardManager.SetScore(2);
    backend.StartThread(false);
    releaseFirst.count_down();
    ASSERT_TRUE(Eventually([&] { return firstReturned.load() == 1; }));
    releaseSecond.count_down();
    backend.WaitForWorkers();
    EXPECT_EQ(backend.TakeTriple(), TripleFor(2));
}

TEST(BackendThreads, DestructionWaitsForRequestsInFlight) {
    auto backend = std::make_unique<Backend>(10);
    std::latch entered(1);
    std::latch release(1);
    std::atomic<bool> returned{false};
    backend->SetTripleSource([&](const GameBoard&, bool) {
        entered.count_down();
        release.wait();
        returned = true;
        return Triple{'.', '.', '.'};
    });
    backend->StartThread(false);
    entered.wait();
    std::atomic<bool> destroyed{false};
    std::atomic<bool> returnedBeforeDestroyed{false};
    // The reset runs on a second thread because it blocks until the request ends, and this thread
    // must stay free to release the latch.
    std::thread destroyer([&] {
        backend.reset();
        // Sampled right after the destructor returns, so it records whether the source had
        // finished by then.
        returnedBeforeDestroyed = returned.load();
        destroyed = true;
    });
    // A destructor that does not wait would finish while the request is still held.
    for (int i = 0; i < 20000 && !destroyed.load(); ++i)
        std::this_thread::yield();
    EXPECT_FALSE(destroyed.load());
    release.count_down();
    destroyer.join();
    EXPECT_TRUE(returnedBeforeDestroyed.load());
}

TEST(BackendThreads, BackendsDestroyedWithRealDealsInFlight) {
    for (int round = 0; round < 20; ++round) {
        Backend backend(10);
        FillDensely(backend);
        backend.gameBoardManager.SetScore(round * 100);
        // Nothing waits for these four deals, so the end of each round destroys the backend while
        // real generator work may still be running.
        for (int i = 0; i < 4; ++i)
            backend.StartThread(i % 2 == 0);
    }
    // Many short requests in a row: finished workers are reaped as new ones start.
    Backend backend(8);
    for (int i = 0; i < 200; ++i) {
        backend.StartThread(false);
        // Waits at 0, 20, 40 and so on, so up to 20 requests pile up between waits and workers are
        // cleaned up both by waiting and by later starts.
        if (i % 20 == 0) backend.WaitForWorkers();
    }
    backend.WaitForWorkers();
    std::optional<Triple> last = backend.GetPatternsChar();
    ASSERT_TRUE(last.has_value());
    for (char c : *last)
        EXPECT_TRUE(Playable(c));
}

TEST(BackendThreads, FailingGenerationStillDeals) {
    Backend backend(10);
    // An exception that left a worker thread would end the whole process, so the request has to
    // catch it and still publish a triple of playable letters.
    backend.SetTripleSource(
        [](const GameBoard&, bool) -> Triple { throw std::runtime_error("generator failed"); });
    backend.StartThread(false);
    ASSERT_TRUE(Eventually([&] { return backend.Complete3pieces.load(); }));
    std::optional<Triple> triple = backend.TakeTriple();
    ASSERT_TRUE(triple.has_value());
    for (char c : *triple)
        EXPECT_TRUE(Playable(c));
}

TEST(BackendThreads, EasyRequestsAskForTheEasierConfiguration) {
    Backend backend(10);
    std::mutex asksMutex;
    std::vector<bool> asks;
    backend.SetTripleSource([&](const GameBoard&, bool ez) {
        std::lock_guard<std::mutex> lock(asksMutex);
        asks.push_back(ez);
        return ez ? Triple{'.', '.', '.'} : Triple{'o', 'o', 'o'};
    });
    backend.Init3pieceEz();
    // Taken without any waiting: both Init calls must have stored their triple by the time they
    // return, unlike StartThread below.
    EXPECT_EQ(backend.TakeTriple(), (Triple{'.', '.', '.'}));
    backend.Init3Piece();
    EXPECT_EQ(backend.TakeTriple(), (Triple{'o', 'o', 'o'}));
    backend.StartThread(true);
    backend.WaitForWorkers();
    EXPECT_EQ(backend.TakeTriple(), (Triple{'.', '.', '.'}));
    EXPECT_EQ(asks, (std::vector<bool>{true, false, true}));
}

// Deal work that runs each request at once and counts them, as a host without threads binds.
class InlineDeals final : public DealWork {
public:
    struct Done final : Job {
        // Nothing is left to wait for, since Start runs the work before it hands this job back.
        void Wait() override {}
    };
    std::unique_ptr<Job> Start(std::function<void()> work) override {
        ++started;
        work();
        return std::make_unique<Done>();
    }
    int started = 0;
};

// Binds deal work for one test and puts back what was bound before.
class BoundDeals {
public:
    // Bind returns the work that was bound before, which the destructor binds again even when the
    // test leaves early. The bound work is not owned and has to outlive this object.
    explicit BoundDeals(DealWork* work) : before_(DealWork::Bind(work)) {}
    ~BoundDeals() { DealWork::Bind(before_); }

private:
    DealWork* before_;
};

TEST(BackendThreads, UnboundDealsRunOnAThreadOfTheirOwn) {
    Backend backend(10);
    std::mutex seenMutex;
    std::thread::id seen;
    backend.SetTripleSource([&](const GameBoard&, bool) {
        std::lock_guard<std::mutex> lock(seenMutex);
        seen = std::this_thread::get_id();
        return Triple{'.', '.', '.'};
    });
    backend.StartThread(false);
    backend.WaitForWorkers();
    std::lock_guard<std::mutex> lock(seenMutex);
    // A default id stands for no thread, so this check shows that the source ran at all; the next
    // one shows that it ran off the calling thread.
    EXPECT_NE(seen, std::thread::id{});
    EXPECT_NE(seen, std::this_thread::get_id());
}

TEST(BackendThreads, BoundDealWorkTakesEveryRequestAndDealsTheSameTriples) {
    // The same seeded requests on threads and at once: the same triples, in the same order,
    // and with work bound no request goes anywhere else.
    auto deals = [](Backend& backend) {
        FillDensely(backend);
        backend.SetPatternGenerate(PatternGenerate(91));
        std::vector<Triple> triples;
        for (int i = 0; i < 6; ++i) {
            backend.gameBoardManager.SetScore(i * 250);
            backend.StartThread(i % 3 == 0);
            // Waiting each time keeps a later request from overtaking this one and fixes the order
            // in which the requests draw from the shared seeded generator.
            backend.WaitForWorkers();
            // A missing triple is recorded as three zero characters, so the list keeps six entries
            // and the two runs still line up.
            triples.push_back(backend.TakeTriple().value_or(Triple{}));
        }
        return triples;
    };
    Backend threaded(10);
    const std::vector<Triple> onThreads = deals(threaded);
    InlineDeals inlineDeals;
    std::vector<Triple> atOnce;
    {
        // Declared before the backend, so the backend is destroyed while the inline work is still
        // bound, and the old binding comes back after that.
        BoundDeals bound(&inlineDeals);
        Backend backend(10);
        atOnce = deals(backend);
        // Dealt at once: the triple is there before StartThread returns.
        backend.StartThread(false);
        EXPECT_TRUE(backend.Complete3pieces.load());
    }
    // Six requests from the seeded run plus the extra one above. The threaded run came before the
    // binding and adds nothing.
    EXPECT_EQ(inlineDeals.started, 7);
    EXPECT_EQ(atOnce, onThreads);
    for (const Triple& triple : atOnce) {
        for (char c : triple)
            EXPECT_TRUE(Playable(c));
    }
}

}  // namespace
