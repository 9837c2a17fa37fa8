#pragma once

#include "platform/scene/Cloneable.h"
#include "platform/scene/Handle.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"

namespace plinkora {

// A small card on screen for as long as the game is not being saved (a full disk, a store
// that may only be read), so that no player trusts progress that will not come back. It sits
// in the advert banner's strip and is drawn over the banner, though never over a full-screen
// advert.
class SaveNotice : public platform::Cloneable<SaveNotice> {
public:
    static constexpr const char* kPrefix = "Not being saved: ";

    platform::Handle<platform::Image> card;
    platform::Handle<platform::Text> label;

    void Update() override;
    void RemapReferences(const platform::CloneMap& map) override;
};

}  // namespace plinkora
