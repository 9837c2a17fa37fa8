#pragma once

#include <string>

#include "platform/Cloneable.h"
#include "platform/Handle.h"
#include "platform/Text.h"

namespace platform {

// The banner of the local ad network: object "AdBanner", a strip across the bottom of the
// canvas below the tray and the item row, kept across scene loads; touches pass through.
class AdBanner : public Cloneable<AdBanner> {
public:
    static constexpr float kHeight = 100.0f;

    static AdBanner* Build(const std::string& card);
    void SetCard(const std::string& card);

private:
    Handle<Text> text_;
};

}  // namespace platform
