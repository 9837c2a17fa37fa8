/*
 * Runs the fetcher against a small HTTP server on this machine and against files in a temporary
 * directory, with limits small enough to hit quickly. The first two tests call FetchNow, which
 * hands back its result directly. The other two go through Fetch, where ServiceWork does the
 * transfer and the result comes back through a MainThreadQueue that the test has to drain.
 */
#include "platform/curl/HttpFetcher.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/net/ServiceWork.h"
#include "platform/routines/MainThreadQueue.h"
#include "tests/platform/net/LoopbackHttpServer.h"
#include "tests/support/TempDir.h"

namespace platform {
namespace {

using testing::LoopbackHttpServer;
using Reply = LoopbackHttpServer::Reply;

Reply Route(const std::string& path) {
    if (path == "/ok") return Reply::Ok(R"({"ShowOpenAds": 0})");
    if (path == "/chunked") return Reply::Ok(std::string(100, 'c'), true);
    if (path == "/big") return Reply::Ok(std::string(5000, 'b'));
    if (path == "/big-chunked") return Reply::Ok(std::string(5000, 'b'), true);
    // The reply waits 3 seconds, ten times the 300 ms that SmallLimits allows for a whole
    // transfer.
    if (path == "/slow") return Reply::Ok("late", false, std::chrono::seconds(3));
    if (path == "/to-ok") return Reply::Redirect("/ok");
    if (path == "/to-file") return Reply::Redirect("file:///etc/hostname");
    if (path == "/to-ftp") return Reply::Redirect("ftp://127.0.0.1/x");
    // Redirects to itself without end, so only the limit on redirects or the total time can stop
    // it; the case below expects the former.
    if (path == "/loop") return Reply::Redirect("/loop");
    return Reply::Status(404);
}

// The replies are sized around these: 100 bytes pass the limit of 1000 and 5000 do not.
HttpFetcher::Limits SmallLimits() {
    HttpFetcher::Limits limits;
    limits.connectTimeoutMs = 1000;
    limits.totalTimeoutMs = 300;
    limits.maxBytes = 1000;
    limits.maxRedirects = 3;
    return limits;
}

TEST(HttpFetcher, LoopbackCases) {
    LoopbackHttpServer server(&Route);
    struct Case {
        const char* path;
        bool ok;
        const char* bodyOrError;
    };
    // bodyOrError is the whole body when ok is true, and otherwise a part of the error. "edirect"
    // leaves out the first letter so that either case matches. The redirects to file and ftp have
    // to fail although a file URL given directly is read.
    const Case cases[] = {
        {"/ok", true, R"({"ShowOpenAds": 0})"},
        {"/chunked", true,
         "cccccccccccccccccccccccccccccccccccccccccccccccccc"
         "cccccccccccccccccccccccccccccccccccccccccccccccccc"},
        {"/to-ok", true, R"({"ShowOpenAds": 0})"},
        {"/missing", false, "HTTP status 404"},
        {"/big", false, "larger than 1000 bytes"},
        {"/big-chunked", false, "larger than 1000 bytes"},
        {"/to-file", false, ""},
        {"/to-ftp", false, ""},
        {"/loop", false, "edirect"},
        // Last: the server answers one connection at a time and this one keeps it busy.
        {"/slow", false, "timed out"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const HttpFetcher::Result result =
            HttpFetcher::FetchNow(server.Url(c.path), SmallLimits(), nullptr);
        EXPECT_EQ(result.ok, c.ok) << result.error;
        if (c.ok) {
            EXPECT_EQ(result.body, c.bodyOrError);
        } else {
            // A failed fetch hands over no partial body, even when bytes had arrived before the
            // limit was passed.
            EXPECT_TRUE(result.body.empty());
            EXPECT_NE(result.error.find(c.bodyOrError), std::string::npos) << result.error;
        }
    }
}

TEST(HttpFetcher, FileUrlsAndRefusedSchemes) {
    const plinkora_test::TempDir temp;
    const std::filesystem::path& dir = temp.path();
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before it is fetched.
    std::ofstream(dir / "config.json") << R"({"a": 1})";
    std::ofstream(dir / "big.json") << std::string(2000, ' ');

    auto fetch = [](const std::string& url) {
        return HttpFetcher::FetchNow(url, SmallLimits(), nullptr);
    };
    const auto good = fetch("file://" + (dir / "config.json").string());
    EXPECT_TRUE(good.ok) << good.error;
    EXPECT_EQ(good.body, R"({"a": 1})");
    EXPECT_FALSE(fetch("file://" + (dir / "absent.json").string()).ok);
    EXPECT_NE(fetch("file://" + (dir / "big.json").string()).error.find("larger than"),
              std::string::npos);
    // A file URL is read as any outside file is: a pipe without a writer or an endless
    // device is refused at once, and only this machine's files are read.
    ASSERT_EQ(::mkfifo((dir / "pipe.json").c_str(), 0600), 0);
    for (const std::string& url :
         {"file://" + (dir / "pipe.json").string(), std::string("file:///dev/zero")}) {
        const auto special = fetch(url);
        EXPECT_FALSE(special.ok);
        EXPECT_NE(special.error.find("is not a regular file"), std::string::npos) << special.error;
    }
    // The path is that of a file that exists, so the host name alone causes the refusal; localhost
    // is accepted below.
    EXPECT_FALSE(fetch("file://elsewhere" + (dir / "config.json").string()).ok);
    EXPECT_TRUE(fetch("file://localhost" + (dir / "config.json").string()).ok);
    const auto refused = fetch("ftp://127.0.0.1/config.json");
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.error.find("not an http, https or file URL"), std::string::npos);
    EXPECT_FALSE(fetch("").ok);
}

TEST(HttpFetcher, ResultReachesTheMainThreadThroughTheQueue) {
    LoopbackHttpServer server(&Route);
    MainThreadQueue queue;
    ServiceWork work(ServiceWork::Timing::RealTime, queue);
    HttpFetcher fetcher(work, SmallLimits());
    const auto mainThread = std::this_thread::get_id();
    bool called = false;
    // The callback runs inside Drain on this thread, so it can set called without a lock.
    fetcher.Fetch(server.Url("/ok"), [&](HttpFetcher::Result result) {
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        EXPECT_TRUE(result.ok);
        called = true;
    });
    // Waits at most about 5 seconds, 500 rounds of 10 ms, and stops as soon as the result has
    // come.
    for (int i = 0; i < 500 && !called; ++i) {
        queue.Drain();
        if (!called) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(called);
}

TEST(HttpFetcher, ShuttingDownAbortsASlowTransferAndPostsNothing) {
    LoopbackHttpServer server(&Route);
    MainThreadQueue queue;
    {
        ServiceWork work(ServiceWork::Timing::RealTime, queue);
        HttpFetcher::Limits patient = SmallLimits();
        // 20 seconds is far more than the 3 the reply takes, so the time limit cannot be what ends
        // this transfer.
        patient.totalTimeoutMs = 20000;
        HttpFetcher fetcher(work, patient);
        fetcher.Fetch(server.Url("/slow"), [](HttpFetcher::Result) { FAIL(); });
        // Gives the transfer time to start. The block then ends, and the fetcher is destroyed
        // before the work it uses.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // The queue outlives the block and is not drained, so a result posted during the shutdown
    // would still be counted here.
    EXPECT_EQ(queue.pending(), 0);
}

}  // namespace
}  // namespace platform
