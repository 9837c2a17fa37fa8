// One headless frame of a busy scene: 1,000 objects (ten grids of 100 image cells, a tenth
// of them with a per-frame component) and 300 running tweens of mixed kinds.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/motion/Tweens.h"
#include "platform/scene/Cloneable.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"
#include "platform/widgets/GridLayoutGroup.h"
#include "platform/widgets/Image.h"

namespace {

// Stands for the game's per-frame components: a little work each Update.
struct Spinner : platform::Cloneable<Spinner> {
    void Update() override { gameObject().localRotation += platform::Time::deltaTime(); }
};

void BuildScene(std::vector<platform::GameObject*>& cells) {
    for (int g = 0; g < 10; ++g) {
        platform::GameObject* board = platform::GameObject::Create("board" + std::to_string(g));
        board->size = {760, 760};
        auto* grid = board->AddComponent<platform::GridLayoutGroup>();
        grid->constraintCount = 10;
        grid->cellSize = {74, 74};
        grid->spacing = {2, 2};
        for (int i = 0; i < 99; ++i) {
            platform::GameObject* cell = platform::GameObject::Create("cell", board);
            cell->AddComponent<platform::Image>(platform::Sprite{i % 8});
            if (i % 10 == 0) cell->AddComponent<Spinner>();
            cells.push_back(cell);
        }
    }
}

void StartTweens(const std::vector<platform::GameObject*>& cells) {
    constexpr float kLong = 3600.0f;  // still running for every measured frame
    for (int i = 0; i < 300; ++i) {
        platform::GameObject* cell = cells[static_cast<std::size_t>(i) * 3];
        switch (i % 3) {
            case 0:
                platform::DoScale(cell, 1.2f, kLong);
                break;
            case 1:
                platform::DoColor(cell->GetComponent<platform::Image>(), {1, 1, 1, 0}, kLong);
                break;
            default:
                platform::DoMove(cell, {0, 500, 0}, kLong);
                break;
        }
    }
}

void BM_HeadlessFrame(benchmark::State& state) {
    platform::Runtime runtime;
    std::vector<platform::GameObject*> cells;
    BuildScene(cells);
    StartTweens(cells);
    for (int i = 0; i < 10; ++i)
        runtime.Frame();  // start, lay out, warm the buffers
    for (auto _ : state)
        runtime.Frame();
    state.counters["tweens"] = runtime.tweens().activeCount();
}
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMicrosecond);

// The same frame when a renderer asks for the draw list too.
void BM_BuildDrawList(benchmark::State& state) {
    platform::Runtime runtime;
    std::vector<platform::GameObject*> cells;
    BuildScene(cells);
    runtime.Frame();
    platform::DrawList list;
    for (auto _ : state) {
        runtime.BuildDrawList(list);
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["items"] = static_cast<double>(list.size());
}
BENCHMARK(BM_BuildDrawList)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
