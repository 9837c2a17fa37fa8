// Frames of the real main scene as a window runs them, its draw list built for a renderer
// that keeps it but draws nothing: while a piece is dragged over the board, while a row and
// a column clear, while the generator thread deals and while the coach's worker works out a
// hint. An iteration is one frame, except for the hint's, which is one hint; each benchmark
// reports the mean frame as its time and the median and worst frame as counters
// (microseconds), the hint its own time from press to screen too.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/FrameDriver.h"
#include "app/SceneProbe.h"
#include "board/OneSquare.h"
#include "board/SquareController.h"
#include "gameplay/CoachController.h"
#include "gameplay/GameController.h"
#include "gameplay/PieceController.h"
#include "platform/input/ScriptedEventSource.h"
#include "platform/media/NullAudio.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsScope.h"
#include "platform/routines/SimulatedClock.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/Renderer.h"
#include "platform/scene/Runtime.h"
#include "platform/system/Log.h"
#include "scene/KestrelScene.h"
#include "scene/SceneBindings.h"
#include "tests/support/LoadKestrel.h"

namespace {

using Clock = std::chrono::steady_clock;
using platform::Prefs;
using platform::Vec2;

std::string CellKey(int r, int c) {
    return "NumberImageSquare_" + std::to_string(r) + "_" + std::to_string(c);
}

// A saved 10×10 game: rows of picture digits ('.' free) and the tray's letters.
void SaveGame(const std::vector<std::string>& rows, const std::string& letters) {
    Prefs::SetInt("TheFirstTimeScore", 1);
    Prefs::SetInt("firstTimePlay", 1);
    Prefs::SetInt("GameOver", 0);
    Prefs::SetInt("SCORE", 0);
    for (int r = 0; r < 10; ++r) {
        for (int c = 0; c < 10; ++c) {
            const char ch = r < static_cast<int>(rows.size()) ? rows[r][c] : '.';
            Prefs::SetInt(CellKey(r, c), ch == '.' ? -1 : ch - '0');
        }
    }
    for (int i = 0; i < 3; ++i) {
        Prefs::SetString("numberPiece" + std::to_string(i), std::string(1, letters[i]));
        Prefs::SetInt("PieceActive_" + std::to_string(i), 1);
        Prefs::SetInt("PieceSprite_" + std::to_string(i), i);
    }
}

// A window's renderer without the window: every frame's items are copied and kept, as the
// window keeps the frame on screen, and nothing is drawn.
class RecordingRenderer final : public platform::Renderer {
public:
    bool Upload(const platform::PictureBook&) override { return true; }
    void Render(const platform::DrawList& items) override {
        last_.assign(items.begin(), items.end());
        items_ += items.size();
        ++frames_;
    }
    bool SaveScreenshot(const std::string&) override { return false; }
    platform::Vec2 WindowToCanvas(platform::Vec2 pixels) const override {
        return {pixels.x - platform::kCanvasWidth * 0.5f,
                platform::kCanvasHeight * 0.5f - pixels.y};
    }
    platform::Vec2 WindowExtent() const override { return platform::kCanvasSize; }
    void SetCanvas(platform::Vec2) override {}

    double ItemsPerFrame() const {
        return frames_ ? static_cast<double>(items_) / static_cast<double>(frames_) : 0.0;
    }

private:
    platform::DrawList last_;
    std::size_t items_ = 0;
    std::size_t frames_ = 0;
};

// The app as main runs it in a window, on an in-memory store and a simulated clock.
class Game {
public:
    Game() {
        platform::Log::SetStderrLevel(platform::LogLevel::Warning);
        clips_ = plinkora_test::PaintKestrel(book_, audio_);
    }

    // Loads the scene afresh over the saved game and presses play.
    void Start(const std::vector<std::string>& rows, const std::string& letters) {
        SaveGame(rows, letters);
        plinkora_test::LoadKestrel(10, book_, clips_);
        driver_.Run(driver_.Frames(1));
        driver_.Run(
            driver_.Until([] { return plinkora::SceneProbe::IsHitTestable("btPlay"); }, 5.0));
        driver_.Run(driver_.Click(*plinkora::SceneProbe::Find("btPlay")));
        driver_.Run(driver_.Wait(0.6));
    }

    plinkora::GameController& controller() const {
        return *plinkora::GameController::GameControllerIns;
    }
    Vec2 PieceAt(int slot) const {
        return plinkora::SceneProbe::Centre(controller().ListPiece[slot]->gameObject());
    }
    // The pointer that lands slot's piece with its matrix centre on view cell (row, column).
    Vec2 PointerFor(int slot, int row, int column) const {
        const float pitch = plinkora::PieceController::SizeOnePiecese;
        const Vec2 origin = plinkora::SceneProbe::Centre(
            plinkora::SquareController::SquareControllerIns->MatrixSquare[0][0]->gameObject());
        return {origin.x + column * pitch + controller().ListPiece[slot]->posCenterPiece.x,
                origin.y - row * pitch - 120.0f};
    }

    // Queues an event for the next frame.
    void Push(platform::PlatformEvent::Type type, Vec2 at) { events_.Push({type, at}); }
    // One frame, timed.
    double TimedFrame() {
        events_.EndFrame();
        const auto start = Clock::now();
        runtime_.Frame();
        return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    }
    void Frames(int count) { driver_.Run(driver_.Frames(count)); }
    double ItemsPerFrame() const { return renderer_.ItemsPerFrame(); }

private:
    platform::PrefsScope prefs_;
    platform::ScriptedEventSource events_;
    platform::NullAudio audio_;
    platform::SimulatedClock clock_;
    RecordingRenderer renderer_;
    platform::Runtime runtime_{&events_, &renderer_, &audio_, clock_};
    plinkora::SceneBindings bindings_;
    platform::PictureBook book_;
    plinkora::KestrelScene::Clips clips_;
    plinkora::FrameDriver driver_{events_, [this] {
                                      runtime_.Frame();
                                      return true;
                                  }};
};

// Frame times of one benchmark: the mean is the reported time, median and worst counters.
class FrameTimes {
public:
    void Add(double micros) { times_.push_back(micros); }
    double Sum(std::size_t from) const {
        double sum = 0;
        for (std::size_t i = from; i < times_.size(); ++i)
            sum += times_[i];
        return sum;
    }
    std::size_t size() const { return times_.size(); }
    void Report(benchmark::State& state, const std::string& prefix = "") {
        if (times_.empty()) return;
        std::sort(times_.begin(), times_.end());
        state.counters[prefix + "median_us"] = times_[times_.size() / 2];
        state.counters[prefix + "worst_us"] = times_.back();
        state.counters[prefix + "frames"] = static_cast<double>(times_.size());
    }

private:
    std::vector<double> times_;
};

const std::vector<std::string> kLiveBoard = {
    "..........", "..........", "......22..", ".....2233.", "1...55533.",
    "11..566.3.", "14466.7..0", ".4.6677.00", ".4..77..0.", "3344556...",
};

// A piece held down and moved over the board every frame: follow, placement test, preview.
void BM_FrameDuringDrag(benchmark::State& state) {
    Game game;
    game.Start(kLiveBoard, "_oT");
    const Vec2 from = game.PieceAt(0);
    game.Push(platform::PlatformEvent::Type::PointerDown, from);
    game.Frames(1);
    FrameTimes times;
    int step = 0;
    for (auto _ : state) {
        // Back and forth across the board, over free and filled cells.
        const int cell = step++ % 20;
        const int column = cell < 10 ? cell : 19 - cell;
        game.Push(platform::PlatformEvent::Type::PointerMove,
                  game.PointerFor(0, 4 + column % 5, column));
        const double micros = game.TimedFrame();
        times.Add(micros);
        state.SetIterationTime(micros * 1e-6);
    }
    times.Report(state);
}
BENCHMARK(BM_FrameDuringDrag)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The drop that clears the bottom row and column 8 at once, and the 39 frames after it:
// both clear effects, the floating score and the piece's park. Each iteration is one of
// those 40 frames; the scene is loaded afresh, untimed, before every drop.
void BM_FrameDuringLineClear(benchmark::State& state) {
    constexpr int kClearFrames = 40;
    Game game;
    std::vector<std::string> rows = kLiveBoard;
    rows[9] = "3344556...";
    for (int r = 0; r < 9; ++r)
        rows[r][8] = '5';
    // The release frame (the board commits the piece and frees both lines) apart from the
    // frames of the effects that follow.
    FrameTimes drops;
    FrameTimes times;
    int frame = kClearFrames;
    int clears = 0;
    for (auto _ : state) {
        if (frame == kClearFrames) {
            if (clears > 0 && Prefs::GetInt("SCORE") != 3 + 30) {
                state.SkipWithError("the drop did not clear two lines");
                break;
            }
            game.Start(rows, "_oT");
            const Vec2 to = game.PointerFor(0, 9, 8);
            game.Push(platform::PlatformEvent::Type::PointerDown, game.PieceAt(0));
            game.Frames(1);
            for (int i = 1; i <= 6; ++i) {
                const Vec2 from = game.PieceAt(0);
                game.Push(
                    platform::PlatformEvent::Type::PointerMove,
                    {from.x + (to.x - from.x) * i / 6.0f, from.y + (to.y - from.y) * i / 6.0f});
                game.Frames(1);
            }
            game.Push(platform::PlatformEvent::Type::PointerUp, to);
            frame = 0;
            ++clears;
        }
        const double micros = game.TimedFrame();
        (frame++ == 0 ? drops : times).Add(micros);
        state.SetIterationTime(micros * 1e-6);
    }
    times.Report(state);
    drops.Report(state, "drop_");
    state.counters["clears"] = clears;
    state.counters["items"] = game.ItemsPerFrame();
}
BENCHMARK(BM_FrameDuringLineClear)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Frames while the generator thread deals a smart triple for a crowded board (70 cells):
// the frame goes on without waiting for it.
void BM_FrameWhileDealing(benchmark::State& state) {
    Game game;
    const std::vector<std::string> crowded = {
        "3333.33333", "33.3333.33", "3333.3333.", ".333333.33", "3.33333.33",
        "33.333.333", "333.33333.", "3333.33.33", "..........", "..........",
    };
    game.Start(crowded, ".i-");
    auto& backend = *game.controller().BackEnd;
    // The controller would take the triple within the frame it lands in; here the loop
    // watches for it instead, and every other part of the frame runs as in the game.
    game.controller().SetEnabled(false);
    // Each iteration is one frame; a new deal is asked for, untimed, once the last landed.
    FrameTimes times;
    double requests = 0;
    int deals = 0;
    bool dealing = false;
    for (auto _ : state) {
        if (!dealing) {
            const auto start = Clock::now();
            backend.StartThread(false);
            requests += std::chrono::duration<double, std::micro>(Clock::now() - start).count();
            dealing = true;
            ++deals;
        }
        const double micros = game.TimedFrame();
        times.Add(micros);
        state.SetIterationTime(micros * 1e-6);
        dealing = !backend.TakeTriple();
    }
    times.Report(state);
    state.counters["deals"] = deals;
    state.counters["request_us"] = requests / std::max(1, deals);
}
BENCHMARK(BM_FrameWhileDealing)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Frames while the coach works out a hint for three pieces on an almost empty board, the
// hint's dearest case (a million and a half trial placements on its worker): the frame goes
// on without waiting for it, and the press itself costs only the copies and the thread.
void BM_FrameWhileHinting(benchmark::State& state) {
    Game game;
    game.Start(std::vector<std::string>(10, ".........."), "oIL");
    plinkora::CoachController& coach = *plinkora::CoachController::CoachControllerIns;
    FrameTimes times;
    FrameTimes presses;
    FrameTimes hints;
    int hidden = 0;
    for (auto _ : state) {
        const std::size_t first = times.size();
        const auto start = Clock::now();
        coach.OnButtonHint();
        presses.Add(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        while (!coach.HintShown())
            times.Add(game.TimedFrame());
        // From the press to the frame that shows it: the worker's search, which the frames
        // beside it never wait for.
        hints.Add(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        const std::size_t frames = std::max<std::size_t>(1, times.size() - first);
        state.SetIterationTime(times.Sum(first) * 1e-6 / static_cast<double>(frames));
        // The next press works the same hint out again.
        coach.OnDrop(game.controller().BackEnd->gameBoardManager.GetGameBoard(), 'o', 0, 0, "o");
        hidden += coach.HintShown() ? 0 : 1;
    }
    times.Report(state);
    presses.Report(state, "press_");
    hints.Report(state, "hint_");
    state.counters["hint_mean_us"] = hints.Sum(0) / std::max<double>(1.0, hints.size());
    if (hidden != static_cast<int>(state.iterations())) state.SkipWithError("the hint stayed");
}
BENCHMARK(BM_FrameWhileHinting)->UseManualTime()->Iterations(20)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
