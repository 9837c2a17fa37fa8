#pragma once

#include <string>

#include "platform/media/Pictures.h"
#include "platform/sound/Audio.h"
#include "platform/widgets/Sprite.h"
#include "scene/KestrelScene.h"

namespace plinkora::testing {

// The main scene's pictures, painted once per test process as the app paints them.
inline const platform::PictureBook& ScenePictures() {
    static const platform::PictureBook book = [] {
        platform::PictureBook pictures;
        platform::Pictures::AddAll(pictures);
        KestrelScene::AddPictures(pictures);
        return pictures;
    }();
    return book;
}

inline platform::Sprite CellPicture(int i) {
    return ScenePictures().Find("cell_" + std::to_string(i));
}

// The sound effects by name, added to the given back end as the app adds its synthesised ones.
inline KestrelScene::Clips SceneClips(platform::Audio* audio) {
    KestrelScene::Clips clips;
    if (!audio) return clips;
    for (const char* name :
         {"click", "put", "eat", "set_block", "game_over", "item", "boom", "pieces"}) {
        clips[name] = audio->Add(name, {});
    }
    return clips;
}

}  // namespace plinkora::testing
