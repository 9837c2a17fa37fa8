/*
 * Turns the promotion JSON into the list of promoted apps that are not installed, and caches their
 * icons on the way. Parsing and record checks run first; then the icon downloads start as a
 * routine, and the installed check runs either at once or on a worker that posts its result back
 * to the main thread. Every rebuild takes a new number from rebuild_, and a posted result is
 * dropped when its number is no longer current. Icon failures are logged and do not affect the
 * list.
 */
#include "promo/GetAppPromotion.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/files/OutsideJson.h"
#include "platform/media/PictureCodec.h"
#include "platform/net/ServiceWork.h"
#include "platform/routines/MainThreadQueue.h"
#include "platform/routines/Wait.h"
#include "platform/system/Bound.h"
#include "platform/system/Folders.h"
#include "platform/system/Log.h"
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
    // Empty input leaves the current list in place, whereas malformed input clears it.
    if (data.empty()) return;
    Log::Info(data);
    // The cached text is the store's, which anyone may have written: its nesting is bounded
    // before a record's member is written out as text.
    std::string why;
    const std::optional<nlohmann::json> parsed = platform::OutsideJson::Parse(data, why);
    listAppData.clear();
    // Raised even when the parse failed, so a lookup still running for older data cannot refill
    // the cleared list. That lookup will then not reset lookingUp_ either, hence the reset here.
    const int rebuild = ++rebuild_;
    lookingUp_ = false;
    if (!parsed || !parsed->is_array()) {
        Log::Warning("the promotion list is not a JSON array" +
                     (parsed ? std::string() : " (" + why + ")") + "; it stays empty");
        return;
    }
    const nlohmann::json& array = *parsed;
    if (array.size() > kMaxRecords) {
        Log::Warning("the promotion list has " + std::to_string(array.size()) +
                     " records; only the first " + std::to_string(kMaxRecords) + " are kept");
        // The cached copy keeps only those too, so the next start reads no more.
        DataManager::AppPromotionData(
            nlohmann::json(array.begin(), array.begin() + kMaxRecords).dump());
    }
    std::vector<AppPromotionData> records;
    for (const nlohmann::json& element : array) {
        // Stops at the first kMaxRecords; an incomplete record also ends the reading, but those
        // before it are kept.
        if (records.size() == kMaxRecords) break;
        std::optional<AppPromotionData> record = AppPromotionData::FromJson(element);
        if (!record) {
            Log::Warning("a promotion record is not complete; the records after it are not read");
            break;
        }
        records.push_back(std::move(*record));
    }
    // The routine gets its own copy, because it can outlive this call and records is moved into
    // the worker's closure below. Icons are fetched for installed apps too, as the filter has not
    // run yet.
    StartRoutine(DownloadIcons(records));
    platform::InstalledApps& installed = Installed();
    const bool known = std::all_of(records.begin(), records.end(), [&](const AppPromotionData& r) {
        return installed.Known(r.package);
    });
    platform::ServiceWork* work = platform::Bound<platform::ServiceWork>();
    // With no worker service the lookups run here, on the calling thread. An empty list counts as
    // known and is stored at once.
    if (known || !work) {
        listAppData = NotInstalled(installed, records);
        return;
    }
    // The file system is asked on a worker; the list fills on the main thread, unless a
    // later rebuild has replaced it by then.
    lookingUp_ = true;
    // The closure shares ownership of the lookups, so they outlive this object if it goes first.
    // The worker only carries self along; it is tested and used in the posted function.
    work->Start(0.0, [self = handle<GetAppPromotion>(), lookups = installed_, rebuild, work,
                      records = std::move(records)] {
        // Held by shared pointer so that the posted lambda, whose captures are const, can still
        // move the vector out.
        auto kept =
            std::make_shared<std::vector<AppPromotionData>>(NotInstalled(*lookups, records));
        work->queue().Post([self, rebuild, kept] {
            if (!self || self->rebuild_ != rebuild) return;
            self->listAppData = std::move(*kept);
            self->lookingUp_ = false;
        });
    });
}

bool GetAppPromotion::IsAppInstalled(const std::string& bundleID) {
    // Filters a list of one: an empty result means the app was found. The lookup runs on the
    // calling thread.
    return NotInstalled(Installed(), {AppPromotionData("", "", bundleID, "", "", "", 0)}).empty();
}

platform::InstalledApps& GetAppPromotion::Installed() {
    // Built on first use and then kept, so changing installedRoots afterwards has no effect on it.
    if (!installed_) {
        installed_ = std::make_shared<platform::InstalledApps>(
            installedRoots ? *installedRoots : platform::InstalledApps::FromEnvironment());
    }
    return *installed_;
}

std::vector<AppPromotionData> GetAppPromotion::NotInstalled(
    platform::InstalledApps& installed, const std::vector<AppPromotionData>& records) {
    std::vector<AppPromotionData> kept;
    for (const AppPromotionData& record : records) {
        std::string error;
        // An error is only logged; found alone decides whether the record stays. The order of the
        // records is kept.
        const bool found = installed.Installed(record.package, error);
        // Logged from any thread: the log takes lines from workers too.
        if (!error.empty())
            Log::Warning("exception " + error + " (" + PromotionPictures::Quoted(record.package) +
                         ")");
        if (!found) kept.push_back(record);
    }
    return kept;
}

platform::Routine GetAppPromotion::DownloadIcons(std::vector<AppPromotionData> records) {
    // A few a frame: each download starts a worker, and a long list must not hold up one.
    for (std::size_t i = 0; i < records.size(); ++i) {
        // The first kIconsPerFrame downloads start without a wait, and each later batch waits for
        // the next frame.
        if (i > 0 && i % kIconsPerFrame == 0) co_await platform::NextFrame();
        DownloadIcon(records[i]);
    }
}

void GetAppPromotion::DownloadIcon(const AppPromotionData& record) {
    // The id becomes part of a file name, so one that yields no cache path is refused before
    // anything is fetched.
    const std::optional<std::filesystem::path> file = PromotionPictures::CacheFile(
        platform::Folders::PersistentDataPath(), PromotionPictures::kIcon, record.id);
    if (!file) {
        Log::Warning("the promotion id " + PromotionPictures::Quoted(record.id) +
                     " is not a plain name; its pictures are not fetched");
        return;
    }
    Log::Info(PromotionPictures::Quoted(record.image));
    // The callback holds copies of the id and path and no pointer to this object, so it may run
    // after the record or the object is gone.
    PromotionPictures::Fetch(
        record.image, PromotionPictures::kIcon,
        [id = record.id, file = *file](std::optional<PromotionPictures::Picture> picture,
                                       const std::string& error) {
            if (!picture) {
                Log::Warning("the icon of " + id + " is not cached: " + error);
                return;
            }
            Log::Info("Download done: " + id);
            // Stays as the logged reason when no codec is bound; otherwise Encode and Write
            // receive it for their own. If encoding gives nothing, Write is not called.
            std::string problem = "no picture codec in this run";
            platform::PictureCodec* codec = platform::Bound<platform::PictureCodec>();
            const std::optional<std::string> png =
                codec ? codec->Encode(picture->pixmap, problem) : std::nullopt;
            if (!png || !PromotionPictures::Write(file, *png, problem))
                Log::Warning("the icon of " + id + " is not cached: " + problem);
        });
}

}  // namespace plinkora
