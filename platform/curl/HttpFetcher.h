#pragma once

#include <atomic>
#include <string>

#include "platform/net/HttpClient.h"

namespace platform {

class ServiceWork;

// The desktop's fetches, through curl, each on a service worker. A file URL is read as any
// outside file is: a regular file only, so a pipe or device never holds a worker.
class HttpFetcher final : public HttpClient {
public:
    explicit HttpFetcher(ServiceWork& work) : HttpFetcher(work, Limits{}) {}
    HttpFetcher(ServiceWork& work, const Limits& limits) : HttpClient(limits), work_(work) {}

    using HttpClient::Fetch;
    void Fetch(std::string url, const Limits& limits, Done done) override;

    // The fetch itself, on the calling thread; cancel (may be null) aborts it when raised.
    static Result FetchNow(const std::string& url, const Limits& limits,
                           const std::atomic<bool>* cancel);

private:
    ServiceWork& work_;
};

}  // namespace platform
