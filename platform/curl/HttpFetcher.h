#pragma once

#include <atomic>
#include <string>
#include <utility>

#include "platform/net/HttpClient.h"

namespace platform {

class ServiceWork;

// The desktop's fetches, through curl, each on a service worker. A file URL is read as any
// outside file is: a regular file only, so a pipe or device never holds a worker.
class HttpFetcher final : public HttpClient {
public:
    explicit HttpFetcher(ServiceWork& work) : HttpFetcher(work, Limits{}) {}
    HttpFetcher(ServiceWork& work, Limits limits) : work_(work), limits_(limits) {}

    void Fetch(std::string url, const Limits& limits, Done done) override;
    // With the limits the fetcher was made with.
    void Fetch(std::string url, Done done) { Fetch(std::move(url), limits_, std::move(done)); }

    // The fetch itself, on the calling thread; cancel (may be null) aborts it when raised.
    static Result FetchNow(const std::string& url, const Limits& limits,
                           const std::atomic<bool>* cancel);

private:
    ServiceWork& work_;
    Limits limits_;
};

}  // namespace platform
