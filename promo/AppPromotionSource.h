#pragma once

#include <string>

#include "context/PromotionSource.h"

namespace plinkora {

// The process's promotion list (GetAppPromotion) as the context reaches it.
class AppPromotionSource final : public PromotionSource {
public:
    void LoadFromCache() override;
    void Convert(const std::string& data) override;
};

}  // namespace plinkora
