/*
 * Shows a loading screen made from a few pictures while a worker paints the rest and synthesizes
 * the sounds, then builds the game scene in steps. AddPictures must fill the book before the
 * loading scene is built from it. The game scene's steps start the worker, wait for it, merge its
 * pictures, upload them, hand over the sounds and build, in that order. The worker and
 * KestrelAssets share one Work object, whose done flag marks the handover.
 */
#include "scene/LoadingScene.h"

#include <atomic>
#include <string>
#include <vector>

#include "platform/media/Pictures.h"
#include "platform/media/SoundSynth.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Renderer.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/SceneManager.h"
#include "platform/sound/Audio.h"
#include "platform/system/Log.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "scene/SceneBlocks.h"
#include "shell/LoadingSceneManager.h"
#include "shell/NightOrDayImageController.h"
#include "shell/StartGameController.h"

namespace plinkora {

using platform::Color;
using platform::GameObject;
using platform::Vec2;
using platform::Vec3;

// The worker alone fills pictures and sounds until it sets done; the loading steps touch them only
// after Ready has returned true.
struct KestrelAssets::Work {
    platform::PictureBook pictures;
    std::vector<platform::SoundSynth::Effect> sounds;
    std::atomic<bool> done{false};
};

namespace {

using assembly::Child;
using assembly::Label;
using assembly::Picture;

// The cells are those kLogo names: 0, 1, 2, 3 and 5. A new picture in the logo needs its name here
// too, as the others aren't painted yet when this scene shows.
constexpr const char* kLoadingPictures[] = {
    "background_day", "background_night", "fill_bar", "fill_bar_track", "white",
    "cell_0",         "cell_1",           "cell_2",   "cell_3",         "cell_5",
};

constexpr Vec3 kBarAt{0, -520, 0};
constexpr Vec2 kBarSize{720, 56};
constexpr float kLogoPitch = 110.0f;
// The logo: a small T of cells (column, row, picture).
constexpr int kLogo[][3] = {{-1, 0, 0}, {0, 0, 1}, {1, 0, 2}, {0, 1, 3}, {0, 2, 5}};

// The loading scene's words: bold, centred in a box as wide as the title's.
platform::Text* Words(const char* name, const char* words, GameObject* parent, Vec3 position,
                      float size, Color color) {
    return Label({name, words, position, {1000, size * 1.3f}, size, true, color}, parent);
}

// Reads the saved theme straight from the prefs and picks each colour and picture once, as this
// scene has no theme controller to switch them.
void BuildLoading(platform::Scene&, const platform::PictureBook& book) {
    const bool night = platform::Prefs::GetInt("FirstNightDays") == 1;
    GameObject* canvas = Child("Canvas", nullptr, {}, platform::kCanvasSize);
    Picture("Background", canvas, {}, platform::kCanvasSize,
            book.Find(night ? "background_night" : "background_day"));
    // Without a runtime the scene is still built, only the clear colour is left alone.
    if (platform::Runtime* runtime = platform::Runtime::CurrentOrNull()) {
        runtime->SetClearColor(night ? platform::Pictures::kNightBottom
                                     : platform::Pictures::kDayBottom);
    }
    // Rows count downwards: row 0 lies at y 420 and row 2 at 420 - 220 = 200. Cells are 102 wide
    // at a pitch of 110, which leaves gaps of 8.
    for (const auto& cell : kLogo) {
        Picture("LogoCell", canvas, {cell[0] * kLogoPitch, 420 - cell[1] * kLogoPitch, 0},
                {kLogoPitch - 8, kLogoPitch - 8}, book.Find("cell_" + std::to_string(cell[2])));
    }
    const Color title =
        night ? NightOrDayImageController::kNightTitle : NightOrDayImageController::kDayTitle;
    Words("TitleShadow", "Plinkora", canvas, {0, -10, 0}, 150, title);
    Words("Title", "Plinkora", canvas, {0, 0, 0}, 150, Color::Rgba8(255, 164, 52));
    Words("LoadingText", "Loading...", canvas, {0, -430, 0}, 48,
          night ? Color::Rgba8(168, 184, 214) : Color::Rgba8(156, 122, 94));
    Picture("BarTrack", canvas, kBarAt, kBarSize, book.Find("fill_bar_track"));
    // The bar covers its track exactly and starts with nothing filled, so at first only the track
    // shows.
    platform::Image* bar = Picture("progressBar", canvas, kBarAt, kBarSize, book.Find("fill_bar"));
    bar->fillAmount = 0.0f;

    GameObject* holder = Child("LoadingSceneManager", canvas, {}, {});
    holder->AddComponent<StartGameController>();
    auto* manager = holder->AddComponent<LoadingSceneManager>();
    manager->progressBar = bar;
    manager->speedLoad = LoadingScene::kSpeedLoad;
    manager->DelayAfterLoad = LoadingScene::kDelayAfterLoad;
}

}  // namespace

// The worker uses a raw renderer pointer, so it must finish before the assets go; the renderer has
// to live until then.
KestrelAssets::~KestrelAssets() {
    Wait();
}

// Later calls return at once, so the work is started a single time. The renderer may be null,
// which skips the preparing. Until DeliverPictures the book must not gain pictures, or the sprite
// numbers of the two books would differ.
void KestrelAssets::Start(const platform::PictureBook& book, platform::Renderer* renderer) {
    if (work_) return;
    work_ = std::make_shared<Work>();
    // The worker's book starts with copies of the pictures already shown, in their order, so
    // the book it packs has every sprite where the merged book will have it.
    for (int i = 0; i < book.size(); ++i) {
        // With just the ten loading pictures in the book, they keep sprites 0 to 9 and the first
        // newly painted one becomes 10.
        const platform::Sprite sprite{i};
        work_->pictures.Add(book.Name(sprite), book.Get(sprite));
    }
    // Listed before the worker starts, so the worker never reads the book that the loading scene
    // is drawing from.
    std::vector<std::string> missing;
    for (const platform::Pictures::Entry& entry : platform::Pictures::Catalogue()) {
        if (!book.Find(std::string(entry.name))) missing.emplace_back(entry.name);
    }
    worker_ =
        platform::Workers::Current().Start([work = work_, missing = std::move(missing), renderer] {
            for (const std::string& name : missing)
                work->pictures.Add(name, platform::Pictures::Paint(name));
            KestrelScene::AddPictures(work->pictures);
            // Comes after both groups of pictures are in, since it prepares the book as a whole.
            if (renderer) renderer->Prepare(work->pictures);
            work->sounds = platform::SoundSynth().All();
            // Stored last and with release, so a thread that sees true in Ready also sees the
            // finished pictures and sounds.
            work->done.store(true, std::memory_order_release);
        });
}

bool KestrelAssets::Ready() const {
    return work_ && work_->done.load(std::memory_order_acquire);
}

void KestrelAssets::Wait() {
    if (worker_) worker_->Wait();
}

// Needs Ready to have returned true, and is meant for one call, as the pictures are moved out.
void KestrelAssets::DeliverPictures(platform::PictureBook& book) {
    book.Merge(std::move(work_->pictures));
}

// Moves the samples into the audio and empties the list, so it delivers once; a second call would
// return no clips and overwrite clips_ with an empty map.
KestrelScene::Clips KestrelAssets::DeliverSounds(platform::Audio& audio) {
    KestrelScene::Clips clips;
    for (platform::SoundSynth::Effect& effect : work_->sounds)
        clips[effect.name] = audio.Add(effect.name, std::move(effect.samples));
    work_->sounds.clear();
    clips_ = clips;
    return clips;
}

void LoadingScene::AddPictures(platform::PictureBook& book) {
    for (const char* name : kLoadingPictures)
        book.Add(name, platform::Pictures::Paint(name));
}

// The steps keep references to book and assets, so both must outlive the registered scenes.
void LoadingScene::Register(int boardSize, platform::PictureBook& book, KestrelAssets& assets,
                            std::optional<std::uint64_t> dealSeed) {
    platform::SceneManager::Register(
        kName, [&book](platform::Scene& scene) { BuildLoading(scene, book); });
    // Shared by two steps: the sound step fills it and the build step reads it. Without audio it
    // stays empty and the scene is built with no clips.
    auto clips = std::make_shared<KestrelScene::Clips>();
    std::vector<platform::SceneManager::Step> steps{
        [&assets, &book](platform::Scene&) {
            assets.Start(book, platform::Runtime::Current().renderer());
            return true;
        },
        [&assets, &book](platform::Scene&) {
            // Returning false holds the sequence at this step instead of blocking, so the loading
            // screen keeps running.
            if (!assets.Ready()) return false;
            assets.DeliverPictures(book);
            return true;
        },
        // The packed pictures go to the screen a slice a frame.
        [&book](platform::Scene&) {
            platform::Renderer* renderer = platform::Runtime::Current().renderer();
            return !renderer || renderer->UploadSlice(book);
        },
        [&assets, clips](platform::Scene&) {
            if (platform::Audio* audio = platform::Runtime::Current().audio()) {
                *clips = assets.DeliverSounds(*audio);
            }
            return true;
        },
        [boardSize, &book, clips, dealSeed](platform::Scene& scene) {
            KestrelScene::Build(scene, boardSize, book, *clips, dealSeed);
            return true;
        },
    };
    platform::SceneManager::RegisterSteps(KestrelScene::kName, std::move(steps));
    platform::SceneManager::SetBuildOrder({kName, KestrelScene::kName});
}

}  // namespace plinkora
