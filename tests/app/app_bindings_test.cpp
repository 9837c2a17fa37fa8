/*
 * Checks that one AppBindings object connects the services it is given and disconnects them when
 * it goes. The small classes below do next to nothing, because the test compares addresses. It
 * asks nothingBound first, looks the services up while the object lives in an inner block, and
 * asks nothingBound again after the block. The services are declared outside that block and so
 * outlive the object.
 */
#include "app/AppBindings.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "board/BoardContext.h"
#include "context/PromotionSource.h"
#include "gameplay/GameItems.h"
#include "platform/media/Pictures.h"
#include "platform/net/FileReminderScheduler.h"
#include "platform/net/HttpClient.h"
#include "platform/scene/Runtime.h"
#include "shell_base/AppLinks.h"
#include "tests/support/TempDir.h"

namespace plinkora {
namespace {

// Never calls Done, so no request made through this override completes and no network is touched.
struct Fetcher final : platform::HttpClient {
    Fetcher() : HttpClient(Limits{}) {}
    using HttpClient::Fetch;
    // Overriding this overload would hide the base's other Fetch overloads without the using line
    // above.
    void Fetch(std::string, const Limits&, Done) override {}
};
struct Codec final : platform::PictureCodec {
    // No picture ever decodes: nullopt is the answer to all input, and the error text is left as
    // it came.
    std::optional<platform::Pixmap> Decode(std::string_view, platform::PixelSize,
                                           std::string&) override {
        return std::nullopt;
    }
    std::optional<std::string> Encode(const platform::Pixmap&, std::string&) override {
        return std::nullopt;
    }
};
struct Deals final : GameTessaroCore::DealWork {
    std::unique_ptr<Job> Start(std::function<void()>) override { return nullptr; }
};
struct Urls final : platform::UrlOpener {
    bool Open(const std::string&) override { return true; }
};
struct Metrics final : platform::TextMetrics {
    platform::Vec2 Measure(std::string_view, int, bool) override { return {}; }
};
struct Video final : RewardedVideo {
    void ShowVideoAds(const std::string&, Done) override {}
    void ShowBanner() override {}
};
struct Sizes final : BoardSizeSwitch {
    std::string Request(int) override { return ""; }
};

// Every service the app's components reach is bound by the one object, each to what main
// handed it, and nothing is left bound once it goes: a service main forgot to hand on, or
// one left pointing at a dead object, shows here.
TEST(AppBindings, BindsEveryServiceOnceAndLeavesNothingBound) {
    plinkora_test::TempDir temp;
    // Declared before the services that are given its main-thread queue, so it is destroyed after
    // them.
    platform::Runtime runtime;
    platform::ServiceWork work(platform::ServiceWork::Timing::Simulated, runtime.mainThreadQueue());
    Fetcher fetcher;
    platform::RemoteConfigClient remote(fetcher, runtime.mainThreadQueue(), "",
                                        temp / "remote-state.json");
    platform::FileReminderScheduler reminders(temp / "reminders.json", {}, false);
    platform::LocalAdNetwork network(work, {});
    platform::AnalyticsLog analytics(temp / "analytics.jsonl");
    platform::PictureBook book;
    platform::LivePictures pictures(book, nullptr);
    Urls urls;
    Metrics metrics;
    Codec codec;
    Deals deals;
    Video video;
    Sizes sizes;
    const platform::Folders folders = platform::Folders::Under(temp.path());
    int startUps = 0;

    // Looks afresh at each call, so one list serves before and after; a newly bound service needs
    // a line here and a lookup in the block. DealWork::Current() returns a reference, which cannot
    // be null, so for it the question is whether it is some object other than deals.
    const auto nothingBound = [&deals] {
        return !platform::Bound<const platform::Folders>() &&
               !platform::Bound<const platform::StoreWebPages>() &&
               !platform::Bound<platform::HttpClient>() &&
               !platform::Bound<platform::UrlOpener>() &&
               !platform::Bound<platform::TextMetrics>() && !platform::Bound<RewardedVideo>() &&
               !platform::Bound<platform::PictureCodec>() &&
               &GameTessaroCore::DealWork::Current() != &deals &&
               !platform::Bound<platform::LivePictures>() &&
               !platform::Bound<platform::ServiceWork>() &&
               !platform::Bound<platform::RemoteConfigClient>() &&
               !platform::Bound<platform::ReminderScheduler>() &&
               !platform::Bound<platform::LocalAdNetwork>() &&
               !platform::Bound<platform::AnalyticsLog>() && !platform::Bound<BoardSizeSwitch>() &&
               !platform::Bound<BoardContext>() && !platform::Bound<GameItems>() &&
               !platform::Bound<PromotionSource>() && !platform::Bound<AppStartUp>();
    };
    // Something bound beforehand would make the check after the block meaningless, so the test
    // stops here.
    ASSERT_TRUE(nothingBound());
    {
        // The designated initialisers must follow the order in which the fields are declared.
        const AppBindings bindings({
            .folders = &folders,
            .urls = &urls,
            .textMetrics = &metrics,
            .pictureCodec = &codec,
            .deals = &deals,
            .video = &video,
            .livePictures = &pictures,
            .work = &work,
            .fetcher = &fetcher,
            .remoteConfig = &remote,
            .reminders = &reminders,
            .adNetwork = &network,
            .analytics = &analytics,
            .boardSizes = &sizes,
            .startUp = [&startUps] { ++startUps; },
        });
        // The folders are checked through the path they yield, not by address as the services
        // below are.
        EXPECT_EQ(platform::Folders::PersistentDataPath(), folders.Data());
        EXPECT_EQ(platform::Bound<platform::UrlOpener>(), &urls);
        EXPECT_EQ(platform::Bound<platform::TextMetrics>(), &metrics);
        EXPECT_EQ(platform::Bound<platform::PictureCodec>(), &codec);
        EXPECT_EQ(&GameTessaroCore::DealWork::Current(), &deals);
        EXPECT_EQ(platform::Bound<RewardedVideo>(), &video);
        EXPECT_EQ(platform::Bound<platform::LivePictures>(), &pictures);
        EXPECT_EQ(platform::Bound<platform::ServiceWork>(), &work);
        EXPECT_EQ(platform::Bound<platform::HttpClient>(), &fetcher);
        EXPECT_EQ(platform::Bound<platform::RemoteConfigClient>(), &remote);
        EXPECT_EQ(platform::Bound<platform::ReminderScheduler>(), &reminders);
        EXPECT_EQ(platform::Bound<platform::LocalAdNetwork>(), &network);
        EXPECT_EQ(platform::Bound<platform::AnalyticsLog>(), &analytics);
        EXPECT_EQ(platform::Bound<BoardSizeSwitch>(), &sizes);
        // What the app answers itself for the layers below.
        EXPECT_NE(platform::Bound<BoardContext>(), nullptr);
        EXPECT_NE(platform::Bound<GameItems>(), nullptr);
        EXPECT_NE(platform::Bound<PromotionSource>(), nullptr);
        // The package id after "id=" is carried over to the store's web page, so a.b ends the
        // expected address.
        EXPECT_EQ(platform::UrlOpener::ForDesktop("market://details?id=a.b"),
                  std::string(AppLinks::StoreWebDetailsPage) + "a.b");
        // A fatal check, because the next line calls through the pointer.
        ASSERT_NE(platform::Bound<AppStartUp>(), nullptr);
        platform::Bound<AppStartUp>()->Run();
        // Exactly 1: binding alone must not run the start-up work, only Run does.
        EXPECT_EQ(startUps, 1);
    }
    // The block's end has destroyed bindings while the services still live, so a leftover binding
    // shows here as a pointer that is not null.
    EXPECT_TRUE(nothingBound());
}

}  // namespace
}  // namespace plinkora
