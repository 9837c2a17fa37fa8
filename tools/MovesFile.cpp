/*
 * Turns the JSON text of a recorded game into a board size and an ordered list of drops, rejecting
 * malformed input with a `UsageError`. `Read` loads the file under a size limit and hands its text
 * to `Parse`, which checks each value's type before converting it. Only the form is checked here,
 * not whether a piece fits where it was dropped.
 */
#include "tools/MovesFile.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/cli/UsageError.h"
#include "platform/files/OutsideFile.h"
#include "platform/files/OutsideJson.h"
#include "tools/PieceLetters.h"

namespace {

using nlohmann::json;

// Requires a JSON integer, so 3.0 and "3" are refused like a missing key.
std::int32_t Coordinate(const json& move, const char* key, const std::string& where) {
    auto found = move.find(key);
    if (found == move.end() || !found->is_number_integer()) {
        throw platform::UsageError(where + ": \"" + key + "\" must be a whole number");
    }
    // Read as 64 bits and range-checked before narrowing; otherwise 4294967296 would become 0 and
    // pass.
    const auto value = found->get<std::int64_t>();
    if (value < 0 || value > 9)
        throw platform::UsageError(where + ": \"" + key + "\" is off the board");
    return static_cast<std::int32_t>(value);
}

// An empty string gets through, so callers check the length themselves.
std::string Letters(const json& move, const char* key, const std::string& where) {
    auto found = move.find(key);
    if (found == move.end() || !found->is_string()) {
        throw platform::UsageError(where + ": \"" + key + "\" must be a string of piece letters");
    }
    return PieceLetters::Parse(key, found->get<std::string>());
}

}  // namespace

MovesFile MovesFile::Read(const std::string& path) {
    const platform::OutsideFile::Result file =
        platform::OutsideFile::Read(path, {platform::OutsideFile::kDocumentLimit});
    if (!file) throw platform::UsageError("--moves: " + file.Message("the moves file"));
    return Parse(file.text, path);
}

MovesFile MovesFile::Parse(const std::string& text, const std::string& source) {
    std::string error;
    const std::optional<json> parsed = platform::OutsideJson::Parse(text, error);
    if (!parsed) throw platform::UsageError(source + ": not a JSON object (" + error + ")");
    const json& document = *parsed;
    if (!document.is_object()) throw platform::UsageError(source + ": not a JSON object");
    MovesFile result;
    auto size = document.find("size");
    // The order of the tests matters: the type is checked before `get`, which would throw its own
    // exception on a string and cut 8.5 down to 8.
    if (size == document.end() || !size->is_number_integer() ||
        (size->get<std::int64_t>() != 8 && size->get<std::int64_t>() != 10)) {
        throw platform::UsageError(source + ": \"size\" must be 8 or 10");
    }
    result.size = size->get<int>();
    auto moves = document.find("moves");
    if (moves == document.end() || !moves->is_array()) {
        throw platform::UsageError(source + ": \"moves\" must be an array");
    }
    for (std::size_t i = 0; i < moves->size(); ++i) {
        const json& move = (*moves)[i];
        // Moves are counted from 0 in messages, so the second entry is "move 1".
        const std::string where = source + ": move " + std::to_string(i);
        if (!move.is_object()) throw platform::UsageError(where + ": not an object");
        GameTessaroCore::GameReview::Drop drop;
        std::string piece = Letters(move, "piece", where);
        if (piece.size() != 1) throw platform::UsageError(where + ": \"piece\" must be one letter");
        drop.piece = piece[0];
        drop.row = Coordinate(move, "row", where);
        drop.column = Coordinate(move, "column", where);
        // Without a tray the drop keeps its default one; a tray that is present but empty is an
        // error.
        if (move.contains("tray")) {
            drop.tray = Letters(move, "tray", where);
            if (drop.tray.empty() || drop.tray.size() > 3) {
                throw platform::UsageError(where + ": \"tray\" must hold 1 to 3 letters");
            }
        }
        result.moves.push_back(std::move(drop));
    }
    return result;
}
