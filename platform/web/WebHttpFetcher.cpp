// The page's answers come back through plk_fetch_done, by the number each fetch was given.
#include "platform/web/WebHttpFetcher.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <utility>

#include "platform/net/ServiceWork.h"
#include "platform/routines/MainThreadQueue.h"

extern "C" void plk_fetch(int id, const char* url, int timeoutMs, int maxBytes);

namespace platform {
namespace {

struct Waiting {
    ServiceWork* work;
    HttpClient::Done done;
};

// The fetches out, by the number the page answers with; main thread only.
std::map<int, Waiting>& Fetches() {
    static std::map<int, Waiting> fetches;
    return fetches;
}

int nextFetch = 1;

bool HttpOrHttps(const std::string& url) {
    std::string lower = url.substr(0, 8);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.starts_with("http://") || lower.starts_with("https://");
}

}  // namespace

void WebHttpFetcher::Fetch(std::string url, const Limits& limits, Done done) {
    if (!HttpOrHttps(url)) {
        Result result;
        result.error = "not an http or https URL: " + url;
        work_.queue().Post([done = std::move(done), result = std::move(result)]() mutable {
            if (done) done(std::move(result));
        });
        return;
    }
    const int id = nextFetch++;
    Fetches().emplace(id, Waiting{&work_, std::move(done)});
    const long total = std::max(limits.totalTimeoutMs, 1L);
    const std::size_t cap = std::min<std::size_t>(limits.maxBytes, 0x7fffffff);
    plk_fetch(id, url.c_str(), static_cast<int>(std::min(total, 0x7fffffffL)),
              static_cast<int>(cap));
}

}  // namespace platform

// The page's answer for one fetch; the result reaches the caller through the main-thread
// queue, as a worker's would.
extern "C" EMSCRIPTEN_KEEPALIVE void plk_fetch_done(int id, int ok, int status, const char* bytes,
                                                    int length, const char* error) {
    auto& fetches = platform::Fetches();
    const auto it = fetches.find(id);
    if (it == fetches.end()) return;
    platform::Waiting waiting = std::move(it->second);
    fetches.erase(it);
    if (waiting.work->stopping()) return;
    platform::HttpClient::Result result;
    result.ok = ok != 0;
    result.status = status;
    if (result.ok && bytes && length > 0)
        result.body.assign(bytes, static_cast<std::size_t>(length));
    if (!result.ok) result.error = error ? error : "the request failed";
    waiting.work->queue().Post(
        [done = std::move(waiting.done), result = std::move(result)]() mutable {
            if (done) done(std::move(result));
        });
}
