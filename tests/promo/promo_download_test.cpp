#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <optional>
#include <string>

#include "tests/platform/net/LoopbackHttpServer.h"
#include "tests/promo/PromoWorld.h"

namespace plinkora {
namespace {

using platform::testing::LoopbackHttpServer;
using Reply = LoopbackHttpServer::Reply;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::json;
using testing::PromoWorld;

class PromotionDownloadTest : public PromoWorld {
protected:
    // Short time-outs, so that a slow server shows in a test's time.
    platform::HttpFetcher shortFetcher{work, {.connectTimeoutMs = 1000, .totalTimeoutMs = 400}};
    // Built after the base class's members, this binding takes the place of the fixture's fetcher,
    // and it is undone before the base's own bindings are.
    platform::Binding<platform::HttpClient> boundFetcher{&shortFetcher};

    // Maps each path to one canned reply, with 404 for the rest. The huge bodies are 1,048,586
    // bytes, ten over a mebibyte, and go out both with and without the chunked flag. The slow
    // reply takes two seconds against a total time-out of 400 ms. One redirect leads to a local
    // file and one to itself, while /to-icon.png leads to a good picture.
    static Reply Route(const std::string& path) {
        static const std::string png = Png(24, 24);
        if (path == "/icon.png") return Reply::Ok(png);
        if (path == "/icon-chunked.png") return Reply::Ok(png, true);
        if (path == "/slow.png") return Reply::Ok(png, false, std::chrono::seconds(2));
        if (path == "/huge.png") return Reply::Ok(std::string((1u << 20) + 10, 'x'));
        if (path == "/huge-chunked.png") return Reply::Ok(std::string((1u << 20) + 10, 'x'), true);
        if (path == "/page.png") return Reply::Ok("<html><body>hello</body></html>");
        if (path == "/to-file.png") return Reply::Redirect("file:///etc/hostname");
        if (path == "/to-icon.png") return Reply::Redirect("/icon.png");
        if (path == "/loop.png") return Reply::Redirect("/loop.png");
        return Reply::Status(404);
    }
};

TEST_F(PromotionDownloadTest, AFailedDownloadShowsNothingCachesNothingAndSaysWhy) {
    LoopbackHttpServer server(&Route);
    const std::string notPicture = File("notes.png", "plain text, not a picture");
    // Opening a pipe for reading waits for a writer, past any time-out.
    ASSERT_EQ(mkfifo((temp / "pipe.png").c_str(), 0600), 0);
    // The second field is a part of a log line, not the whole of it; "imed out" matches with
    // either a capital or a small t.
    struct Case {
        std::string url;
        const char* why;
    };
    // The rows cover a bad status, too many bytes, contents that are no picture, redirects that
    // must not succeed, local paths that are missing or not regular files, and a scheme that is
    // not handled.
    const Case cases[] = {
        {server.Url("/missing.png"), "HTTP status 404"},
        {server.Url("/huge.png"), "larger than"},
        {server.Url("/huge-chunked.png"), "larger than"},
        {server.Url("/page.png"), "not a PNG picture"},
        {server.Url("/to-file.png"), "to-file.png"},
        {server.Url("/loop.png"), "loop.png"},
        {"file://" + (temp / "absent.png").string(), "absent.png"},
        {notPicture, "not a PNG picture"},
        {"file://" + (temp / "pipe.png").string(), "not a regular file"},
        {"file://" + temp.path().string(), "not a regular file"},
        {"ftp://127.0.0.1/icon.png", "not an http, https or file URL"},
        // Last: the one-connection server sleeps on it past the client's time-out.
        {server.Url("/slow.png"), "imed out"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // Without this, a reason logged for an earlier row could satisfy the checks of this one.
        log.clear();
        // The same URL serves as icon and as large picture, so the button and the panel both meet
        // the failure.
        Rebuild(json::array({Record("Fail", "fail", 1, c.url, c.url)}).dump());
        Settle();
        // Comes before the button view is made; the tests that make only a panel do without it.
        DataManager::ShowCross(1);
        auto* button = MakeView<AppPromotionController>();
        auto* panel = MakeView<PanelPromotion>();
        Settle();
        EXPECT_FALSE(button->button->activeSelf());
        EXPECT_FALSE(Shown(button).valid());
        EXPECT_FALSE(panel->IsShown());
        EXPECT_THAT(Cached(), IsEmpty());
        EXPECT_TRUE(Logged("the icon of fail is not cached"));
        EXPECT_TRUE(Logged("is not shown"));
        EXPECT_TRUE(Logged(c.why));
        // Nothing is tried again until the next setup.
        const int requests = server.requests();
        Seconds(2.0f);
        EXPECT_EQ(server.requests(), requests);
    }
}

// FileUrl and LocalFile must undo each other. The percent sign has to be escaped as well: left
// bare in "100%.png", it would read as the start of an escape. This needs no runtime, hence a
// plain TEST.
TEST(PromotionPictures, FileUrlsNameTheirFileWhateverItsCharacters) {
    for (const char* path :
         {"/tmp/plain.png", "/tmp/with space/100%.png", "/tmp/h\xc3\xa9/#?.png"}) {
        const std::string url = PromotionPictures::FileUrl(path);
        // Nothing a URL reader would take for the end of the path or a query.
        EXPECT_EQ(url.find_first_of(" #?"), std::string::npos) << url;
        EXPECT_EQ(PromotionPictures::LocalFile(url), std::filesystem::path(path)) << url;
    }
    // The scheme is matched in any case, localhost counts as this machine, and %20 comes back as a
    // space.
    EXPECT_EQ(PromotionPictures::LocalFile("FILE://localhost/tmp/a%20b.png"),
              std::filesystem::path("/tmp/a b.png"));
    // A URL that is not a file URL gives no path at all.
    EXPECT_FALSE(PromotionPictures::LocalFile("https://example.com/a.png"));
}

TEST_F(PromotionDownloadTest, AGoodPictureIsCachedAsFetchedAndShown) {
    LoopbackHttpServer server(&Route);
    const std::string png = Png(24, 24);
    for (const char* path : {"/icon.png", "/icon-chunked.png", "/to-icon.png"}) {
        SCOPED_TRACE(path);
        // All three passes use the id "good", so a file left by the one before could be taken for
        // this one's download.
        std::filesystem::remove_all(Data());
        // Only the large picture is given. That is why a single file, under AppsPromotion, is
        // expected below.
        Rebuild(json::array({Record("Good", "good", 1, "", server.Url(path))}).dump());
        auto* panel = MakeView<PanelPromotion>();
        Settle();
        ASSERT_TRUE(panel->IsShown());
        EXPECT_EQ(book.Get(Shown(panel)).width, 24);
        EXPECT_THAT(Cached(), ElementsAre("AppsPromotion/good.png"));
        // Byte for byte what the server sent, also when it came in chunks or through a redirect.
        EXPECT_EQ(Read(Data() / "AppsPromotion" / "good.png"), png);
    }
}

// Whatever client the host binds does the downloads, with the limits of the picture's kind;
// with none bound nothing is fetched and the record says why.
TEST_F(PromotionDownloadTest, EveryDownloadGoesThroughTheBoundClientWithItsKindsLimits) {
    struct Asked {
        std::string url;
        platform::HttpClient::Limits limits;
    };
    // Notes each URL with the limits it was asked with, and answers every one with a good picture,
    // whatever the address.
    class Recording final : public platform::HttpClient {
    public:
        Recording(platform::MainThreadQueue& queue, const Limits& limits)
            : HttpClient(limits), queue_(queue) {}
        using HttpClient::Fetch;
        void Fetch(std::string url, const Limits& limits, Done done) override {
            asked.push_back({url, limits});
            // The answer is posted to the main-thread queue, not given inside Fetch, so the caller
            // gets it after its call has returned.
            queue_.Post([done = std::move(done)] {
                done({.ok = true, .status = 200, .body = Png(24, 24), .error = {}});
            });
        }
        std::vector<Asked> asked;

    private:
        platform::MainThreadQueue& queue_;
    };
    // Takes over the short fetcher's limits, which is where the 1000 and 400 checked below come
    // from.
    Recording client(runtime.mainThreadQueue(), shortFetcher.limits());
    // Held in an optional so that the binding can be replaced halfway through the test.
    std::optional<platform::Binding<platform::HttpClient>> bound(std::in_place, &client);
    Rebuild(json::array({Record("Both", "both", 1, "https://example.com/icon.png",
                                "https://example.com/large.png")})
                .dump());
    DataManager::ShowCross(1);
    auto* button = MakeView<AppPromotionController>();
    auto* panel = MakeView<PanelPromotion>();
    Settle();
    EXPECT_TRUE(panel->IsShown());
    EXPECT_TRUE(Shown(button).valid());
    // The icon is fetched when the list is built, into the cache; the button reads it from
    // there (a file URL), through the client too; the panel fetches the large picture.
    ASSERT_EQ(client.asked.size(), 3u);
    for (const Asked& asked : client.asked) {
        SCOPED_TRACE(asked.url);
        // The cached icon's file URL does not end in large.png either, so both reads of the icon
        // are held to the icon's byte limit. Only that limit depends on the kind of picture; the
        // time-outs stay the client's own.
        const bool icon = !asked.url.ends_with("large.png");
        EXPECT_EQ(asked.limits.maxBytes,
                  icon ? PromotionPictures::kIcon.maxBytes : PromotionPictures::kLarge.maxBytes);
        EXPECT_EQ(asked.limits.connectTimeoutMs, 1000);
        EXPECT_EQ(asked.limits.totalTimeoutMs, 400);
    }

    // emplace destroys the old binding before it makes the new one, so the recording client is let
    // go first and null is bound after it.
    bound.emplace(nullptr);
    std::filesystem::remove_all(Data());
    log.clear();
    Rebuild(json::array({Record("None", "none", 1, "https://example.com/none.png")}).dump());
    Settle();
    // Still the three from before: the client that was let go is not asked again.
    EXPECT_EQ(client.asked.size(), 3u);
    EXPECT_THAT(Cached(), IsEmpty());
    EXPECT_TRUE(Logged("no downloads in this run"));
}

// The host's picture codec decodes every picture and encodes the cached icon; with none
// bound no picture is shown or cached, and the log says why.
TEST_F(PromotionDownloadTest, PicturesGoThroughTheBoundCodec) {
    // Passes each call on to the real PNG codec and counts it, so the pictures come out as usual.
    class Counting final : public platform::PictureCodec {
    public:
        std::optional<platform::Pixmap> Decode(std::string_view bytes, platform::PixelSize maxSize,
                                               std::string& error) override {
            ++decoded;
            return png.Decode(bytes, maxSize, error);
        }
        std::optional<std::string> Encode(const platform::Pixmap& pixmap,
                                          std::string& error) override {
            ++encoded;
            return png.Encode(pixmap, error);
        }
        platform::PngCodec png;
        int decoded = 0;
        int encoded = 0;
    };
    const std::string icon = File("icon.png", Png(24, 24));
    Counting counting;
    std::optional<platform::Binding<platform::PictureCodec>> bound(std::in_place, &counting);
    Rebuild(json::array({Record("Coded", "coded", 1, icon, icon)}).dump());
    auto* panel = MakeView<PanelPromotion>();
    Settle();
    EXPECT_TRUE(panel->IsShown());
    EXPECT_THAT(Cached(), ElementsAre("Apps/coded.png", "AppsPromotion/coded.png"));
    // A lower bound, since two pictures have to be decoded but reading one again is allowed.
    EXPECT_GE(counting.decoded, 2);
    // Two files are cached but one is encoded: the icon is written anew, while the large picture
    // is kept as it was fetched.
    EXPECT_EQ(counting.encoded, 1);

    bound.emplace(nullptr);
    // Clears the first half's files, so that an empty cache below speaks for this record alone.
    std::filesystem::remove_all(Data());
    log.clear();
    Rebuild(json::array({Record("Plain", "plain", 1, icon, icon)}).dump());
    auto* plain = MakeView<PanelPromotion>();
    Settle();
    EXPECT_FALSE(plain->IsShown());
    EXPECT_THAT(Cached(), IsEmpty());
    EXPECT_TRUE(Logged("no picture codec in this run"));
}

}  // namespace
}  // namespace plinkora
