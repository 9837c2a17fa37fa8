#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/routines/Routine.h"
#include "platform/scene/PersistentSingleton.h"
#include "platform/system/InstalledApps.h"
#include "promo/AppPromotionData.h"

namespace plinkora {

// The promotion list, kept for the whole process. It is filled only from a settings
// document or the cached copy of its promotion array; apps already installed are left out,
// but every record's icon is downloaded and cached either way.
//
// Whether an app is installed is asked off the main thread (on the service work, when one
// is bound), once per package per run: a rebuild clears the list at once and fills it when
// the answers are in, so a long list never holds up a frame.
class GetAppPromotion : public platform::PersistentSingleton<GetAppPromotion> {
public:
    // Records past this many are not read: a list of any length costs the same to start.
    static constexpr std::size_t kMaxRecords = 1000;
    // Icon downloads started per frame.
    static constexpr std::size_t kIconsPerFrame = 8;

    std::vector<AppPromotionData> listAppData;

    // Where IsAppInstalled looks: the system's folders, unless other ones are set before the
    // first look (a test's own).
    std::optional<platform::InstalledApps::Roots> installedRoots;

    // Rebuilds the list from the persisted promotion text; nothing when that is empty.
    void GetAppDataFromCache();
    // Rebuilds the list from a promotion array in JSON text.
    void ConvertDataToAppData(const std::string& data);
    // True from a rebuild until its records are in the list.
    bool LookingUp() const { return lookingUp_; }
    bool IsAppInstalled(const std::string& bundleID);

private:
    platform::InstalledApps& Installed();
    // The records whose app is not installed, in order; answers the lookups still open.
    static std::vector<AppPromotionData> NotInstalled(platform::InstalledApps& installed,
                                                      const std::vector<AppPromotionData>& records);
    platform::Routine DownloadIcons(std::vector<AppPromotionData> records);
    static void DownloadIcon(const AppPromotionData& record);

    std::shared_ptr<platform::InstalledApps> installed_;
    // Counts rebuilds, so that the answers of one replaced since are dropped.
    int rebuild_ = 0;
    bool lookingUp_ = false;
};

}  // namespace plinkora
