#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Fetches http, https and file URLs for the app's services (the remote configuration, the
// promotion's pictures) and hands each result to the main thread. A back end does the
// transfer (curl on the desktop); every one keeps to the limits of the request: connect and
// total time-outs, a size cap checked as the bytes arrive, and a few redirects, which may
// only lead to http or https (a server never gets to point the app at a local file).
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

    virtual ~HttpClient() = default;
    // done runs on the main thread, from the queue, once the fetch has ended either way; a
    // client shut down before then never calls it.
    virtual void Fetch(std::string url, const Limits& limits, Done done) = 0;

    // Whether url names one of the schemes a fetch may start from.
    static bool IsFetchable(const std::string& url);
    // The file a file:// URL names (percent-decoded, host empty or "localhost"); nullopt
    // for any other URL, an empty path for a file URL naming no local file.
    static std::optional<std::filesystem::path> LocalFile(std::string_view url);

    // The client the app's components fetch with (not owned; null unbinds); returns the one
    // before.
    static HttpClient* Bind(HttpClient* client);
    static HttpClient* Bound();
};

}  // namespace platform
