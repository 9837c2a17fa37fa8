// Trial placements run tens of thousands of times per deal: they must not touch the heap.
// Every global allocation is counted while a test asks for it on its own thread.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "engine/CoachRanking.h"
#include "engine/GameBoard.h"
#include "engine/PatternManager.h"
#include "engine/SearchMove.h"
#include "engine/SplitMixRandom.h"

// The replacement allocation functions pair malloc with free by design; GCC 12 at -O1 takes
// the inlined pairs for a new/free mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

// Replaces the global new and delete so that allocations are counted while a thread-local switch
// is on, then runs the engine's placements, searches and coach ranking and expects a count of
// zero. AllocationsIn resets the counter and turns the switch on around the measured body. The
// boards are built before that, because the vector that holds them allocates. The last test
// measures a call that does allocate, which shows that the counter works.
thread_local bool counting = false;
// Each thread has its own copy, so a plain long is enough and no lock or atomic is needed.
thread_local long allocations = 0;

void* Allocate(std::size_t size) {
    if (counting) ++allocations;
    // malloc(0) may return null, which would be taken for a lack of memory here; new must give a
    // valid pointer even for size 0.
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
// Does not go through Allocate, which throws: an exception leaving a noexcept function ends the
// program. Failure is reported as null instead.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (counting) ++allocations;
    return std::malloc(size == 0 ? 1 : size);
}
// Forwards to the single-object form, which does the counting, so each array allocation counts
// once.
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
// Since C++14 the compiler may call the sized forms. free needs no size, and all forms must end in
// free because all memory here comes from malloc.
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using GameTessaroCore::GameBoard;
using GameTessaroCore::PatternManager;

// Counts the allocations made by the body on this thread.
template <typename Body>
long AllocationsIn(Body body) {
    allocations = 0;
    counting = true;
    body();
    // Switched off before returning, so that what the test allocates afterwards for its checks is
    // not counted.
    counting = false;
    return allocations;
}

std::vector<GameBoard> Boards() {
    std::vector<GameBoard> boards;
    // The fixed seed gives the same 40 boards on every run, 20 of size 10 and 20 of size 8.
    GameTessaroCore::SplitMixRandom random(8);
    for (int n = 0; n < 40; ++n) {
        int size = n % 2 == 0 ? 10 : 8;
        GameBoard board(size);
        board.Init();
        // An upper limit on the filled cells, not their number: the same position may be drawn
        // more than once.
        int filled = random.Next(0, size * size);
        for (int i = 0; i < filled; ++i)
            board.SetPosition(random.Next(0, size), random.Next(0, size));
        boards.push_back(board);
    }
    return boards;
}

TEST(Allocation, TrialPlacementsAllocateNothing) {
    std::vector<GameBoard> boards = Boards();
    double total = 0;
    int lines = 0;
    long count = AllocationsIn([&] {
        for (const GameBoard& board : boards) {
            for (const GameTessaroCore::Pattern& p : PatternManager::PAT) {
                // Visits the positions where the pattern fits on the board: with p.y = 3 and size
                // 8, r ends at 5.
                for (int r = 0; r + p.y <= board.size; ++r) {
                    for (int c = 0; c + p.x <= board.size; ++c) {
                        // A fresh copy for each trial, since the move changes the board. The copy
                        // is inside the measured body, so copying must not allocate either.
                        GameBoard trial = board;
                        if (!trial.PlaySingleMove(p, r, c, true)) continue;
                        total += trial.Evaluate();
                        lines += trial.score - board.score > p.w ? 1 : 0;
                    }
                }
            }
        }
    });
    EXPECT_EQ(count, 0);
    // These two checks show that moves were played, some of them raising the score by more than
    // p.w. A loop that did nothing would also count no allocations.
    EXPECT_GT(total, 0.0);
    EXPECT_GT(lines, 0);
}

TEST(Allocation, SearchesAllocateNothing) {
    std::vector<GameBoard> boards = Boards();
    // Built outside the measured body, so only the searches are counted and not the setup of the
    // object.
    GameTessaroCore::SearchMove search;
    double total = 0;
    long count = AllocationsIn([&] {
        for (const GameBoard& board : boards) {
            total += search.EvaluateSingleMove(board, 'L').eval;
            total += search.SearchBestMove(board, {'o', 'I', 'j'}).eval;
            total += board.CanPut(PatternManager::O) ? 1 : 0;
            // Clearing lines changes the board, and the loop holds it as const.
            GameBoard copy = board;
            copy.ClearFullLines();
        }
    });
    EXPECT_EQ(count, 0);
    EXPECT_GT(search.nevals, 0u);
    EXPECT_GT(total, 0.0);
}

TEST(Allocation, CoachRankingAllocatesNothing) {
    std::vector<GameBoard> boards = Boards();
    GameTessaroCore::CoachRanking coach;
    const std::array<char, 3> tray = {'o', 'I', 'j'};
    int placed = 0;
    long count = AllocationsIn([&] {
        for (const GameBoard& board : boards) {
            placed += coach.Best(board, tray).placed;
            placed += coach.BestStartingWith(board, tray, 1).placed;
        }
    });
    EXPECT_EQ(count, 0);
    EXPECT_GT(placed, 0);
}

// The control for the tests above: if the replaced operators were not in use, a count of zero
// would mean nothing. Row 4 is filled completely before Simplify runs.
TEST(Allocation, CounterSeesTheListsOfSimplify) {
    GameBoard board(10);
    board.Init();
    for (int c = 0; c < 10; ++c)
        board.SetPosition(4, c);
    long count = AllocationsIn([&] { board.Simplify(); });
    EXPECT_GT(count, 0);
}

}  // namespace
