/*
 * Passes both calls to GetAppPromotion::Instance(), which must exist by then, and keeps no state
 * of its own.
 */
#include "promo/AppPromotionSource.h"

#include "promo/GetAppPromotion.h"

namespace plinkora {

void AppPromotionSource::LoadFromCache() {
    GetAppPromotion::Instance()->GetAppDataFromCache();
}

void AppPromotionSource::Convert(const std::string& data) {
    GetAppPromotion::Instance()->ConvertDataToAppData(data);
}

}  // namespace plinkora
