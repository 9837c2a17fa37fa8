/*
 * Sets up the services of one run from its options and folders. Members are built in the order the
 * header declares them, and later ones borrow earlier ones: the client gets the service work, and
 * the remote configuration gets the client. Two static helpers turn the options into constructor
 * arguments, so they run before the object is complete and use no members.
 */
#include "app/AppServices.h"

#include <filesystem>
#include <system_error>

#include "ads/Admobs.h"
#include "platform/net/NullHttpClient.h"
#include "platform/routines/Time.h"
#include "platform/system/Log.h"
#include "shell_base/AppLinks.h"

namespace fs = std::filesystem;

namespace plinkora {

namespace {

// Never returns null, whether make is empty or itself returns null; the constructor dereferences
// the result for remote_.
std::unique_ptr<platform::HttpClient> Client(const AppServices::MakeClient& make,
                                             platform::ServiceWork& work) {
    std::unique_ptr<platform::HttpClient> client = make ? make(work) : nullptr;
    if (!client) client = std::make_unique<platform::NullHttpClient>(work.queue());
    return client;
}

}  // namespace

AppServices::AppServices(const AppOptions& options, const platform::Folders& folders,
                         platform::MainThreadQueue& queue, bool simulatedTime,
                         const MakeClient& client, const MakeReminders& reminders)
    : work_(simulatedTime ? platform::ServiceWork::Timing::Simulated
                          : platform::ServiceWork::Timing::RealTime,
            queue, [] { return platform::Time::unscaledTimeAsDouble(); }),
      client_(Client(client, work_)),
      remote_(*client_, queue, RemoteConfigUrl(options, folders),
              folders.Config() / "remote-config-state.json"),
      // The host's reminders reach the player; the list alone says once that nothing does.
      reminderList_(folders.Data() / platform::FileReminderScheduler::kFileName, {},
                    static_cast<bool>(reminders)),
      network_(work_, AdBehaviour(options)),
      analytics_(folders.Data() / platform::AnalyticsLog::kFileName) {
    // Declared after reminderList_, so it is destroyed before the list it was handed.
    if (reminders) hostReminders_ = reminders(reminderList_);
    Admobs::packageIdentifier = AppLinks::PackageIdentifier;
}

platform::ReminderScheduler* AppServices::reminders() {
    // The list also serves when the host's factory returned null.
    return hostReminders_ ? hostReminders_.get() : &reminderList_;
}

std::string AppServices::RemoteConfigUrl(const AppOptions& options,
                                         const platform::Folders& folders) {
    if (options.remoteConfig) return *options.remoteConfig;
    const fs::path file = folders.Config() / "remote-config.json";
    std::error_code ec;
    return fs::exists(file, ec) ? "file://" + file.string() : std::string();
}

platform::AdNetworkBehaviour AppServices::AdBehaviour(const AppOptions& options) {
    platform::AdNetworkBehaviour behaviour;
    if (options.adNetwork) {
        std::string error;
        if (auto loaded = platform::AdNetworkBehaviour::Load(*options.adNetwork, error)) {
            behaviour = *loaded;
        } else {
            platform::Log::Error("the ad network file is not used (" + error +
                                 "); adverts are off");
            behaviour.adsOn = false;
            // Returning here keeps --ads on from turning adverts back on after a failed load.
            return behaviour;
        }
    }
    // Set last, so the options override whatever the file gave for adsOn.
    behaviour.adsOn = options.AdsOn();
    return behaviour;
}

}  // namespace plinkora
