#pragma once

#include <string>

#include "platform/net/HttpClient.h"

namespace platform {

class MainThreadQueue;

// The client of a host that downloads nothing (a headless run built without one, a page
// before its fetches are wired): every fetch fails, on the main thread as any result lands,
// and says so.
class NullHttpClient final : public HttpClient {
public:
    explicit NullHttpClient(MainThreadQueue& queue) : HttpClient(Limits{}), queue_(queue) {}

    using HttpClient::Fetch;
    void Fetch(std::string url, const Limits& limits, Done done) override;

private:
    MainThreadQueue& queue_;
};

}  // namespace platform
