#pragma once

#include <string>

#include "platform/scene/Cloneable.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"
#include "platform/widgets/Text.h"

namespace platform {

// The banner of the local ad network: object "AdBanner", a strip along the bottom edge of the
// window (whatever its shape, and after a resize) below the tray and the item row, kept
// across scene loads; touches pass through.
class AdBanner : public Cloneable<AdBanner> {
public:
    static constexpr float kHeight = 100.0f;

    static AdBanner* Build(const std::string& card);
    void SetCard(const std::string& card);
    void OnEnable() override { Fit(); }
    void Update() override { Fit(); }

private:
    void Fit();
    // The tag's width in canvas units: its word in the language in force, measured where the
    // window's fonts are bound.
    float TagWidth();

    Handle<Text> text_;
    Handle<GameObject> tag_;
    Handle<Text> tagText_;
    std::string measuredWord_;
    int measuredPixels_ = 0;
    float measuredWidth_ = 0;
};

}  // namespace platform
