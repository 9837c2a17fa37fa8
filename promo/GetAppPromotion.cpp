#include "promo/GetAppPromotion.h"

#include <optional>

#include <nlohmann/json.hpp>

#include "platform/Folders.h"
#include "platform/Log.h"
#include "platform/files/OutsideJson.h"
#include "platform/media/PngCodec.h"
#include "promo/PromotionPictures.h"
#include "services/DataManager.h"

namespace plinkora {

using platform::Log;

void GetAppPromotion::GetAppDataFromCache() {
    const std::string text = DataManager::AppPromotionData();
    if (text.empty()) return;
    ConvertDataToAppData(text);
}

void GetAppPromotion::ConvertDataToAppData(const std::string& data) {
    if (data.empty()) return;
    Log::Info(data);
    // The cached text is the store's, which anyone may have written: its nesting is bounded
    // before a record's member is written out as text.
    std::string why;
    const std::optional<nlohmann::json> parsed = platform::OutsideJson::Parse(data, why);
    listAppData.clear();
    if (!parsed || !parsed->is_array()) {
        Log::Warning("the promotion list is not a JSON array" +
                     (parsed ? std::string() : " (" + why + ")") + "; it stays empty");
        return;
    }
    for (const nlohmann::json& element : *parsed) {
        std::optional<AppPromotionData> record = AppPromotionData::FromJson(element);
        if (!record) {
            Log::Warning("a promotion record is not complete; the records after it are not read");
            return;
        }
        if (!IsAppInstalled(record->package)) listAppData.push_back(*record);
        DownloadIcon(*record);
    }
}

bool GetAppPromotion::IsAppInstalled(const std::string& bundleID) {
    if (!installedRoots) installedRoots = platform::InstalledApps::FromEnvironment();
    std::string error;
    const bool installed = platform::InstalledApps::IsInstalled(bundleID, *installedRoots, error);
    if (!error.empty())
        Log::Warning("exception " + error + " (" + PromotionPictures::Quoted(bundleID) + ")");
    return installed;
}

void GetAppPromotion::DownloadIcon(const AppPromotionData& record) {
    const std::optional<std::filesystem::path> file = PromotionPictures::CacheFile(
        platform::Folders::PersistentDataPath(), PromotionPictures::kIcon, record.id);
    if (!file) {
        Log::Warning("the promotion id " + PromotionPictures::Quoted(record.id) +
                     " is not a plain name; its pictures are not fetched");
        return;
    }
    Log::Info(PromotionPictures::Quoted(record.image));
    PromotionPictures::Fetch(
        record.image, PromotionPictures::kIcon,
        [id = record.id, file = *file](std::optional<PromotionPictures::Picture> picture,
                                       const std::string& error) {
            if (!picture) {
                Log::Warning("the icon of " + id + " is not cached: " + error);
                return;
            }
            Log::Info("Download done: " + id);
            std::string problem;
            const std::optional<std::string> png =
                platform::PngCodec::Encode(picture->pixmap, problem);
            if (!png || !PromotionPictures::Write(file, *png, problem))
                Log::Warning("the icon of " + id + " is not cached: " + problem);
        });
}

}  // namespace plinkora
