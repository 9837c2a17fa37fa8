#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/DealWork.h"
#include "engine/GameBoard.h"
#include "engine/GameBoardManager.h"
#include "engine/PatternGenerate.h"

namespace GameTessaroCore {

// The game's door to the engine: one GameBoardManager plus triple generation on the deal
// work (worker threads unless the app binds other work, see DealWork). Each request works on a copy
// of the playing board taken when it starts; only the latest request publishes its triple
// (patternsChar, then Complete3pieces with release ordering), so a slower, older request never
// overwrites a newer deal. The Backend owns its workers and waits for them when it is destroyed.
class Backend {
public:
    // Produces a triple for a board copy; `ez` selects the easier configuration.
    using TripleSource = std::function<std::array<char, 3>(const GameBoard& board, bool ez)>;

    explicit Backend(int sizeBoard);
    ~Backend();
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;

    GameBoardManager gameBoardManager;
    // The latest published triple. Read it directly only while no request is outstanding;
    // otherwise through GetPatternsChar or TakeTriple.
    std::optional<std::array<char, 3>> patternsChar;
    // Raised once patternsChar holds a new triple; lowered by the game when it takes it.
    std::atomic<bool> Complete3pieces{false};

    // Starts a request on the deal work and returns (at once, when that is a thread); does
    // not touch Complete3pieces.
    void StartThread(bool ez);
    // Generate from the playing board on the calling thread and publish, as a new request.
    void Init3Piece();
    void Init3pieceEz();

    // The published triple once Complete3pieces is raised (acquire), otherwise nothing.
    std::optional<std::array<char, 3>> GetPatternsChar() const;
    // As GetPatternsChar, and lowers Complete3pieces when it returns a triple.
    std::optional<std::array<char, 3>> TakeTriple();
    // Blocks until every started request has finished (published or dropped).
    void WaitForWorkers();

    int GetScore() const;
    // Note the column first: frees cell (r, c) when `free`, fills it otherwise.
    void SetFreeSquareOnBoard(int c, int r, bool free);
    // A text picture of the playing board: "  +  " filled, "  _  " empty, " \n" per row.
    std::string putMatrixx() const;

    // Reproducible deals for tests and tools; waits for outstanding requests first.
    void SetPatternGenerate(const PatternGenerate& patternGenerate);
    // Replaces how a request computes its triple (tests); waits for outstanding requests.
    void SetTripleSource(TripleSource source);

private:
    struct Worker {
        std::unique_ptr<DealWork::Job> job;
        std::shared_ptr<std::atomic<bool>> finished;
    };

    std::uint64_t BeginRequest();
    void Publish(std::uint64_t request, const std::array<char, 3>& triple);
    void Run(std::uint64_t request, GameBoard board, bool ez);
    std::array<char, 3> Generate(const GameBoard& board, bool ez);
    void ReapFinishedWorkers();

    mutable std::mutex publishMutex;
    std::uint64_t latestRequest = 0;  // guarded by publishMutex
    std::vector<Worker> workers;      // main thread only
    TripleSource tripleSource;        // replaced only while no worker runs
};

}  // namespace GameTessaroCore
