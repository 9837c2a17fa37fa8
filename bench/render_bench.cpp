// One rendered frame of a busy game screen in a 540 x 960 window: 300 sprites (a 10 x 10
// board of empty cells with 60 pieces on it, the tray, buttons, icons, panels) and ten
// texts. Needs a display: run under `xvfb-run -a -s "-screen 0 1280x1024x24"` (Mesa's
// software rasteriser here; xvfb-run's default 8-bit screen adds a colour conversion to
// every present).
#include <benchmark/benchmark.h>

#include <string>

#include "platform/media/Pictures.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/widgets/Sprite.h"

namespace {

using namespace platform;

// The items are built from sprites looked up in book and from score, so one object keeps all three
// alive together for as long as the scene is rendered.
struct Scene {
    PictureBook book;
    DrawList items;
    std::string score = "1250";
};

// Looks the picture up by name while the item is being made, so book must already hold its
// pictures.
DrawItem Sprite(const PictureBook& book, const char* name, Vec2 center, Vec2 size,
                float rotation = 0, Color color = Color::White()) {
    DrawItem item;
    item.sprite = book.Find(name);
    item.center = center;
    item.size = size;
    item.rotation = rotation;
    item.color = color;
    return item;
}

DrawItem Text(std::string_view text, Vec2 center, float size) {
    DrawItem item;
    item.kind = DrawItem::Kind::Text;
    item.text = text;
    item.center = center;
    item.size = {900, size};
    item.fontSize = size;
    item.bold = true;
    return item;
}

// Fills book first and then the list, since each sprite is looked up by name. The list ends at 314
// items: 304 sprites, then nine labels and the score. The score must stay last, because
// RenderFrame changes it through items.back().
void Build(Scene& s) {
    Pictures::AddAll(s.book);
    const PictureBook& b = s.book;
    DrawList& d = s.items;
    d.push_back(Sprite(b, "background_day", {0, 0}, {1080, 1920}));
    d.push_back(Sprite(b, "board_frame", {0, 60}, {900, 900}, 0, Color::Rgba8(214, 192, 160)));
    const float pitch = 86;
    for (int r = 0; r < 10; ++r) {
        for (int c = 0; c < 10; ++c) {
            // Centres the grid on the board frame at (0, 60): columns run from x = -387 to 387 and
            // rows from y = 447 down to -327.
            const Vec2 at{-4.5f * pitch + c * pitch, 60 + 4.5f * pitch - r * pitch};
            d.push_back(Sprite(b, "cell_empty_day", at, {pitch - 2, pitch - 2}));
            // Over ten columns c * 3 takes each remainder of 5 twice, so every row gets six pieces
            // and the board 60.
            if ((r * 7 + c * 3) % 5 < 3) {
                const std::string cell = "cell_" + std::to_string((r + c) % 8);
                d.push_back(Sprite(b, cell.c_str(), at, {pitch - 2, pitch - 2}));
            }
        }
    }
    // Tray pieces, some being dragged at a slight angle, and falling effect cells.
    while (d.size() < 280) {
        // The index of the item about to be added, starting at 162 (background, frame, 100 empty
        // cells, 60 pieces), so the loop adds 118. It also scatters them repeatably: 162 gives
        // cell_2 at (144, -626), turned by 15.
        const int i = static_cast<int>(d.size());
        const std::string cell = "cell_" + std::to_string(i % 8);
        d.push_back(Sprite(b, cell.c_str(), {-450.0f + (i * 37) % 900, -520.0f - (i * 13) % 200},
                           {44, 44}, static_cast<float>(i % 4) * 7.5f));
    }
    for (int k = 0; k < 3; ++k) {
        d.push_back(Sprite(b, "button_round_blue", {-300.0f + k * 300, -760}, {150, 150}));
        d.push_back(Sprite(b, "icon_bomb", {-300.0f + k * 300, -755}, {90, 90}));
        d.push_back(Sprite(b, "badge", {-245.0f + k * 300, -705}, {48, 48}));
    }
    for (const char* icon :
         {"icon_pause", "icon_day", "icon_star", "icon_sound_on", "icon_home", "icon_replay",
          "icon_play", "icon_close", "icon_video", "dot_soft", "circle"}) {
        // The list's length picks the column. It is 289 at the first icon, so that one lands in
        // column 1 at x = -340; after column 8 the row wraps to 0, and the last two icons share
        // columns 1 and 2 with the first two.
        d.push_back(Sprite(b, icon, {-450.0f + d.size() % 9 * 110, 880}, {80, 80}));
    }
    d.push_back(Sprite(b, "fill_bar_track", {0, 520}, {600, 40}));
    DrawItem bar = Sprite(b, "fill_bar", {0, 520}, {600, 40});
    // Set before the push, which copies the item.
    bar.fill = 0.6f;
    d.push_back(bar);
    d.push_back(Sprite(b, "panel_shadow", {0, 0}, {680, 830}, 0, Color{1, 1, 1, 0.3f}));
    d.push_back(Sprite(b, "white", {0, 0}, {1080, 40}, 0, Color{0, 0, 0, 0.2f}));
    const char* labels[] = {"Plinkora", "H-Score: 3400", "1",     "1",          "1",
                            "+30",      "Best",          "Level", "Tap to play"};
    float y = 760;
    for (const char* label : labels) {
        d.push_back(Text(label, {0, y}, 48));
        y -= 70;
    }
    d.push_back(Text(s.score, {0, 650}, 96));
}

// Shared body of the three full-frame benchmarks. Opening the window, building the scene and
// uploading its pictures happen before the loop, so only the renders are timed, plus the new score
// text when changingScore is set.
void RenderFrame(benchmark::State& state, const char* driver, bool changingScore) {
    auto renderer = SdlRenderer::Open({.window = {540, 960}, .vsync = false, .driver = driver});
    if (!renderer) {
        state.SkipWithError("no window: run under xvfb-run -a");
        return;
    }
    Scene scene;
    Build(scene);
    renderer->Upload(scene.book);
    int sprites = 0;
    for (const DrawItem& item : scene.items)
        sprites += item.kind == DrawItem::Kind::Sprite;
    int frame = 0;
    for (auto _ : state) {
        if (changingScore) {
            scene.score = std::to_string(1000 + frame++);
            // The string has just been replaced, so the item is given it again. Frames read 1000,
            // 1001 and so on, and no two in a row show the same text.
            scene.items.back().text = scene.score;
        }
        // Drawn in full every time, as after any change on screen.
        renderer->Invalidate();
        renderer->Render(scene.items);
    }
    state.counters["sprites"] = sprites;
    state.counters["texts"] = static_cast<double>(scene.items.size() - sprites);
    state.SetLabel(renderer->DriverName());
}

// The floor: clearing and presenting an empty frame through the display.
void BM_PresentEmptyFrame(benchmark::State& state) {
    auto renderer = SdlRenderer::Open({.window = {540, 960}, .vsync = false});
    if (!renderer) {
        state.SkipWithError("no window: run under xvfb-run -a");
        return;
    }
    const DrawList none;
    for (auto _ : state) {
        renderer->Invalidate();
        renderer->Render(none);
    }
    state.SetLabel(renderer->DriverName());
}

// What an idle frame costs the renderer: the scene matches the one on screen, so it is
// compared and not drawn.
void BM_UnchangedFrame(benchmark::State& state) {
    auto renderer = SdlRenderer::Open({.window = {540, 960}, .vsync = false});
    if (!renderer) {
        state.SkipWithError("no window: run under xvfb-run -a");
        return;
    }
    Scene scene;
    Build(scene);
    renderer->Upload(scene.book);
    // Puts the scene on screen untimed, so that the first timed render already has an identical
    // frame to compare with.
    renderer->Render(scene.items);
    // Taken after that first render; any later rise means a timed frame was presented, and the run
    // is then reported as an error.
    const int drawn = renderer->presentedFrames();
    for (auto _ : state)
        renderer->Render(scene.items);
    if (renderer->presentedFrames() != drawn) state.SkipWithError("an unchanged frame was drawn");
    state.SetLabel(renderer->DriverName());
}

void BM_RenderFrame(benchmark::State& state) {
    RenderFrame(state, "", false);
}
void BM_RenderFrameSoftware(benchmark::State& state) {
    RenderFrame(state, "software", false);
}
void BM_RenderFrameNewScoreEachFrame(benchmark::State& state) {
    RenderFrame(state, "", true);
}

BENCHMARK(BM_PresentEmptyFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RenderFrameSoftware)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RenderFrameNewScoreEachFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
// Reported in microseconds, unlike the others, as comparing the lists takes far less time than
// drawing them.
BENCHMARK(BM_UnchangedFrame)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
