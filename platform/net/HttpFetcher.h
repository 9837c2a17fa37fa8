#pragma once

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class ServiceWork;

// Fetches one http, https or file URL on a service worker and hands the result to the main
// thread. Bounded in every way: connect and total time-outs, a size cap checked as the
// bytes arrive, and at most a few redirects, which may only lead to http or https (a
// server never gets to point the app at a local file). A file URL is read as any outside
// file is: a regular file only, so a pipe or device never holds a worker. The app's
// downloads go through the one bound as platform::Bound<HttpFetcher>.
class HttpFetcher {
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

    explicit HttpFetcher(ServiceWork& work) : HttpFetcher(work, Limits{}) {}
    HttpFetcher(ServiceWork& work, Limits limits) : work_(work), limits_(limits) {}

    // done runs on the main thread, from the queue, once the fetch has ended either way.
    void Fetch(std::string url, Done done);
    // The same with a size cap of its own (the others are this fetcher's).
    void Fetch(std::string url, std::size_t maxBytes, Done done);

    // The fetch itself, on the calling thread; cancel (may be null) aborts it when raised.
    static Result FetchNow(const std::string& url, const Limits& limits,
                           const std::atomic<bool>* cancel);
    // Whether url names one of the schemes a fetch may start from.
    static bool IsFetchable(const std::string& url);
    // The file a file:// URL names (percent-decoded, host empty or "localhost"); nullopt
    // for any other URL, an empty path for a file URL naming no local file.
    static std::optional<std::filesystem::path> LocalFile(std::string_view url);

private:
    static void Start(ServiceWork& work, const Limits& limits, std::string url, Done done);

    ServiceWork& work_;
    Limits limits_;
};

}  // namespace platform
