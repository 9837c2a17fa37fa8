/*
 * Keeps reminders as a JSON array in one file and reads it again for each query, so no list is
 * cached in memory. Schedule reads the whole list, appends to it and writes it back; CancelAll
 * writes an empty one; Pending filters and sorts what All returns. Mutable flags link the const
 * methods: looked_ records that a read was tried, and refused_ ends reading and writing for the
 * life of the object.
 */
#include "platform/net/FileReminderScheduler.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <optional>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/files/OutsideFile.h"
#include "platform/files/OutsideJson.h"
#include "platform/files/TargetFile.h"
#include "platform/system/Folders.h"
#include "platform/system/Log.h"

namespace platform {
namespace {

using nlohmann::json;

std::int64_t SystemSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

// An empty clock falls back to the system one, so Now can call clock_ without a test.
FileReminderScheduler::FileReminderScheduler(std::filesystem::path file, WallClock clock,
                                             bool quiet)
    : file_(std::move(file)), clock_(clock ? std::move(clock) : WallClock(&SystemSeconds)) {
    // Shared by every instance in the process: the exchange lets one of them log the notice. A
    // quiet instance stops before the exchange and so does not use it up.
    static std::atomic<bool> told{false};
    if (!quiet && !told.exchange(true)) {
        Log::Info("reminders are kept in " + file_.string() +
                  "; nothing shows them to a player who does not start the game");
    }
}

void FileReminderScheduler::Refuse(const std::string& why) const {
    unreadable_ = refused_ = true;
    Log::ErrorOnce(why + "; reminders are not kept this run");
}

std::vector<Reminder> FileReminderScheduler::All() const {
    std::vector<Reminder> out;
    unreadable_ = false;
    looked_ = true;
    // unreadable_ was cleared just above, so a refused file has to set it again on each call.
    if (refused_) {
        unreadable_ = true;
        return out;
    }
    // The game's own file: a link there is not the game's doing, so it is not followed.
    const OutsideFile::Result file =
        OutsideFile::Read(file_, {kMaxBytes, OutsideFile::Links::Refuse});
    // No file yet is an empty list, not a failure: unreadable_ stays false.
    if (file.absent()) return out;
    if (!file) {
        // Not replaced either: what it holds, or points to, is someone else's.
        Refuse(file.Message("the reminder list"));
        return out;
    }
    std::string why;
    const std::optional<json> list = OutsideJson::Parse(file.text, why);
    // Damage is not a refusal: refused_ stays false, so the next Write may replace the file, and a
    // Schedule after this starts a new list.
    if (!list || !list->is_array()) {
        unreadable_ = true;
        Log::ErrorOnce("the reminder list " + file_.string() + " is damaged; it reads as empty");
        return out;
    }
    for (const json& entry : *list) {
        // is_object comes first because value() throws on other types. A missing member gives the
        // null default, which fails its type test.
        if (!entry.is_object() || !entry.value("due", json()).is_number_integer() ||
            !entry.value("title", json()).is_string() ||
            !entry.value("message", json()).is_string()) {
            Log::WarningOnce("a damaged entry of " + file_.string() + " is left out");
            continue;
        }
        // The optional members are read only when of their type: a wrong one is no reason
        // to lose the reminder, nor to throw.
        const json identifier = entry.value("identifier", json());
        const json icon = entry.value("icon", json());
        Reminder r;
        r.identifier = identifier.is_number_integer() ? identifier.get<int>() : 0;
        r.due = entry["due"].get<std::int64_t>();
        r.title = entry["title"].get<std::string>();
        r.message = entry["message"].get<std::string>();
        r.smallIcon = icon.is_string() ? icon.get<std::string>() : std::string();
        out.push_back(std::move(r));
    }
    return out;
}

std::vector<Reminder> FileReminderScheduler::Pending() const {
    std::vector<Reminder> out = All();
    const std::int64_t now = Now();
    // A reminder due exactly now counts as past: at 100, one due at 100 goes and one due at 101
    // stays.
    std::erase_if(out, [now](const Reminder& r) { return r.due <= now; });
    // Stable, so reminders with the same due time keep their order in the file.
    std::stable_sort(out.begin(), out.end(),
                     [](const Reminder& a, const Reminder& b) { return a.due < b.due; });
    return out;
}

bool FileReminderScheduler::Write(const std::vector<Reminder>& reminders) const {
    json list = json::array();
    for (const Reminder& r : reminders) {
        // Only these five members are stored; the rest of a Reminder is back at its defaults after
        // a read.
        list.push_back({{"identifier", r.identifier},
                        {"due", r.due},
                        {"title", r.title},
                        {"message", r.message},
                        {"icon", r.smallIcon}});
    }
    // A list never looked at this run is read first: one it may not read is not replaced.
    if (!looked_) All();
    if (refused_) return false;
    if (!Folders::Create(file_.parent_path())) return false;
    std::string error;
    // A failed check refuses the file for good, while a failed Replace below loses only this save
    // and the next Write tries again.
    if (!TargetFile::Check(file_, error)) {
        Refuse("the reminder list " + error);
        return false;
    }
    // Invalid UTF-8 in a text is written as the replacement character; the default handler would
    // throw.
    if (!TargetFile::Replace(file_, list.dump(1, ' ', false, json::error_handler_t::replace),
                             error)) {
        Log::ErrorOnce("the reminder list is not saved: " + error);
        return false;
    }
    return true;
}

void FileReminderScheduler::CancelAll() {
    Write({});
}

void FileReminderScheduler::Schedule(Reminder reminder, double delaySeconds) {
    // All rather than Pending: reminders already past stay in the file until CancelAll.
    std::vector<Reminder> reminders = All();
    // A negative delay counts as zero and halves round up: at 1000, a delay of 2.5 gives 1003 and
    // -5 gives 1000.
    reminder.due = Now() + static_cast<std::int64_t>(std::llround(std::max(0.0, delaySeconds)));
    reminders.push_back(std::move(reminder));
    Write(reminders);
}

}  // namespace platform
