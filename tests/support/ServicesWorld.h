/*
 * Sets up a headless world of services for one test, around one scratch folder and one frame
 * runtime. The constructor clears state shared across the process and begins to collect log lines.
 * Start then builds the remote configuration client and the ad network and binds them with the
 * reminder scheduler, so it comes before steps that rely on those bindings. After that a test
 * moves time on with Frame, RunFor or LoadScene, and each frame settles the service work before
 * the runtime takes its turn.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "context/Context.h"
#include "platform/adnet/LocalAdNetwork.h"
#include "platform/curl/HttpFetcher.h"
#include "platform/net/FileReminderScheduler.h"
#include "platform/net/RemoteConfigClient.h"
#include "platform/net/ServiceWork.h"
#include "platform/prefs/PrefsScope.h"
#include "platform/routines/Time.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/SceneManager.h"
#include "platform/system/Bound.h"
#include "platform/system/Log.h"
#include "services/BasePopup.h"
#include "tests/support/TempDir.h"

namespace plinkora::testing {

// The outside services as a headless run has them: on the simulated clock, each scripted
// by the test (the remote document, the ad network's behaviour), in a scratch folder. What
// it binds it puts back when it goes.
class ServicesWorld {
public:
    ServicesWorld() : dir_(temp_.path()) {
        // These two are static and outlive a world, so without the reset a test would begin with
        // what an earlier one in the same process left.
        Context::isInit = false;
        BasePopup::StackPopup.clear();
        // The sink holds this world's address, so the destructor has to remove it before log is
        // gone.
        logSink_ = platform::Log::AddSink(
            [this](platform::LogLevel, std::string_view line) { log.emplace_back(line); });
        platform::SceneManager::Register("LoadingScene", [](platform::Scene&) {});
        platform::SceneManager::Register("Kestrel", [](platform::Scene&) {});
    }
    ~ServicesWorld() { platform::Log::RemoveSink(logSink_); }

    // A remote document ("" = none configured) and the ad network's behaviour (JSON).
    void Start(const std::string& remoteDocument, const std::string& adBehaviour) {
        // Stays empty when there is no document; otherwise the document is written first, and the
        // client reads it through a file URL.
        std::string url;
        if (!remoteDocument.empty()) {
            std::ofstream(dir_ / "remote.json") << remoteDocument;
            url = "file://" + (dir_ / "remote.json").string();
        }
        remote = std::make_unique<platform::RemoteConfigClient>(
            fetcher, runtime.mainThreadQueue(), url, dir_ / "config" / "remote-state.json");
        bindings_.remote.emplace(remote.get());
        std::string error;
        network = std::make_unique<platform::LocalAdNetwork>(
            work, platform::AdNetworkBehaviour::Parse(adBehaviour, error).value());
        bindings_.network.emplace(network.get());
        bindings_.reminders.emplace(&reminders);
    }
    void LoadScene(const std::string& name) {
        platform::SceneManager::LoadScene(name);
        Frame();
    }
    void Frame() {
        // Work is settled first, so that what it puts on the main thread's queue is there when the
        // frame runs.
        work.Settle();
        runtime.Frame();
    }
    void RunFor(double seconds) {
        // The small slack absorbs rounding in the summed frame times: RunFor(1) from time 5 ends
        // once the clock reads 5.999999, not a frame later.
        const double end = platform::Time::unscaledTimeAsDouble() + seconds - 1e-6;
        while (platform::Time::unscaledTimeAsDouble() < end)
            Frame();
    }
    bool Logged(const std::string& line) const {
        for (const auto& l : log)
            if (l == line) return true;
        return false;
    }
    const std::filesystem::path& dir() const { return dir_; }

    // The order of the members matters: dir_ is taken from temp_, reminders from dir_, work from
    // runtime and fetcher from work. Destruction runs the other way, so the folder is removed
    // after the services are gone.
    plinkora_test::TempDir temp_;
    std::filesystem::path dir_;
    std::vector<std::string> log;
    int logSink_ = 0;
    platform::PrefsScope prefs;
    platform::Runtime runtime;
    platform::ServiceWork work{platform::ServiceWork::Timing::Simulated, runtime.mainThreadQueue(),
                               [] { return platform::Time::unscaledTimeAsDouble(); }};
    platform::HttpFetcher fetcher{work};
    platform::FileReminderScheduler reminders{dir_ / "data" / "reminders.json", {}, true};
    std::unique_ptr<platform::RemoteConfigClient> remote;
    std::unique_ptr<platform::LocalAdNetwork> network;

private:
    // Bound by Start, unbound before the services go.
    struct {
        std::optional<platform::Binding<platform::RemoteConfigClient>> remote;
        std::optional<platform::Binding<platform::LocalAdNetwork>> network;
        std::optional<platform::Binding<platform::ReminderScheduler>> reminders;
    } bindings_;
};

}  // namespace plinkora::testing
