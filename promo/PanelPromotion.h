#pragma once

#include "gameplay/PromotionPanel.h"
#include "platform/widgets/RawImage.h"
#include "promo/PromotionView.h"

namespace plinkora {

// The promotion panel: the record's large picture, cached below "AppsPromotion". Its
// content (`button`) goes on once the picture is up; Close, or the back key through the
// game controller, puts the panel away.
class PanelPromotion : public PromotionView<PanelPromotion, PromotionPanel> {
public:
    static constexpr const PromotionPictures::Kind& kKind = PromotionPictures::kLarge;

    platform::Handle<platform::RawImage> icon;

    static const std::string& PictureUrl(const AppPromotionData& data) { return data.fullImage; }
    void ShowPicture(platform::Sprite sprite);
    bool ShowsButton() const { return true; }
    void RemapReferences(const platform::CloneMap& map) override;

    bool IsShown() const override;
    void Close() override;
};

}  // namespace plinkora
