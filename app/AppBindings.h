#pragma once

#include <functional>

#include "engine/DealWork.h"
#include "items/RewardedVideo.h"
#include "platform/adnet/LocalAdNetwork.h"
#include "platform/media/PictureCodec.h"
#include "platform/net/AnalyticsLog.h"
#include "platform/net/HttpClient.h"
#include "platform/net/ReminderScheduler.h"
#include "platform/net/RemoteConfigClient.h"
#include "platform/net/ServiceWork.h"
#include "platform/system/Bound.h"
#include "platform/system/Folders.h"
#include "platform/system/LivePictures.h"
#include "platform/system/UrlOpener.h"
#include "platform/widgets/TextMetrics.h"
#include "promo/AppPromotionSource.h"
#include "scene/BoardSizeSwitch.h"
#include "scene/SceneBindings.h"
#include "shell/AppStartUp.h"

namespace plinkora {

// The one place a run binds the services its components reach through platform::Bound:
// each is bound once when this is made and put back, in reverse, when it goes. main makes it
// once everything it binds exists and lets it go before any of that. The runtime binds
// itself, and the store is bound beside it: both stay while the scenes are torn down.
class AppBindings {
public:
    // Not owned; any may be null (none bound: a headless run opens no links).
    struct Services {
        const platform::Folders* folders = nullptr;
        platform::UrlOpener* urls = nullptr;
        platform::TextMetrics* textMetrics = nullptr;
        platform::PictureCodec* pictureCodec = nullptr;
        // Null: a thread per deal.
        GameTessaroCore::DealWork* deals = nullptr;
        RewardedVideo* video = nullptr;
        platform::LivePictures* livePictures = nullptr;
        platform::ServiceWork* work = nullptr;
        platform::HttpClient* fetcher = nullptr;
        platform::RemoteConfigClient* remoteConfig = nullptr;
        platform::ReminderScheduler* reminders = nullptr;
        platform::LocalAdNetwork* adNetwork = nullptr;
        platform::AnalyticsLog* analytics = nullptr;
        BoardSizeSwitch* boardSizes = nullptr;
        // The one-time start-up the loading scene runs.
        std::function<void()> startUp;
    };

    explicit AppBindings(const Services& services);
    AppBindings(const AppBindings&) = delete;
    AppBindings& operator=(const AppBindings&) = delete;

private:
    class StartUp final : public AppStartUp {
    public:
        explicit StartUp(std::function<void()> run) : run_(std::move(run)) {}
        void Run() override {
            if (run_) run_();
        }

    private:
        std::function<void()> run_;
    };
    // The engine keeps its own binding, having no platform below it.
    class DealsBinding {
    public:
        explicit DealsBinding(GameTessaroCore::DealWork* deals)
            : previous_(GameTessaroCore::DealWork::Bind(deals)) {}
        ~DealsBinding() { GameTessaroCore::DealWork::Bind(previous_); }
        DealsBinding(const DealsBinding&) = delete;
        DealsBinding& operator=(const DealsBinding&) = delete;

    private:
        GameTessaroCore::DealWork* previous_;
    };

    // What the app itself answers for the layers below it.
    SceneBindings scene_;
    AppPromotionSource promotion_;
    StartUp startUp_;
    const platform::StoreWebPages storePages_;

    platform::Binding<const platform::Folders> folders_;
    platform::Binding<platform::UrlOpener> urls_;
    platform::Binding<platform::TextMetrics> textMetrics_;
    platform::Binding<platform::PictureCodec> pictureCodec_;
    DealsBinding deals_;
    platform::Binding<RewardedVideo> video_;
    platform::Binding<platform::LivePictures> livePictures_;
    platform::Binding<platform::ServiceWork> work_;
    platform::Binding<platform::HttpClient> fetcher_;
    platform::Binding<platform::RemoteConfigClient> remoteConfig_;
    platform::Binding<platform::ReminderScheduler> reminders_;
    platform::Binding<platform::LocalAdNetwork> adNetwork_;
    platform::Binding<platform::AnalyticsLog> analytics_;
    platform::Binding<BoardSizeSwitch> boardSizes_;
    platform::Binding<PromotionSource> boundPromotion_{&promotion_};
    platform::Binding<AppStartUp> boundStartUp_{&startUp_};
    platform::Binding<const platform::StoreWebPages> boundStorePages_{&storePages_};
};

}  // namespace plinkora
