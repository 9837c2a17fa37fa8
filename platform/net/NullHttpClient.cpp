/*
 * Turns each fetch into a failed result posted to the queue, with the URL in its error text.
 */
#include "platform/net/NullHttpClient.h"

#include <utility>

#include "platform/routines/MainThreadQueue.h"

namespace platform {

void NullHttpClient::Fetch(std::string url, const Limits&, Done done) {
    queue_.Post([url = std::move(url), done = std::move(done)] {
        if (done) done({.ok = false, .status = 0, .body = {}, .error = "no downloads: " + url});
    });
}

}  // namespace platform
