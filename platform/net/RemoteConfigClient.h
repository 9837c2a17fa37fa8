#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

class HttpClient;
class MainThreadQueue;

// The remote configuration service: a JSON object of keys and values fetched from a URL
// (http, https or file), activated on request, and typed reads of the active values. The
// fetched and active documents, the status and the time of the last fetch live in a state
// file, so the configuration activated in one run is the active one at the start of the
// next. Every completion runs on the main thread. The app's components use the one bound as
// platform::Bound<RemoteConfigClient>.
class RemoteConfigClient {
public:
    enum class FetchStatus { Success, Failure, Pending };
    // Milliseconds since the Unix epoch.
    using WallClock = std::function<std::int64_t()>;

    // An empty url means none is configured: every fetch fails.
    RemoteConfigClient(HttpClient& fetcher, MainThreadQueue& queue, std::string url,
                       std::filesystem::path stateFile, WallClock clock = {});

    // Fetches unless this client's last successful fetch is younger than
    // cacheLifetimeSeconds (the first fetch of a run always asks, so a run does not depend on
    // how long ago the last one ended); done runs once it has ended either way.
    void Fetch(double cacheLifetimeSeconds, std::function<void()> done);
    FetchStatus lastFetchStatus() const { return status_; }
    std::int64_t lastFetchTimeMs() const { return lastFetchMs_; }
    // Makes the fetched values the active ones at once; done(changed) is reported on the
    // main thread in a later frame.
    void Activate(std::function<void(bool)> done);

    std::vector<std::string> Keys() const;
    std::optional<std::int64_t> Int64Value(const std::string& key) const;
    std::optional<double> DoubleValue(const std::string& key) const;
    std::optional<std::string> StringValue(const std::string& key) const;

    // The state holds two documents of at most the fetch's size each.
    static constexpr std::size_t kMaxStateBytes = 4u << 20;

private:
    void Load();
    void Save() const;
    const nlohmann::json* Active(const std::string& key) const;

    HttpClient& fetcher_;
    MainThreadQueue& queue_;
    std::string url_;
    std::filesystem::path stateFile_;
    WallClock clock_;
    nlohmann::json fetched_ = nlohmann::json::object();
    nlohmann::json active_ = nlohmann::json::object();
    FetchStatus status_ = FetchStatus::Failure;
    std::int64_t lastFetchMs_ = 0;
    // In memory only: see Fetch.
    std::int64_t lastSuccessMs_ = 0;
    // A state path that holds what this client may not read (a pipe, a link, a file of
    // another user) is never replaced.
    bool keepStateFile_ = false;
};

}  // namespace platform
