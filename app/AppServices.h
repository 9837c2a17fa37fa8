#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/AppOptions.h"
#include "platform/adnet/AdNetworkBehaviour.h"
#include "platform/adnet/LocalAdNetwork.h"
#include "platform/net/AnalyticsLog.h"
#include "platform/net/FileReminderScheduler.h"
#include "platform/net/HttpClient.h"
#include "platform/net/RemoteConfigClient.h"
#include "platform/net/ServiceWork.h"
#include "platform/system/Folders.h"

namespace platform {
class MainThreadQueue;
}

namespace plinkora {

// The outside services of one run: the service work they run on, the HTTP client of the
// host, the remote configuration, the reminder list (and the host's reminders over it), the
// local ad network and the analytics log, for AppBindings to bind.
class AppServices {
public:
    // The host's HTTP client, doing its transfers on the run's service work.
    using MakeClient = std::function<std::unique_ptr<platform::HttpClient>(platform::ServiceWork&)>;
    // The host's own reminders over the run's list (the desktop's notifications); empty when
    // the host shows none, and the list is then only kept.
    using MakeReminders = std::function<std::unique_ptr<platform::ReminderScheduler>(
        platform::FileReminderScheduler&)>;

    AppServices(const AppOptions& options, const platform::Folders& folders,
                platform::MainThreadQueue& queue, bool simulatedTime, const MakeClient& client,
                const MakeReminders& reminders);
    AppServices(const AppServices&) = delete;
    AppServices& operator=(const AppServices&) = delete;

    platform::ServiceWork& work() { return work_; }
    platform::HttpClient* client() { return client_.get(); }
    platform::RemoteConfigClient& remote() { return remote_; }
    platform::ReminderScheduler* reminders();
    platform::LocalAdNetwork& network() { return network_; }
    platform::AnalyticsLog& analytics() { return analytics_; }

    // The remote configuration's address: the option's, else the default file in the config
    // folder when there is one; none (a quiet failed fetch) when neither is there.
    static std::string RemoteConfigUrl(const AppOptions& options, const platform::Folders& folders);
    // A file that cannot be read or parsed leaves adverts off: the game plays on without.
    static platform::AdNetworkBehaviour AdBehaviour(const AppOptions& options);

private:
    platform::ServiceWork work_;
    std::unique_ptr<platform::HttpClient> client_;
    platform::RemoteConfigClient remote_;
    platform::FileReminderScheduler reminderList_;
    std::unique_ptr<platform::ReminderScheduler> hostReminders_;
    platform::LocalAdNetwork network_;
    platform::AnalyticsLog analytics_;
};

}  // namespace plinkora
