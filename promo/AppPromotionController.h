#pragma once

#include "platform/widgets/Image.h"
#include "promo/PromotionView.h"

namespace plinkora {

// The promotion button: the record's icon and name, cached below "Apps"; it shows itself
// only while the persisted ShowCross is 1.
class AppPromotionController : public PromotionView<AppPromotionController> {
public:
    static constexpr const PromotionPictures::Kind& kKind = PromotionPictures::kIcon;

    platform::Handle<platform::Image> icon;

    static const std::string& PictureUrl(const AppPromotionData& data) { return data.image; }
    void ShowPicture(platform::Sprite sprite);
    bool ShowsButton() const;
    void RemapReferences(const platform::CloneMap& map) override;
};

}  // namespace plinkora
