// The CLI's board options on arbitrary words (one a line), read as its evaluate command reads
// them: a board it accepts formats back to the same text, and every piece played on it clears
// what it fills; anything else is a usage error.
#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GameBoard.h"
#include "platform/cli/UsageError.h"
#include "tools/BoardText.h"
#include "tools/CliProgram.h"

namespace {

// A move played with clearing leaves no full row or column behind.
bool HasFullLine(const GameTessaroCore::GameBoard& board) {
    for (int i = 0; i < board.size; ++i) {
        bool row = true;
        bool column = true;
        for (int j = 0; j < board.size; ++j) {
            row = row && board.CheckPosition(i, j);
            column = column && board.CheckPosition(j, i);
        }
        if (row || column) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> words = {"evaluate"};
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        words.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    try {
        // Built once: a command line reads each input as if it were the first.
        static CliProgram program;
        const CliArguments args = program.Arguments(words);
        // Help for evaluate, or its version, names no board.
        if (!args.Has(CliProgram::kBoard)) return 0;
        const int score =
            args.Has(CliProgram::kScore)
                ? static_cast<int>(args.Integer(CliProgram::kScore, INT32_MIN, INT32_MAX))
                : 0;
        GameTessaroCore::GameBoard board = BoardText::Parse(args.Text(CliProgram::kBoard), score);
        if (BoardText::Format(board) != args.Text(CliProgram::kBoard)) std::abort();
        (void)board.Evaluate();
        for (char letter : std::string_view(". i - I _ r t j l h v o H V R T J L O")) {
            if (letter == ' ') continue;
            GameTessaroCore::GameBoard trial = board;
            if (trial.PlaySingleMove(letter, 0, 0, true) && HasFullLine(trial)) std::abort();
        }
    } catch (const platform::UsageError&) {
    }
    return 0;
}
