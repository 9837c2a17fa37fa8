#include "platform/net/RemoteConfigClient.h"

#include <chrono>
#include <cmath>
#include <fstream>
#include <system_error>
#include <utility>

#include "platform/CharConv.h"
#include "platform/Folders.h"
#include "platform/Log.h"
#include "platform/MainThreadQueue.h"
#include "platform/net/HttpFetcher.h"

namespace platform {
namespace {

RemoteConfigClient* bound = nullptr;

using nlohmann::json;

std::int64_t SystemMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

template <class T>
std::optional<T> ParseWhole(const std::string& text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = FromChars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

}  // namespace

RemoteConfigClient::RemoteConfigClient(HttpFetcher& fetcher, MainThreadQueue& queue,
                                       std::string url, std::filesystem::path stateFile,
                                       WallClock clock)
    : fetcher_(fetcher),
      queue_(queue),
      url_(std::move(url)),
      stateFile_(std::move(stateFile)),
      clock_(clock ? std::move(clock) : WallClock(&SystemMs)) {
    Load();
}

void RemoteConfigClient::Load() {
    std::error_code ec;
    if (!std::filesystem::exists(stateFile_, ec)) return;
    std::ifstream in(stateFile_);
    const json state = json::parse(in, nullptr, false);
    if (!state.is_object() || !state.value("active", json()).is_object() ||
        !state.value("fetched", json()).is_object()) {
        Log::Error("the remote configuration state " + stateFile_.string() +
                   " is damaged; starting without one");
        return;
    }
    active_ = state["active"];
    fetched_ = state["fetched"];
    status_ = state.value("last_fetch_ok", false) ? FetchStatus::Success : FetchStatus::Failure;
    lastFetchMs_ = state.value("last_fetch_ms", std::int64_t{0});
}

void RemoteConfigClient::Save() const {
    const json state = {{"active", active_},
                        {"fetched", fetched_},
                        {"last_fetch_ok", status_ == FetchStatus::Success},
                        {"last_fetch_ms", lastFetchMs_}};
    if (!Folders::Create(stateFile_.parent_path())) return;
    // A new file renamed over the old one: a crash mid-write never leaves half a state.
    const std::filesystem::path temporary = stateFile_.string() + ".new";
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << state.dump();
        if (!out.flush()) {
            Log::Error("cannot write the remote configuration state " + temporary.string());
            return;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, stateFile_, ec);
    if (ec) Log::Error("cannot replace " + stateFile_.string() + ": " + ec.message());
}

void RemoteConfigClient::Fetch(double cacheLifetimeSeconds, std::function<void()> done) {
    const std::int64_t now = clock_();
    if (status_ == FetchStatus::Success && lastSuccessMs_ > 0 &&
        now - lastSuccessMs_ < static_cast<std::int64_t>(cacheLifetimeSeconds * 1000.0)) {
        queue_.Post(std::move(done));
        return;
    }
    status_ = FetchStatus::Pending;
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
        queue_.Post([finish] { finish(false, json()); });
        return;
    }
    fetcher_.Fetch(url_, [finish, url = url_](HttpFetcher::Result result) {
        if (!result.ok) {
            Log::Warning("remote configuration fetch failed: " + result.error);
            finish(false, json());
            return;
        }
        json document = json::parse(result.body, nullptr, false);
        if (!document.is_object()) {
            Log::Error("the remote configuration from " + url + " is not a JSON object");
            finish(false, json());
            return;
        }
        finish(true, std::move(document));
    });
}

void RemoteConfigClient::Activate(std::function<void(bool)> done) {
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
    if (value->is_string()) return value->get<std::string>();
    return value->dump();
}

RemoteConfigClient* RemoteConfigClient::Bind(RemoteConfigClient* client) {
    RemoteConfigClient* before = bound;
    bound = client;
    return before;
}

RemoteConfigClient* RemoteConfigClient::Bound() {
    return bound;
}

}  // namespace platform
