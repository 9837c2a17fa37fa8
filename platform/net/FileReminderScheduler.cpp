/*
 * Stores reminders as a JSON array on disk and reads the file afresh for each query, so no list is
 * held in memory. Schedule reads the list, adds one entry and writes everything back; CancelAll
 * writes an empty list. Pending is the view of All without what is already due, measured by the
 * same clock that Schedule uses to set due times. Write replaces the file in one step through a
 * temporary one.
 */
#include "platform/net/FileReminderScheduler.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <fstream>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/Folders.h"
#include "platform/Log.h"

namespace platform {
namespace {

using nlohmann::json;

std::int64_t SystemSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

FileReminderScheduler::FileReminderScheduler(std::filesystem::path file, WallClock clock,
                                             bool quiet)
    : file_(std::move(file)), clock_(clock ? std::move(clock) : WallClock(&SystemSeconds)) {
    // Shared by all schedulers of the process. A quiet one does not touch the flag, so a later one
    // that is not quiet can still give the notice.
    static std::atomic<bool> told{false};
    if (!quiet && !told.exchange(true)) {
        Log::Info("reminders are kept in " + file_.string() +
                  "; nothing shows them to a player who does not start the game");
    }
}

std::vector<Reminder> FileReminderScheduler::All() const {
    std::vector<Reminder> out;
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return out;
    std::ifstream in(file_);
    // Broken JSON gives a discarded value instead of an exception and so fails the array test
    // below.
    const json list = json::parse(in, nullptr, false);
    if (!list.is_array()) {
        Log::Error("the reminder list " + file_.string() + " is damaged; it reads as empty");
        return out;
    }
    for (const json& entry : list) {
        // The object test comes first because value() throws on anything else. A missing member
        // yields null, which fails its type test just as a wrong type does; one bad entry does not
        // cost the others.
        if (!entry.is_object() || !entry.value("due", json()).is_number_integer() ||
            !entry.value("title", json()).is_string() ||
            !entry.value("message", json()).is_string()) {
            Log::Warning("a damaged entry of " + file_.string() + " is left out");
            continue;
        }
        Reminder r;
        // The identifier and the icon are optional and fall back to 0 and an empty name.
        r.identifier = entry.value("identifier", 0);
        r.due = entry["due"].get<std::int64_t>();
        r.title = entry["title"].get<std::string>();
        r.message = entry["message"].get<std::string>();
        r.smallIcon = entry.value("icon", std::string());
        out.push_back(std::move(r));
    }
    return out;
}

std::vector<Reminder> FileReminderScheduler::Pending() const {
    std::vector<Reminder> out = All();
    const std::int64_t now = Now();
    // A reminder due exactly now counts as past. It is dropped from the answer only and stays in
    // the file.
    std::erase_if(out, [now](const Reminder& r) { return r.due <= now; });
    // Stable, so reminders due in the same second keep the order in which they were scheduled.
    std::stable_sort(out.begin(), out.end(),
                     [](const Reminder& a, const Reminder& b) { return a.due < b.due; });
    return out;
}

bool FileReminderScheduler::Write(const std::vector<Reminder>& reminders) const {
    json list = json::array();
    for (const Reminder& r : reminders) {
        list.push_back({{"identifier", r.identifier},
                        {"due", r.due},
                        {"title", r.title},
                        {"message", r.message},
                        {"icon", r.smallIcon}});
    }
    if (!Folders::Create(file_.parent_path())) return false;
    // The new list is written beside the old one and renamed over it, so a write that fails
    // halfway leaves the old list intact.
    const std::filesystem::path temporary = file_.string() + ".new";
    {
        // The inner block closes the stream before the rename.
        std::ofstream out(temporary, std::ios::trunc);
        out << list.dump(1);
        if (!out.flush()) {
            Log::Error("cannot write the reminder list " + temporary.string());
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, file_, ec);
    if (ec) Log::Error("cannot replace " + file_.string() + ": " + ec.message());
    return !ec;
}

void FileReminderScheduler::CancelAll() {
    Write({});
}

// Starts from All rather than Pending, so entries already due are kept until CancelAll. If the
// write fails, the file keeps its former list.
void FileReminderScheduler::Schedule(Reminder reminder, double delaySeconds) {
    std::vector<Reminder> reminders = All();
    // Negative delays count as zero and fractions round to the nearest second: at time 1000 a
    // delay of 90.6 gives 1091, and one of -5 gives 1000, which Pending leaves out at once.
    reminder.due = Now() + static_cast<std::int64_t>(std::llround(std::max(0.0, delaySeconds)));
    reminders.push_back(std::move(reminder));
    Write(reminders);
}

}  // namespace platform
