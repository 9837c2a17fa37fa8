/*
 * Holds two JSON objects: a successful Fetch replaces fetched_, Activate copies it over active_,
 * and the typed getters read only active_. A fetch not answered from the cache sets status_ to
 * Pending and ends in one finish lambda, which stamps the time, saves the state and then calls
 * done. The constructor loads the saved state, so a usable file restores both documents. The
 * finish lambda captures this, so the client must still exist when a fetch ends.
 */
#include "platform/net/RemoteConfigClient.h"

#include <chrono>
#include <cmath>
#include <utility>

#include "platform/files/OutsideFile.h"
#include "platform/files/OutsideJson.h"
#include "platform/files/TargetFile.h"
#include "platform/net/HttpClient.h"
#include "platform/routines/MainThreadQueue.h"
#include "platform/system/CharConv.h"
#include "platform/system/Folders.h"
#include "platform/system/Log.h"

namespace platform {
namespace {

using nlohmann::json;

std::int64_t SystemMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Accepts a text only if the number takes up all of it: "12" gives 12, while "12px" stops before
// the p and gives nullopt.
template <class T>
std::optional<T> ParseWhole(const std::string& text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = FromChars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

}  // namespace

// An empty clock is replaced by the system one, so Fetch can call clock_ without a test.
RemoteConfigClient::RemoteConfigClient(HttpClient& fetcher, MainThreadQueue& queue, std::string url,
                                       std::filesystem::path stateFile, WallClock clock)
    : fetcher_(fetcher),
      queue_(queue),
      url_(std::move(url)),
      stateFile_(std::move(stateFile)),
      clock_(clock ? std::move(clock) : WallClock(&SystemMs)) {
    Load();
}

void RemoteConfigClient::Load() {
    // The client's own file: a link there is someone else's doing, so it is not followed.
    const OutsideFile::Result file =
        OutsideFile::Read(stateFile_, {kMaxStateBytes, OutsideFile::Links::Refuse});
    // With no file the members keep their defaults: two empty objects and a status of Failure.
    if (file.absent()) return;
    if (!file) {
        // Nor replaced: what it holds or points to is not this client's to overwrite.
        keepStateFile_ = true;
        Log::Error(file.Message("the remote configuration state") +
                   "; starting without one, and it is left as it is");
        return;
    }
    std::string why;
    // A failed parse becomes a null value, which the object test below rejects.
    const json state = OutsideJson::Parse(file.text, why).value_or(json());
    // All of this is tested before the first assignment, so a damaged file is never half loaded.
    // keepStateFile_ stays false, so the next Save may replace it.
    if (!state.is_object() || !state.value("active", json()).is_object() ||
        !state.value("fetched", json()).is_object()) {
        Log::Error("the remote configuration state " + stateFile_.string() +
                   " is damaged; starting without one");
        return;
    }
    active_ = state["active"];
    fetched_ = state["fetched"];
    const json ok = state.value("last_fetch_ok", json());
    const json when = state.value("last_fetch_ms", json());
    // Anything but a true last_fetch_ok reads as Failure. lastSuccessMs_ is left at 0 even after a
    // Success, which is what makes the first Fetch of a run ask.
    status_ = ok.is_boolean() && ok.get<bool>() ? FetchStatus::Success : FetchStatus::Failure;
    lastFetchMs_ = when.is_number_integer() ? when.get<std::int64_t>() : 0;
}

void RemoteConfigClient::Save() const {
    // Pending is saved as false: if Activate saves during a fetch and the run ends there, the next
    // run starts with Failure.
    const json state = {{"active", active_},
                        {"fetched", fetched_},
                        {"last_fetch_ok", status_ == FetchStatus::Success},
                        {"last_fetch_ms", lastFetchMs_}};
    if (keepStateFile_ || !Folders::Create(stateFile_.parent_path())) return;
    // A new file renamed over the old one: a crash mid-write never leaves half a state. Its
    // documents were parsed within the nesting bound, so writing them out is bounded too.
    std::string error;
    if (!TargetFile::Replace(stateFile_, OutsideJson::Dump(state).value_or("{}"), error))
        Log::ErrorOnce("the remote configuration state is not saved: " + error);
}

void RemoteConfigClient::Fetch(double cacheLifetimeSeconds, std::function<void()> done) {
    const std::int64_t now = clock_();
    // The age counts from the last success of this run. With a lifetime of 60 seconds and a
    // success at 1000000 ms, a call at 1059999 is answered from the cache and one at 1060000
    // fetches. After a failure status_ is no longer Success, so the next call asks again.
    if (status_ == FetchStatus::Success && lastSuccessMs_ > 0 &&
        now - lastSuccessMs_ < static_cast<std::int64_t>(cacheLifetimeSeconds * 1000.0)) {
        queue_.Post(std::move(done));
        return;
    }
    status_ = FetchStatus::Pending;
    // A failure changes the time and the status but keeps fetched_ and lastSuccessMs_, so Activate
    // can still use the earlier values. Save comes before done, so a callback finds the result
    // already written if it could be.
    auto finish = [this, done = std::move(done)](bool ok, json document) {
        lastFetchMs_ = clock_();
        status_ = ok ? FetchStatus::Success : FetchStatus::Failure;
        if (ok) {
            fetched_ = std::move(document);
            lastSuccessMs_ = lastFetchMs_;
        }
        Save();
        if (done) done();
    };
    if (url_.empty()) {
        // A normal state for a player without one: nothing to warn a support engineer about.
        Log::Info("no remote configuration is configured; the fetch fails");
        // Posted rather than called here, so this failure arrives through the queue as a fetched
        // result does.
        queue_.Post([finish] { finish(false, json()); });
        return;
    }
    // Limits{} picks the default limits, not those the fetcher was built with. Their cap of 1 MiB
    // for a body is what kMaxStateBytes counts on when it allows 4 MiB for two documents.
    fetcher_.Fetch(url_, HttpClient::Limits{}, [finish, url = url_](HttpClient::Result result) {
        if (!result.ok) {
            Log::Warning("remote configuration fetch failed: " + result.error);
            finish(false, json());
            return;
        }
        std::string why;
        std::optional<json> document = OutsideJson::Parse(result.body, why);
        // Valid JSON of another kind, such as an array, fails here too; it has no parse error, so
        // the message adds why only when there is no document.
        if (!document || !document->is_object()) {
            Log::Error("the remote configuration from " + url + " is not a JSON object" +
                       (document ? std::string() : " (" + why + ")"));
            finish(false, json());
            return;
        }
        finish(true, std::move(*document));
    });
}

void RemoteConfigClient::Activate(std::function<void(bool)> done) {
    // Compared before the copy: when both are equal the file is not written and done gets false.
    const bool changed = active_ != fetched_;
    active_ = fetched_;
    if (changed) Save();
    queue_.Post([done = std::move(done), changed] {
        if (done) done(changed);
    });
}

std::vector<std::string> RemoteConfigClient::Keys() const {
    std::vector<std::string> keys;
    for (const auto& [key, value] : active_.items())
        keys.push_back(key);
    return keys;
}

// The pointer leads into active_ and holds only until Activate assigns it, so the getters use it
// at once and return copies.
const json* RemoteConfigClient::Active(const std::string& key) const {
    const auto it = active_.find(key);
    return it == active_.end() ? nullptr : &*it;
}

std::optional<std::int64_t> RemoteConfigClient::Int64Value(const std::string& key) const {
    const json* value = Active(key);
    if (!value) return std::nullopt;
    if (value->is_boolean()) return value->get<bool>() ? 1 : 0;
    if (value->is_number_integer()) return value->get<std::int64_t>();
    if (value->is_number_float()) {
        const double d = value->get<double>();
        // Only a whole number converts: 3.0 gives 3, and 3.5 gives nullopt. The bound keeps the
        // cast inside the 64-bit range, which ends near 9.22e18; NaN and infinity fail the test as
        // well.
        if (std::trunc(d) == d && std::fabs(d) < 9.2e18) return static_cast<std::int64_t>(d);
        return std::nullopt;
    }
    if (value->is_string()) return ParseWhole<std::int64_t>(value->get<std::string>());
    return std::nullopt;
}

std::optional<double> RemoteConfigClient::DoubleValue(const std::string& key) const {
    const json* value = Active(key);
    if (!value) return std::nullopt;
    if (value->is_boolean()) return value->get<bool>() ? 1.0 : 0.0;
    if (value->is_number()) return value->get<double>();
    if (value->is_string()) return ParseWhole<double>(value->get<std::string>());
    return std::nullopt;
}

std::optional<std::string> RemoteConfigClient::StringValue(const std::string& key) const {
    const json* value = Active(key);
    if (!value) return std::nullopt;
    // Returned as it is, since dump would put quotes around it. Other types come back as their
    // JSON text, so the boolean true gives "true".
    if (value->is_string()) return value->get<std::string>();
    return value->dump();
}

}  // namespace platform
