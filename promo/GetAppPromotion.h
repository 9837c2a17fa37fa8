#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/InstalledApps.h"
#include "platform/PersistentSingleton.h"
#include "promo/AppPromotionData.h"

namespace plinkora {

// The promotion list, kept for the whole process. It is filled only from a settings
// document or the cached copy of its promotion array; apps already installed are left out,
// but every record's icon is downloaded and cached either way.
class GetAppPromotion : public platform::PersistentSingleton<GetAppPromotion> {
public:
    std::vector<AppPromotionData> listAppData;

    // Where IsAppInstalled looks; the system's folders unless a test sets its own.
    static inline std::optional<platform::InstalledApps::Roots> installedRoots;

    // Rebuilds the list from the persisted promotion text; nothing when that is empty.
    void GetAppDataFromCache();
    // Rebuilds the list from a promotion array in JSON text.
    void ConvertDataToAppData(const std::string& data);
    static bool IsAppInstalled(const std::string& bundleID);

private:
    static void DownloadIcon(const AppPromotionData& record);
};

}  // namespace plinkora
