#pragma once

#include <cstdint>

#include "platform/media/Pictures.h"
#include "platform/media/SoundSynth.h"
#include "platform/scene/SceneManager.h"
#include "platform/sound/Audio.h"
#include "platform/widgets/Sprite.h"
#include "scene/KestrelScene.h"

namespace plinkora_test {

// Paints the main scene's pictures into book and synthesises its sounds on audio, as the
// loading scene's worker does for the app; returns the clips the scene plays.
inline plinkora::KestrelScene::Clips PaintKestrel(platform::PictureBook& book,
                                                  platform::Audio& audio) {
    platform::Pictures::AddAll(book);
    plinkora::KestrelScene::AddPictures(book);
    return platform::SoundSynth().AddAll(audio);
}

// Loads the main scene of that board size on those pictures and sounds, dealing from the
// seed, as the loading scene hands over to it: it is built in the next frame, over whatever
// the bound store holds.
inline void LoadKestrel(int size, const platform::PictureBook& book,
                        const plinkora::KestrelScene::Clips& clips, std::uint64_t seed = 1) {
    plinkora::KestrelScene::Register(size, book, clips, seed);
    platform::SceneManager::LoadScene(plinkora::KestrelScene::kName);
}

}  // namespace plinkora_test
