/*
 * Reports the finished games of one board size and, if asked, writes the game in progress to a
 * moves file. Run checks the export path first, then works out figures and history from the
 * store's rows, prints them as JSON or as text, and writes the file last. Because of that order,
 * status 2 means nothing was printed, while status 1 comes after the whole report has gone out.
 */
#include "app/RecordsCommand.h"

#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>
#include <ostream>
#include <utility>

#include "app/OneLine.h"
#include "gameplay/GameRecorder.h"
#include "gameplay/GameRecords.h"
#include "platform/files/TargetFile.h"
#include "services/SavedGameKeys.h"

namespace plinkora {

namespace {

// A missing key and a value of another type both count as 0, so the caller needs no error path.
int IntValue(const platform::PrefsBackend& store, std::string_view key) {
    const platform::PrefValue* value = store.Find(key);
    const auto* number = value ? std::get_if<std::int32_t>(value) : nullptr;
    return number ? *number : 0;
}

// The key names are what readers of the JSON output depend on. The same shape serves the longest
// game and each history row.
nlohmann::json RowJson(const platform::GameRow& row) {
    return {{"started", row.startedAt},
            {"ended", row.endedAt},
            {"score", row.score},
            {"drops", row.drops},
            {"lines", row.lines},
            {"items_used", row.itemsUsed},
            {"continue_used", row.continueUsed},
            {"hints_used", row.hintsUsed}};
}

// Shown in the machine's time zone, to the minute; the JSON output keeps the raw number instead. A
// four-digit year gives 16 characters, well inside the buffer.
std::string LocalTime(std::int64_t seconds) {
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&time, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

// One decimal with rounding, so 12.34 prints as 12.3. snprintf cuts an overlong number to the
// buffer rather than writing past it.
std::string Fixed(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

}  // namespace

RecordsCommand::RecordsCommand(bool json, std::optional<std::filesystem::path> exportMoves)
    : json_(json), exportMoves_(std::move(exportMoves)) {}

int RecordsCommand::Run(const platform::PrefsBackend& store, int size, std::ostream& out,
                        std::ostream& err) const {
    // A target that is a link, a pipe or a device is a bad argument, told before anything
    // is printed; it is never replaced.
    std::string why;
    if (exportMoves_ && !platform::TargetFile::Check(*exportMoves_, why)) {
        err << "plinkora: records: --export-moves: " << OneLine(why) << '\n';
        return 2;
    }
    const std::vector<platform::GameRow>& games = store.Games();
    const GameRecords::Figures figures =
        GameRecords::Of(games, size, IntValue(store, SavedGameKeys::kBestScore));
    const std::vector<platform::GameRow> history = GameRecords::History(games, size, games.size());
    if (json_) {
        nlohmann::json rows = nlohmann::json::array();
        for (const platform::GameRow& row : history)
            rows.push_back(RowJson(row));
        nlohmann::json document = {
            {"size", size},
            {"games_played", figures.gamesPlayed},
            {"best", figures.best},
            {"mean", figures.mean},
            {"median", figures.median},
            {"lines", figures.lines},
            {"longest", figures.longest ? RowJson(*figures.longest) : nlohmann::json(nullptr)},
            {"history", rows}};
        out << document.dump() << '\n';
    } else {
        out << "board         " << size << "x" << size << '\n'
            << "games played  " << figures.gamesPlayed << '\n'
            << "best score    " << figures.best << '\n'
            << "mean score    " << Fixed(figures.mean) << '\n'
            << "median score  " << Fixed(figures.median) << '\n'
            << "total lines   " << figures.lines << '\n';
        if (figures.longest) {
            const platform::GameRow& longest = *figures.longest;
            // The times are in seconds, so their difference is the length of play: 1000 to 1090
            // prints as 90 s.
            out << "longest game  " << longest.drops << " drops, "
                << (longest.endedAt - longest.startedAt) << " s, score " << longest.score << '\n';
        }
        for (const platform::GameRow& row : history) {
            out << LocalTime(row.endedAt) << "  score " << row.score << "  drops " << row.drops
                << "  lines " << row.lines << "  items " << row.itemsUsed << "  continue "
                << (row.continueUsed ? "yes" : "no") << "  hints " << row.hintsUsed << '\n';
        }
    }
    // Written beside the target and renamed over it: a reader never sees half a file, and
    // a disk that fills on the way is a failure.
    if (exportMoves_ &&
        !platform::TargetFile::Replace(*exportMoves_,
                                       GameRecorder::MovesJson(size, store.Events()) + "\n", why)) {
        err << "plinkora: records: --export-moves: " << OneLine(why) << '\n';
        return 1;
    }
    return 0;
}

}  // namespace plinkora
