#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

// Fetches http, https and file URLs for the app's services (the remote configuration, the
// promotion's pictures) and hands each result to the main thread. A back end does the
// transfer (curl on the desktop); every one keeps to the limits of the request: connect and
// total time-outs, a size cap checked as the bytes arrive, and a few redirects, which may
// only lead to http or https (a server never gets to point the app at a local file). The
// app's downloads go through the one bound as platform::Bound<HttpClient>.
class HttpClient {
public:
    struct Limits {
        long connectTimeoutMs = 5000;
        long totalTimeoutMs = 15000;
        std::size_t maxBytes = 1 << 20;
        long maxRedirects = 3;
    };
    struct Result {
        bool ok = false;
        // The HTTP status (0 for file URLs and failures before a response).
        long status = 0;
        std::string body;
        // Why it failed, for the log; empty when ok.
        std::string error;
    };
    using Done = std::function<void(Result)>;

    // limits are this client's own, for the fetches that name none.
    explicit HttpClient(const Limits& limits) : limits_(limits) {}
    virtual ~HttpClient() = default;

    // done runs on the main thread, from the queue, once the fetch has ended either way; a
    // client shut down before then never calls it.
    virtual void Fetch(std::string url, const Limits& limits, Done done) = 0;
    // With this client's limits.
    void Fetch(std::string url, Done done) { Fetch(std::move(url), limits_, std::move(done)); }
    // With this client's time-outs and redirects and a size cap of the caller's.
    void Fetch(std::string url, std::size_t maxBytes, Done done);

    const Limits& limits() const { return limits_; }

    // Whether url names one of the schemes a fetch may start from.
    static bool IsFetchable(const std::string& url);
    // The file a file:// URL names (percent-decoded, host empty or "localhost"); nullopt
    // for any other URL, an empty path for a file URL naming no local file.
    static std::optional<std::filesystem::path> LocalFile(std::string_view url);

private:
    Limits limits_;
};

}  // namespace platform
