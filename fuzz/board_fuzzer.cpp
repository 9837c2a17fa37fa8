// The CLI's board option on arbitrary words (one a line): a board it accepts formats back to
// the same text, and every piece played on it clears what it fills; anything else is a
// usage error.
#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GameBoard.h"
#include "tools/BoardText.h"
#include "tools/CliArguments.h"
#include "tools/CliUsageError.h"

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
    std::vector<std::string> words;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        words.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    try {
        const CliArguments args(words, {{"board", true}, {"score", true}});
        const int score =
            args.Has("score") ? static_cast<int>(args.Integer("score", INT32_MIN, INT32_MAX)) : 0;
        GameTessaroCore::GameBoard board = BoardText::Parse(args.Text("board"), score);
        if (BoardText::Format(board) != args.Text("board")) std::abort();
        (void)board.Evaluate();
        for (char letter : std::string_view(". i - I _ r t j l h v o H V R T J L O")) {
            if (letter == ' ') continue;
            GameTessaroCore::GameBoard trial = board;
            if (trial.PlaySingleMove(letter, 0, 0, true) && HasFullLine(trial)) std::abort();
        }
    } catch (const CliUsageError&) {
    }
    return 0;
}
