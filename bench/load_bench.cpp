// The frames of the loading scene while "Kestrel" loads behind it, in a window: the worker
// painting the pictures and making the sounds, the main thread moving them in, uploading the
// atlas and building the scene, then the switch. Reports the median and worst frame (and
// the switch frame alone) as counters in milliseconds; the goal is no frame over 8 ms.
// Needs a display: run under `xvfb-run -a -s "-screen 0 1280x1024x24"`.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/media/NullAudio.h"
#include "platform/prefs/PrefsScope.h"
#include "platform/routines/SteadyClock.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/system/Log.h"
#include "scene/LoadingScene.h"
#include "scene/SceneBindings.h"

namespace {

using Clock = std::chrono::steady_clock;

void LoadingFrames(benchmark::State& state) {
    platform::Log::SetStderrLevel(platform::LogLevel::Warning);
    std::unique_ptr<platform::SdlRenderer> window =
        platform::SdlRenderer::Open({.window = {540, 960}, .vsync = false, .frameRateTarget = 60});
    if (!window) {
        state.SkipWithError("no window (run under xvfb-run)");
        return;
    }
    std::vector<double> all;
    std::vector<double> switches;
    for (auto _ : state) {
        platform::PrefsScope prefs;
        platform::NullAudio audio;
        platform::SteadyClock clock;
        platform::PictureBook book;
        plinkora::LoadingScene::AddPictures(book);
        window->Upload(book);
        plinkora::KestrelAssets assets;
        platform::Runtime runtime(nullptr, window.get(), &audio, clock);
        const plinkora::SceneBindings bindings;
        plinkora::LoadingScene::Register(10, book, assets, 1u);
        platform::SceneManager::LoadScene(plinkora::LoadingScene::kName);
        runtime.Frame();
        // Paced at 60 a second like the window's loop, for at most ten seconds.
        for (int frame = 0; frame < 600; ++frame) {
            const auto start = Clock::now();
            runtime.Frame();
            const double ms =
                std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            all.push_back(ms);
            if (ms > 8.0 && std::getenv("LOAD_BENCH_VERBOSE")) {
                std::fprintf(stderr, "frame %d: %.2f ms\n", frame, ms);
            }
            if (platform::SceneManager::GetActiveScene().name() != plinkora::LoadingScene::kName) {
                switches.push_back(ms);
                break;
            }
            window->WaitForNextFrame();
        }
    }
    std::sort(all.begin(), all.end());
    state.counters["median_ms"] = all[all.size() / 2];
    state.counters["worst_ms"] = all.back();
    state.counters["switch_ms"] =
        switches.empty() ? 0.0 : *std::max_element(switches.begin(), switches.end());
    state.counters["frames"] = static_cast<double>(all.size()) / state.iterations();
}

BENCHMARK(LoadingFrames)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
