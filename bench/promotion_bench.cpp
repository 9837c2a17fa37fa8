// The promotion list rebuilt from arrays of 1,000 to 100,000 records on this machine's own
// folders (dpkg's included), as a start-up does: the time the main thread spends in the
// rebuild, and (counter "landed_ms") until the installed-app lookups, done on a worker, have
// filled the list. The goal: the main thread's time does not grow past the records kept.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/curl/HttpFetcher.h"
#include "platform/net/ServiceWork.h"
#include "platform/prefs/PrefsScope.h"
#include "platform/scene/Runtime.h"
#include "platform/system/Bound.h"
#include "platform/system/Log.h"
#include "promo/GetAppPromotion.h"
#include "services/DataManager.h"

namespace {

using Clock = std::chrono::steady_clock;

// Records of apps that are not installed, with no picture to fetch.
std::string Array(int records) {
    nlohmann::json array = nlohmann::json::array();
    for (int i = 0; i < records; ++i) {
        const std::string id = "bench" + std::to_string(i);
        array.push_back({{"name", id},
                         {"link", "https://example.org/" + id},
                         {"image", ""},
                         {"id", id},
                         {"package", "org.example." + id},
                         {"score", 1}});
    }
    return array.dump();
}

// fromCache: a later start, which reads the copy a run before this one cached.
void Rebuild(benchmark::State& state, bool fromCache) {
    platform::Log::SetStderrLevel(platform::LogLevel::Error);
    const std::string text = Array(static_cast<int>(state.range(0)));
    double landed = 0.0;
    for (auto _ : state) {
        platform::PrefsScope prefs;
        if (fromCache) {
            // The run before, untimed: the settings document stores the array, which the
            // rebuild may cut to the records it keeps.
            platform::Runtime before;
            plinkora::DataManager::AppPromotionData(text);
            plinkora::GetAppPromotion::Instance()->ConvertDataToAppData(text);
        }
        platform::Runtime runtime;
        platform::ServiceWork work(platform::ServiceWork::Timing::RealTime,
                                   runtime.mainThreadQueue());
        platform::HttpFetcher fetcher(work);
        const platform::Binding<platform::ServiceWork> boundWork(&work);
        const platform::Binding<platform::HttpClient> boundFetcher(&fetcher);
        plinkora::GetAppPromotion* promotion = plinkora::GetAppPromotion::Instance();
        const auto start = Clock::now();
        if (fromCache) {
            promotion->GetAppDataFromCache();
        } else {
            promotion->ConvertDataToAppData(text);
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        while (promotion->LookingUp())
            runtime.Frame();
        landed += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        benchmark::DoNotOptimize(promotion->listAppData.size());
    }
    state.counters["landed_ms"] = landed / static_cast<double>(state.iterations());
}

void BM_RebuildFromDocument(benchmark::State& state) {
    Rebuild(state, false);
}
void BM_RebuildFromCache(benchmark::State& state) {
    Rebuild(state, true);
}

}  // namespace

BENCHMARK(BM_RebuildFromDocument)
    ->Arg(1000)
    ->Arg(8000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RebuildFromCache)
    ->Arg(1000)
    ->Arg(8000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
