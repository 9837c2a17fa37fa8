// The promotion records on arbitrary text, as a settings document's array brings them: the
// list is rebuilt or left empty, and no record whose id could name a path outside the cache
// gets a cache file. No download leaves the process: no fetcher is bound.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/prefs/PrefsScope.h"
#include "platform/scene/Runtime.h"
#include "platform/system/Bound.h"
#include "platform/system/Folders.h"
#include "platform/system/Log.h"
#include "promo/GetAppPromotion.h"
#include "promo/PromotionPictures.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const platform::Folders folders = [] {
        platform::Log::SetStderrLevel(platform::LogLevel::Error);
        const auto root = std::filesystem::temp_directory_path() / "plinkora-fuzz-promotion";
        std::filesystem::create_directories(root / "data");
        return platform::Folders::Under(root);
    }();
    static const platform::Binding<const platform::Folders> boundFolders(&folders);
    const std::filesystem::path& folder = folders.Data();
    static platform::Runtime runtime;
    platform::PrefsScope prefs;
    plinkora::GetAppPromotion* promotion = plinkora::GetAppPromotion::Instance();
    // An empty folder set: nothing counts as installed, whatever the machine has.
    if (!promotion->installedRoots) promotion->installedRoots = platform::InstalledApps::Roots{};
    promotion->ConvertDataToAppData(std::string(reinterpret_cast<const char*>(data), size));
    // The icon downloads start a few a frame (each refused here) and their answers land in
    // frames too: nothing is left over for the next input.
    for (std::size_t frame = 0;
         frame <= plinkora::GetAppPromotion::kMaxRecords && promotion->runningRoutines() > 0;
         ++frame) {
        runtime.Frame();
    }
    runtime.Frame();
    for (const plinkora::AppPromotionData& record : promotion->listAppData) {
        const auto file = plinkora::PromotionPictures::CacheFile(
            folder, plinkora::PromotionPictures::kIcon, record.id);
        if (file && !plinkora::PromotionPictures::IsSafeId(record.id)) std::abort();
        if (file && file->parent_path().parent_path() != folder) std::abort();
    }
    return 0;
}
