#pragma once

#include <string>

namespace plinkora {

// The promotion list as the start-up and the settings document reach it. The list lives
// above the context; the app binds it as platform::Bound<PromotionSource>. With none bound
// the promotion is left as it is.
class PromotionSource {
public:
    virtual ~PromotionSource() = default;
    // Rebuilds the list from its cached copy.
    virtual void LoadFromCache() = 0;
    // Rebuilds the list from a promotion array in JSON text.
    virtual void Convert(const std::string& data) = 0;
};

}  // namespace plinkora
