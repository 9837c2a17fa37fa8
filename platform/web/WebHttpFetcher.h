#pragma once

#include <string>

#include "platform/net/HttpClient.h"

namespace platform {

class ServiceWork;

// The browser's fetches: fetch() with an AbortController for the total time-out and the size
// cap checked on Content-Length and on every chunk, status 400 and up an error. A page has no
// files to read, so only http and https URLs are fetched; the browser follows redirects
// itself, only to http and https, at most twenty. Each result reaches the caller through the
// main-thread queue, as a worker's does.
class WebHttpFetcher final : public HttpClient {
public:
    explicit WebHttpFetcher(ServiceWork& work) : HttpClient(Limits{}), work_(work) {}

    using HttpClient::Fetch;
    void Fetch(std::string url, const Limits& limits, Done done) override;

private:
    ServiceWork& work_;
};

}  // namespace platform
