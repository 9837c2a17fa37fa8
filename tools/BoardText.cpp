/*
 * Converts between a square board and its rows of cells joined by '/'. Parsing splits the text
 * into views, checks the row count, then each row's length and characters, and builds the board
 * only once all of that has passed. Bad text therefore ends in a UsageError before a board exists.
 * The score is not part of the text, so the caller passes it to the parser separately.
 */
#include "tools/BoardText.h"

#include <vector>

#include "platform/cli/UsageError.h"

namespace {

std::vector<std::string_view> SplitRows(std::string_view text) {
    std::vector<std::string_view> rows;
    std::size_t start = 0;
    // A '/' at the end still yields a last, empty row, so eight rows followed by '/' count as nine
    // and are refused.
    while (true) {
        std::size_t slash = text.find('/', start);
        // For the last row slash is npos, and npos - start is still larger than what remains, so
        // substr cuts the row at the end of the text.
        rows.push_back(text.substr(start, slash - start));
        if (slash == std::string_view::npos) return rows;
        start = slash + 1;
    }
}

}  // namespace

GameTessaroCore::GameBoard BoardText::Parse(std::string_view text, int score) {
    if (text.empty()) throw platform::UsageError("--board: empty board");
    std::vector<std::string_view> rows = SplitRows(text);
    int n = static_cast<int>(rows.size());
    if (n != 8 && n != 10) {
        throw platform::UsageError("--board: " + std::to_string(n) + " rows; a board has 8 or 10");
    }
    for (int r = 0; r < n; ++r) {
        if (static_cast<int>(rows[r].size()) != n) {
            throw platform::UsageError("--board: row " + std::to_string(r) + " has " +
                                       std::to_string(rows[r].size()) + " cells, expected " +
                                       std::to_string(n));
        }
        for (int c = 0; c < n; ++c) {
            char cell = rows[r][c];
            if (cell != '#' && cell != '.') {
                throw platform::UsageError("--board: row " + std::to_string(r) + " column " +
                                           std::to_string(c) + " is neither '#' nor '.'");
            }
        }
    }
    GameTessaroCore::GameBoard board(n);
    board.Init();
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            if (rows[r][c] == '#') board.SetPosition(r, c);
        }
    }
    board.score = score;
    return board;
}

std::string BoardText::Format(const GameTessaroCore::GameBoard& board) {
    std::string text;
    for (int r = 0; r < board.size; ++r) {
        if (r > 0) text += '/';
        for (int c = 0; c < board.size; ++c)
            text += board.CheckPosition(r, c) ? '#' : '.';
    }
    return text;
}
