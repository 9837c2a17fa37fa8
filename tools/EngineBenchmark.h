#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The engine's speed on a fixed set of boards, and a signature of its behaviour on them.
class EngineBenchmark {
public:
    struct Figures {
        double evaluateNs = 0;
        double singleMoveNs = 0;
        double bestMoveNs = 0;
        double smartDealUs = 0;
        // The same deals through the two plain versions, per cell and 128-bit bitset, which
        // remember single-letter results within a deal as the engine does: the speedups
        // measure what the engine adds to each representation.
        double plainSmartDealUs = 0;
        double speedup = 0;
        double bitsetSmartDealUs = 0;
        double speedupVsBitset = 0;
        // The engine's deal searching every single letter again, over the deal as it is.
        double smartDealNoMemoUs = 0;
        double memoGain = 0;
        std::uint64_t signature = 0;
    };

    // Boards with 60 to 75 filled cells (the outside cells of 8×8 boards included) and no full
    // line, where the dealer uses its smart method.
    static const std::vector<std::string_view>& DealBoards();
    // A number that depends only on what the engine computes on the fixed boards: the results
    // of every evaluation, best placement, best triple and seeded deal, and the evaluations
    // the searches made. It changes exactly when the engine's behaviour does. 53 bits.
    static std::uint64_t Signature();
    // Medians of five samples on one thread, plus the signature.
    static Figures Measure();
    static std::string Table(const Figures& figures);
};
