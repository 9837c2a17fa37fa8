/*
 * Computes piece triples on copies of the board and hands the newest one to the game. Each request
 * draws a number in BeginRequest, generates in Run, on the deal work or on the calling thread, and
 * ends in Publish, which compares numbers. publishMutex covers the number and the published
 * triple; the worker list has no lock, so one thread must start, reap and wait.
 */
#include "engine/Backend.h"

#include <utility>

#include "engine/SplitMixRandom.h"

namespace GameTessaroCore {

Backend::Backend(int sizeBoard) : gameBoardManager(sizeBoard) {}

Backend::~Backend() {
    // Running jobs hold this, so they must end before the members they use are destroyed.
    WaitForWorkers();
}

void Backend::StartThread(bool ez) {
    ReapFinishedWorkers();
    // The request works on the board as it is now, whatever the game does to it meanwhile.
    GameBoard board = gameBoardManager.GetGameBoard();
    // Numbered here, not inside the job, so that requests rank by call order whatever order the
    // threads run in.
    std::uint64_t request = BeginRequest();
    // Room is made before the job starts, so push_back need not allocate once it is running.
    workers.reserve(workers.size() + 1);
    auto finished = std::make_shared<std::atomic<bool>>(false);
    std::unique_ptr<DealWork::Job> job =
        DealWork::Current().Start([this, request, board, ez, finished] {
            Run(request, board, ez);
            // Raised last, after Run has published or dropped its triple; pairs with the acquire
            // load in ReapFinishedWorkers.
            finished->store(true, std::memory_order_release);
        });
    workers.push_back({std::move(job), std::move(finished)});
}

void Backend::Init3Piece() {
    Run(BeginRequest(), gameBoardManager.GetGameBoard(), false);
}

void Backend::Init3pieceEz() {
    Run(BeginRequest(), gameBoardManager.GetGameBoard(), true);
}

std::optional<std::array<char, 3>> Backend::GetPatternsChar() const {
    std::lock_guard<std::mutex> lock(publishMutex);
    if (!Complete3pieces.load(std::memory_order_acquire)) return std::nullopt;
    return patternsChar;
}

std::optional<std::array<char, 3>> Backend::TakeTriple() {
    std::lock_guard<std::mutex> lock(publishMutex);
    if (!Complete3pieces.load(std::memory_order_acquire)) return std::nullopt;
    // Only the flag is lowered; a second call returns nothing until the next Publish.
    Complete3pieces.store(false, std::memory_order_relaxed);
    return patternsChar;
}

void Backend::WaitForWorkers() {
    for (Worker& worker : workers)
        worker.job->Wait();
    workers.clear();
}

int Backend::GetScore() const {
    return gameBoardManager.GetScore();
}

void Backend::SetFreeSquareOnBoard(int c, int r, bool free) {
    if (free) {
        gameBoardManager.SetFreePosition(r, c);
    } else {
        gameBoardManager.SetPosition(r, c);
    }
}

std::string Backend::putMatrixx() const {
    const GameBoard& board = gameBoardManager.GetGameBoard();
    std::string text;
    for (int row = 0; row < board.size; ++row) {
        for (int column = 0; column < board.size; ++column) {
            text += board.CheckPosition(row, column) ? "  +  " : "  _  ";
        }
        text += " \n";
    }
    return text;
}

void Backend::SetPatternGenerate(const PatternGenerate& patternGenerate) {
    // Jobs read the manager without a lock, so it may change only when none is running.
    WaitForWorkers();
    gameBoardManager.SetPatternGenerate(patternGenerate);
}

void Backend::SetTripleSource(TripleSource source) {
    WaitForWorkers();
    tripleSource = std::move(source);
}

std::uint64_t Backend::BeginRequest() {
    std::lock_guard<std::mutex> lock(publishMutex);
    // Drawing a number already retires older requests: once 4 is drawn, 3 is dropped in Publish
    // even if it finishes first.
    return ++latestRequest;
}

void Backend::Publish(std::uint64_t request, const std::array<char, 3>& triple) {
    std::lock_guard<std::mutex> lock(publishMutex);
    // A request overtaken by a newer one keeps quiet: the newer triple is the one wanted.
    if (request != latestRequest) return;
    patternsChar = triple;
    Complete3pieces.store(true, std::memory_order_release);
}

void Backend::Run(std::uint64_t request, GameBoard board, bool ez) {
    std::array<char, 3> triple{};
    // An exception leaving a thread's function would end the process, so everything thrown by
    // generation stops here.
    try {
        triple = Generate(board, ez);
    } catch (...) {
        // A failed generation must not leave the game waiting for ever: deal from the bag.
        SplitMixRandom random(SplitMixRandom::ClockSeed());
        triple = PatternGenerate::GenerateRandomPattern(random);
    }
    Publish(request, triple);
}

std::array<char, 3> Backend::Generate(const GameBoard& board, bool ez) {
    if (tripleSource) return tripleSource(board, ez);
    return gameBoardManager.GeneratePattern(board, ez);
}

void Backend::ReapFinishedWorkers() {
    std::erase_if(workers, [](Worker& worker) {
        if (!worker.finished->load(std::memory_order_acquire)) return false;
        // The flag goes up just before the job itself ends, so a short wait may remain.
        worker.job->Wait();
        return true;
    });
}

}  // namespace GameTessaroCore
