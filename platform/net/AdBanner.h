#pragma once

#include <string>

#include "platform/Cloneable.h"

namespace platform {

class GameObject;

// The banner of the local ad network: object "AdBanner", a strip across the bottom of the
// canvas below the tray and the item row, kept across scene loads; touches pass through.
class AdBanner : public Cloneable<AdBanner> {
public:
    static constexpr float kHeight = 100.0f;

    static AdBanner* Build(const std::string& card);
    void SetCard(const std::string& card);

private:
    GameObject* text_ = nullptr;
};

}  // namespace platform
