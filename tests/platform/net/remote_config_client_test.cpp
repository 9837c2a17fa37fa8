/*
 * Runs RemoteConfigClient against local files and a loopback server, on a clock the test moves by
 * hand. Fetch starts work that finishes only when Pump settles the jobs and drains the main
 * thread's queue; Activate then makes the fetched document readable. Clients of one test share a
 * state file, so a later client starts from what an earlier one saved, which is how a restart is
 * played out.
 */
#include "platform/net/RemoteConfigClient.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "platform/curl/HttpFetcher.h"
#include "platform/net/ServiceWork.h"
#include "platform/routines/MainThreadQueue.h"
#include "tests/platform/net/LoopbackHttpServer.h"
#include "tests/support/TempDir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using Status = RemoteConfigClient::FetchStatus;

class RemoteConfigClientTest : public ::testing::Test {
protected:
    // The client reads nowMs_ through the fixture at each call of its clock, so moving the field
    // also moves time for clients that already exist.
    std::unique_ptr<RemoteConfigClient> Client(const std::string& url) {
        return std::make_unique<RemoteConfigClient>(
            fetcher_, queue_, url, dir_.path() / "state.json", [this] { return nowMs_; });
    }
    std::string Document(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the URL is handed out.
        std::ofstream(dir_.path() / name) << text;
        return "file://" + (dir_.path() / name).string();
    }
    // One frame's worth: due work to its end, then the main thread's queue.
    void Pump() {
        // Several rounds, because a callback run by Drain may start or post more work, which the
        // next round then finishes.
        for (int i = 0; i < 3; ++i) {
            work_.Settle();
            queue_.Drain();
        }
    }
    bool FetchAndActivate(RemoteConfigClient& client) {
        bool fetched = false;
        client.Fetch(1.0, [&] { fetched = true; });
        Pump();
        // A fetch that failed or never reported stops here, so the active values stay as they were
        // and the caller sees false.
        if (!fetched || client.lastFetchStatus() != Status::Success) return false;
        client.Activate({});
        Pump();
        return true;
    }

    plinkora_test::TempDir dir_;
    MainThreadQueue queue_;
    // The order of these fields matters: the work takes the queue and the fetcher takes the work,
    // so each must be built after, and destroyed before, what it uses.
    ServiceWork work_{ServiceWork::Timing::Simulated, queue_, [] { return 0.0; }};
    HttpFetcher fetcher_{work_};
    std::int64_t nowMs_ = 1'700'000'000'000;
};

TEST_F(RemoteConfigClientTest, TypedValuesOfTheActiveDocument) {
    auto client = Client(
        Document("remote.json",
                 R"({"ShowOpenAds": 0, "big": 8589934593, "half": 1.5, "text": "12", "flag": true,
            "word": "abc", "list": [1]})"));
    ASSERT_TRUE(FetchAndActivate(*client));
    EXPECT_EQ(client->lastFetchTimeMs(), nowMs_);
    EXPECT_EQ(client->Keys().size(), 7u);
    EXPECT_EQ(client->Int64Value("ShowOpenAds"), 0);
    // 8589934593 is 2^33 + 1; cut to 32 bits it would read as 1.
    EXPECT_EQ(client->Int64Value("big"), 8589934593);
    EXPECT_EQ(client->Int64Value("text"), 12);
    EXPECT_EQ(client->Int64Value("flag"), 1);
    // A fraction is not rounded to an integer, and text counts as a number only if it holds one:
    // "12" gives 12, "abc" gives nothing.
    EXPECT_EQ(client->Int64Value("half"), std::nullopt);
    EXPECT_EQ(client->Int64Value("word"), std::nullopt);
    EXPECT_EQ(client->Int64Value("absent"), std::nullopt);
    EXPECT_EQ(client->DoubleValue("half"), 1.5);
    EXPECT_EQ(client->DoubleValue("text"), 12.0);
    EXPECT_EQ(client->StringValue("word"), "abc");
    EXPECT_EQ(client->StringValue("ShowOpenAds"), "0");
    EXPECT_EQ(client->StringValue("list"), "[1]");
}

// Fetching alone changes nothing readable; activation does, reports in a later frame, and
// is what the next run starts from.
TEST_F(RemoteConfigClientTest, ActivationReportsLaterAndPersistsAcrossRuns) {
    const std::string url = Document("remote.json", R"({"ShowOpenAds": 1})");
    {
        auto client = Client(url);
        client->Fetch(1.0, {});
        Pump();
        EXPECT_EQ(client->lastFetchStatus(), Status::Success);
        // The document has arrived but is not active yet, so no key can be read.
        EXPECT_TRUE(client->Keys().empty());
        bool changed = false;
        client->Activate([&](bool c) { changed = c; });
        // The new value is readable as soon as Activate returns, while its callback waits for the
        // queue to be drained.
        EXPECT_EQ(client->Int64Value("ShowOpenAds"), 1);
        EXPECT_FALSE(changed);
        Pump();
        EXPECT_TRUE(changed);
    }
    // With the document gone, the next client can get the value only from the saved state, and its
    // own fetch has to fail.
    fs::remove(dir_.path() / "remote.json");
    auto nextRun = Client(url);
    EXPECT_EQ(nextRun->Int64Value("ShowOpenAds"), 1);
    EXPECT_EQ(nextRun->lastFetchStatus(), Status::Success);
    // Five seconds is past the one-second cache lifetime given to Fetch, so the client really
    // tries again.
    nowMs_ += 5000;
    nextRun->Fetch(1.0, {});
    EXPECT_EQ(nextRun->lastFetchStatus(), Status::Pending);
    Pump();
    EXPECT_EQ(nextRun->lastFetchStatus(), Status::Failure);
    // A failed fetch also moves the last fetch time forward.
    EXPECT_EQ(nextRun->lastFetchTimeMs(), nowMs_);
    EXPECT_EQ(nextRun->Int64Value("ShowOpenAds"), 1);
}

TEST_F(RemoteConfigClientTest, FailedFetchesKeepTheActiveValues) {
    testing::LoopbackHttpServer server([](const std::string& path) {
        using Reply = testing::LoopbackHttpServer::Reply;
        if (path == "/not-json") return Reply::Ok("{nope");
        if (path == "/array") return Reply::Ok("[1, 2]");
        return Reply::Status(404);
    });
    auto client = Client(Document("remote.json", R"({"ShowOpenAds": 0})"));
    ASSERT_TRUE(FetchAndActivate(*client));
    for (const std::string& url :
         {server.Url("/missing"), server.Url("/not-json"), server.Url("/array"), std::string(),
          std::string("ftp://127.0.0.1/remote.json")}) {
        SCOPED_TRACE(url);
        auto again = Client(url);
        bool done = false;
        // Two seconds on, the previous fetch is older than the one-second lifetime, so each URL is
        // really tried instead of being answered from the cache.
        nowMs_ += 2000;
        again->Fetch(1.0, [&] { done = true; });
        Pump();
        EXPECT_TRUE(done);
        EXPECT_EQ(again->lastFetchStatus(), Status::Failure);
        // Activating after a failed fetch must not replace the active values with an empty or
        // broken document.
        again->Activate({});
        Pump();
        EXPECT_EQ(again->Int64Value("ShowOpenAds"), 0);
    }
}

TEST_F(RemoteConfigClientTest, AFetchWithinTheCacheLifetimeAsksNoServer) {
    testing::LoopbackHttpServer server(
        [](const std::string&) { return testing::LoopbackHttpServer::Reply::Ok(R"({"k": 2})"); });
    auto client = Client(server.Url("/config"));
    ASSERT_TRUE(FetchAndActivate(*client));
    // 500 ms after the first fetch is within the lifetime of 1.0 s, so the request count stays at
    // 1. The further 1000 ms below make it 1500 ms, and the server is asked again.
    nowMs_ += 500;
    client->Fetch(1.0, {});
    Pump();
    EXPECT_EQ(server.requests(), 1);
    nowMs_ += 1000;
    client->Fetch(1.0, {});
    Pump();
    EXPECT_EQ(server.requests(), 2);
    EXPECT_EQ(client->lastFetchStatus(), Status::Success);
}

TEST_F(RemoteConfigClientTest, ADamagedStateFileStartsEmpty) {
    // The first text is cut off; the other two are valid JSON with a wrong type in one field,
    // which is enough to drop the saved fetch status and time.
    for (const char* damaged :
         {"{\"active\": 3", R"({"active": {"a": 1}, "fetched": {}, "last_fetch_ok": "yes"})",
          R"({"active": {"a": 1}, "fetched": {}, "last_fetch_ms": "soon"})"}) {
        SCOPED_TRACE(damaged);
        std::ofstream(dir_.path() / "state.json") << damaged;
        auto client = Client("");
        EXPECT_EQ(client->lastFetchStatus(), Status::Failure);
        EXPECT_EQ(client->lastFetchTimeMs(), 0);
    }
}

// A document nested past the bound is no configuration: refused before it is parsed, so
// the state that holds it is never written out through a recursion that deep.
TEST_F(RemoteConfigClientTest, ADeepDocumentIsAFailedFetch) {
    // The brackets balance, so the text is well-formed JSON and only its depth can be the reason
    // for refusing it.
    const std::string deep = std::string(100'000, '[') + std::string(100'000, ']');
    auto client = Client(Document("deep.json", R"({"a": )" + deep + "}"));
    EXPECT_FALSE(FetchAndActivate(*client));
    EXPECT_EQ(client->lastFetchStatus(), Status::Failure);
    EXPECT_TRUE(client->Keys().empty());
}

// A state path holding anything but the client's own regular file is neither read nor
// replaced: a pipe would hold the start, a link would send the state elsewhere.
TEST_F(RemoteConfigClientTest, AStatePathThatIsNotARegularFileIsLeftAsItIs) {
    const fs::path state = dir_.path() / "state.json";
    // The target holds a valid state with the key "a", so following the link would show up as a
    // key below.
    std::ofstream(dir_.path() / "elsewhere.json") << R"({"active": {"a": 1}, "fetched": {}})";
    fs::create_symlink(dir_.path() / "elsewhere.json", state);
    auto client = Client(Document("remote.json", R"({"ShowOpenAds": 0})"));
    EXPECT_TRUE(client->Keys().empty()) << "the link was followed";
    // Fetching and activating still work in memory when the state cannot be saved.
    ASSERT_TRUE(FetchAndActivate(*client));
    // Replacing the path would remove the link, and writing through it would change the target;
    // the two checks cover both.
    EXPECT_TRUE(fs::is_symlink(state));
    std::ifstream in(dir_.path() / "elsewhere.json");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
              R"({"active": {"a": 1}, "fetched": {}})");
}

}  // namespace
}  // namespace platform
