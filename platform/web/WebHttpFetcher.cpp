// The browser build's fetcher: the browser's fetch in place of curl, behind the same class
// the remote configuration and the promotion pictures call, with the same limits. The page
// cannot read local files, so only http and https URLs are fetched; the browser follows
// redirects itself, only to http and https, at most twenty.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <utility>

#include "platform/net/HttpFetcher.h"
#include "platform/net/ServiceWork.h"
#include "platform/routines/MainThreadQueue.h"

extern "C" void plk_fetch(int id, const char* url, int timeoutMs, int maxBytes);

namespace platform {
namespace {

struct Waiting {
    ServiceWork* work;
    HttpFetcher::Done done;
};

// The fetches out, by the number the page answers with; main thread only.
std::map<int, Waiting>& Fetches() {
    static std::map<int, Waiting> fetches;
    return fetches;
}

int nextFetch = 1;

}  // namespace

bool HttpFetcher::IsFetchable(const std::string& url) {
    std::string lower = url.substr(0, 8);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.starts_with("http://") || lower.starts_with("https://");
}

HttpFetcher::Result HttpFetcher::FetchNow(const std::string& url, const Limits&,
                                          const std::atomic<bool>*) {
    Result result;
    result.error = "a page cannot wait for a fetch: " + url;
    return result;
}

// A page has no files of its own to read: a file URL names none.
std::optional<std::filesystem::path> HttpFetcher::LocalFile(std::string_view url) {
    std::string lower(url.substr(0, 7));
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower != "file://") return std::nullopt;
    return std::filesystem::path();
}

void HttpFetcher::Fetch(std::string url, Done done) {
    Start(work_, limits_, std::move(url), std::move(done));
}

void HttpFetcher::Fetch(std::string url, std::size_t maxBytes, Done done) {
    Limits limits = limits_;
    limits.maxBytes = maxBytes;
    Start(work_, limits, std::move(url), std::move(done));
}

void HttpFetcher::Start(ServiceWork& work, const Limits& limits, std::string url, Done done) {
    if (!IsFetchable(url)) {
        Result result;
        result.error = "not an http or https URL: " + url;
        work.queue().Post([done = std::move(done), result = std::move(result)]() mutable {
            if (done) done(std::move(result));
        });
        return;
    }
    const int id = nextFetch++;
    Fetches().emplace(id, Waiting{&work, std::move(done)});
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
    platform::HttpFetcher::Result result;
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
