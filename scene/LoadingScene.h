#pragma once

#include <memory>
#include <optional>

#include "platform/routines/Workers.h"
#include "platform/widgets/Sprite.h"
#include "scene/KestrelScene.h"

namespace platform {
class Audio;
class Renderer;
}  // namespace platform

namespace plinkora {

// What the main scene needs made before it can be built: its pictures and its sounds. A
// worker (see platform::Workers) paints the pixels and synthesises the samples; the main thread
// only moves them into the book and the audio back end.
class KestrelAssets {
public:
    KestrelAssets() = default;
    ~KestrelAssets();
    KestrelAssets(const KestrelAssets&) = delete;
    KestrelAssets& operator=(const KestrelAssets&) = delete;

    // Starts the worker once; the pictures already in book are not painted again. With a
    // renderer, the worker also packs the whole book for it (Renderer::Prepare).
    void Start(const platform::PictureBook& book, platform::Renderer* renderer);
    bool Ready() const;
    // Blocks until the worker is done (headless runs, so every run sees the same frames).
    void Wait();
    // Main thread, once Ready: the new pictures into the book, the sounds into audio.
    void DeliverPictures(platform::PictureBook& book);
    KestrelScene::Clips DeliverSounds(platform::Audio& audio);
    // The clips DeliverSounds made, for the main scene built again later (a new board size).
    const KestrelScene::Clips& Sounds() const { return clips_; }

private:
    struct Work;
    std::shared_ptr<Work> work_;
    std::unique_ptr<platform::Workers::Task> worker_;
    KestrelScene::Clips clips_;
};

// The loading scene ("LoadingScene") and the background load of the main scene behind it.
class LoadingScene {
public:
    static constexpr const char* kName = "LoadingScene";
    // The scene's values for the bar: its speed on later runs, and the pause after loading.
    static constexpr float kSpeedLoad = 1.2f;
    static constexpr float kDelayAfterLoad = 1.0f;

    // The pictures the loading scene itself shows, painted before the first frame.
    static void AddPictures(platform::PictureBook& book);

    // Registers "LoadingScene" and "Kestrel" (whose load paints its pictures, makes its
    // sounds and builds it in steps, one a frame) and sets the build order.
    static void Register(int boardSize, platform::PictureBook& book, KestrelAssets& assets,
                         std::optional<std::uint64_t> dealSeed);
};

}  // namespace plinkora
