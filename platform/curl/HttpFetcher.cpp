/*
 * Turns a URL into a body or an error line, within limits on size, time and redirects. Fetch runs
 * FetchNow on a service worker and posts the result to the work's queue, where done is called.
 * FetchNow refuses unfetchable URLs, reads local files through OutsideFile and gives the rest to
 * curl, whose callbacks fill a Transfer and can end it early.
 */
#include "platform/curl/HttpFetcher.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>
#include <utility>

#include "platform/files/OutsideFile.h"
#include "platform/net/ServiceWork.h"
#include "platform/routines/MainThreadQueue.h"

namespace platform {
namespace {

// What FetchNow shares with the curl callbacks through their user pointer. curl_easy_perform runs
// them on its own thread, so only cancel, raised from elsewhere, has to be atomic.
struct Transfer {
    std::string body;
    std::size_t maxBytes = 0;
    bool tooLarge = false;
    const std::atomic<bool>* cancel = nullptr;
};

std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    // Checked before appending, so body never passes maxBytes: with a limit of 100 and 90 held, 10
    // more bytes fit and 11 end the transfer.
    if (transfer->body.size() + bytes > transfer->maxBytes) {
        transfer->tooLarge = true;
        return 0;  // curl ends the transfer with a write error
    }
    transfer->body.append(data, bytes);
    return bytes;
}

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* transfer = static_cast<Transfer*>(user);
    // Any value but 0 makes curl abort; acquire pairs with a release store by whoever raises the
    // flag.
    return transfer->cancel && transfer->cancel->load(std::memory_order_acquire) ? 1 : 0;
}

// Workers may arrive here together; call_once makes the others wait until the global setup is
// done.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

HttpFetcher::Result HttpFetcher::FetchNow(const std::string& url, const Limits& limits,
                                          const std::atomic<bool>* cancel) {
    Result result;
    if (!IsFetchable(url)) {
        result.error = "not an http, https or file URL: " + url;
        return result;
    }
    if (const std::optional<std::filesystem::path> file = LocalFile(url)) {
        // An empty path, unlike no value, refuses the URL here instead of passing it on to curl.
        if (file->empty()) {
            result.error = "not a file of this machine: " + url;
            return result;
        }
        const OutsideFile::Result read = OutsideFile::Read(*file, {limits.maxBytes});
        if (!read) {
            result.error = read.error;
            return result;
        }
        result.ok = true;
        result.body = read.text;
        return result;
    }
    InitCurlOnce();
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) {
        result.error = "the transfer library could not start";
        return result;
    }
    Transfer transfer;
    transfer.maxBytes = limits.maxBytes;
    transfer.cancel = cancel;
    char errorText[CURL_ERROR_SIZE] = {};
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // Without file in this list, a web server cannot redirect the fetch to a local file.
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, limits.maxRedirects);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs);
    // Lets curl refuse a size announced up front; WriteBody counts the bytes that really arrive.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
    // Keeps curl from using signals for timeouts, which would affect the whole process while other
    // threads run.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &Progress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &transfer);
    // curl calls Progress only when this is 0, so cancelling depends on it.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(c, CURLOPT_USERAGENT, "plinkora");

    const CURLcode code = curl_easy_perform(c);
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &result.status);
    // Tested first: a refusal by WriteBody comes back as a plain write error, which would hide the
    // reason.
    if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        result.error = "larger than " + std::to_string(limits.maxBytes) + " bytes: " + url;
    } else if (code != CURLE_OK) {
        result.error =
            std::string(errorText[0] ? errorText : curl_easy_strerror(code)) + ": " + url;
    } else if (result.status >= 400) {
        // curl reports a completed 404 as CURLE_OK, so the status has to be checked separately.
        result.error = "HTTP status " + std::to_string(result.status) + ": " + url;
    } else {
        result.ok = true;
        result.body = std::move(transfer.body);
    }
    return result;
}

void HttpFetcher::Fetch(std::string url, const Limits& limits, Done done) {
    // The job captures work rather than this, so it does not need the fetcher to live on, only the
    // ServiceWork.
    ServiceWork& work = work_;
    work.Start(0.0, [&work, limits, url = std::move(url), done = std::move(done)] {
        // Shutting the workers down aborts a transfer in progress.
        Result result = FetchNow(url, limits, &work.stopFlag());
        // Once stopping, the result is dropped and done is not called.
        if (work.stopping()) return;
        work.queue().Post([done, result = std::move(result)]() mutable {
            if (done) done(std::move(result));
        });
    });
}

}  // namespace platform
