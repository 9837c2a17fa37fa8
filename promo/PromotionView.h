#pragma once

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/net/AnalyticsLog.h"
#include "platform/routines/Time.h"
#include "platform/scene/CloneMap.h"
#include "platform/scene/Cloneable.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"
#include "platform/system/Bound.h"
#include "platform/system/Folders.h"
#include "platform/system/LivePictures.h"
#include "platform/system/Log.h"
#include "platform/system/Random.h"
#include "platform/system/UrlOpener.h"
#include "platform/widgets/Text.h"
#include "promo/AppPromotionData.h"
#include "promo/GetAppPromotion.h"
#include "promo/PromotionPictures.h"

namespace plinkora {

// What the promotion button and the promotion panel share: one record of the list at a
// time, picked by weight when the view is enabled and rotated every 30 seconds (never to
// the record on show), its picture from the cache or downloaded into it, and the "SHOW_"
// and "CLICK_" events. Self supplies the differences:
//   static constexpr const PromotionPictures::Kind& kKind;   cache folder and bounds
//   static const std::string& PictureUrl(const AppPromotionData&);
//   void ShowPicture(platform::Sprite);                       puts the picture up
//   bool ShowsButton() const;                                  whether `button` goes on
template <class Self, class Base = platform::Component>
class PromotionView : public platform::Cloneable<Self, Base> {
public:
    static constexpr float kRotationSeconds = 30.0f;
    // A record's weight counts up to this many entries, so that a vast weight in a settings
    // document cannot exhaust memory.
    static constexpr int kMaxWeight = 1000;

    AppPromotionData appData;
    std::string dataPath;
    platform::Handle<platform::GameObject> button;
    platform::Handle<platform::Text> textName;
    std::string filePath;
    float timeOutApp = 0.0f;
    int currentDataIndex = 0;
    std::vector<int> listAppID;

    // The weights are taken from the list when the view is created, or, when the list was
    // still being looked up then, as soon as it is in.
    void Awake() override {
        if (GetAppPromotion::Instance()->LookingUp()) {
            weightsDue_ = true;
            return;
        }
        TakeWeights();
    }

    void OnEnable() override {
        if (!weightsDue_) Pick();
    }

    void Update() override {
        if (weightsDue_) {
            if (GetAppPromotion::Instance()->LookingUp()) return;
            weightsDue_ = false;
            TakeWeights();
            Pick();
            return;
        }
        if (timeOutApp > 0) {
            timeOutApp -= platform::Time::deltaTime();
            return;
        }
        std::vector<AppPromotionData>& list = GetAppPromotion::Instance()->listAppData;
        if (list.size() <= 1) return;
        const std::size_t current =
            std::min(static_cast<std::size_t>(std::max(currentDataIndex, 0)), list.size() - 1);
        AppPromotionData shown = list[current];
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(current));
        currentDataIndex = platform::Random::Effects().Range(0, static_cast<int>(list.size()));
        SetupData(list[static_cast<std::size_t>(currentDataIndex)]);
        timeOutApp = kRotationSeconds;
        list.push_back(std::move(shown));
    }

    void SetupData(AppPromotionData data) {
        Report("SHOW_", appData.name);
        dataPath = platform::Folders::PersistentDataPath().string();
        appData = std::move(data);
        if (textName) {
            // Another app's own name, as its publisher wrote it.
            textName->text = appData.name;
            textName->translate = false;
        }
        // A picture still on its way belongs to the record before; it is not shown.
        ++generation_;
        const std::optional<std::filesystem::path> file =
            PromotionPictures::CacheFile(dataPath, Self::kKind, appData.id);
        if (!file) {
            filePath.clear();
            platform::Log::Warning("the promotion id " + PromotionPictures::Quoted(appData.id) +
                                   " is not a plain name; no picture is shown");
            return;
        }
        filePath = file->string();
        platform::Log::Info("file Path :" + filePath);
        std::error_code ec;
        if (std::filesystem::exists(*file, ec)) {
            LoadCached(*file);
        } else {
            Download(Self::PictureUrl(appData), *file);
        }
    }

    void OnClick() {
        Report("CLICK_", appData.name);
        platform::UrlOpener::OpenURL(appData.link);
    }

    void RemapReferences(const platform::CloneMap& map) override {
        map.Remap(button);
        map.Remap(textName);
    }

private:
    void TakeWeights() {
        const std::vector<AppPromotionData>& list = GetAppPromotion::Instance()->listAppData;
        for (int i = 0; i < static_cast<int>(list.size()); ++i) {
            if (list[i].score > kMaxWeight)
                platform::Log::Warning("the promotion weight of " +
                                       PromotionPictures::Quoted(list[i].name) + " counts as " +
                                       std::to_string(kMaxWeight));
            for (int n = 0; n < std::min(list[i].score, kMaxWeight); ++n)
                listAppID.push_back(i);
        }
    }

    // A record picked by weight, shown for the next rotation's time.
    void Pick() {
        const std::vector<AppPromotionData>& list = GetAppPromotion::Instance()->listAppData;
        if (listAppID.empty() || list.empty()) return;
        const int pick = platform::Random::Effects().Range(0, static_cast<int>(listAppID.size()));
        currentDataIndex = listAppID[static_cast<std::size_t>(pick)];
        // The list may have been rebuilt shorter since the weights were taken.
        if (currentDataIndex < static_cast<int>(list.size()))
            SetupData(list[static_cast<std::size_t>(currentDataIndex)]);
        timeOutApp = kRotationSeconds;
    }

    static void Report(const char* prefix, std::string name) {
        std::replace(name.begin(), name.end(), ' ', '_');
        if (platform::AnalyticsLog* log = platform::Bound<platform::AnalyticsLog>())
            log->LogEvent(prefix + name);
    }

    // A cached file that is not a PNG within bounds is not trusted: it is fetched afresh,
    // and the new picture replaces it.
    void LoadCached(const std::filesystem::path& file) {
        const std::string url = PromotionPictures::FileUrl(file);
        platform::Log::Info(url);
        PromotionPictures::Fetch(
            url, Self::kKind,
            [self = this->template handle<Self>(), generation = generation_, file](
                std::optional<PromotionPictures::Picture> picture, const std::string& error) {
                if (!self || self->generation_ != generation) return;
                if (!picture) {
                    platform::Log::Warning("the cached picture " + file.string() +
                                           " is not used: " + error);
                    self->Download(Self::PictureUrl(self->appData), file);
                    return;
                }
                self->Present(std::move(picture->pixmap));
            });
    }

    void Download(const std::string& url, const std::filesystem::path& file) {
        if (url.empty()) {
            platform::Log::Info("the promotion record " + appData.id + " has no picture here");
            return;
        }
        PromotionPictures::Fetch(
            url, Self::kKind,
            [self = this->template handle<Self>(), generation = generation_, file, url](
                std::optional<PromotionPictures::Picture> picture, const std::string& error) {
                if (!picture) {
                    platform::Log::Warning("the promotion picture " +
                                           PromotionPictures::Quoted(url) +
                                           " is not shown: " + error);
                    return;
                }
                std::string problem;
                platform::Log::Info(file.string());
                if (!PromotionPictures::Write(file, picture->bytes, problem))
                    platform::Log::Warning("the promotion picture is not cached: " + problem);
                if (self && self->generation_ == generation)
                    self->Present(std::move(picture->pixmap));
            });
    }

    void Present(platform::Pixmap pixmap) {
        platform::LivePictures* pictures = platform::Bound<platform::LivePictures>();
        if (!pictures) {
            platform::Log::Warning("no pictures can be added in this run");
            return;
        }
        if (pictureName_.empty())
            pictureName_ =
                std::string("promotion_") + Self::kKind.folder + "_" + std::to_string(NextSerial());
        static_cast<Self*>(this)->ShowPicture(pictures->Put(pictureName_, std::move(pixmap)));
        if (button && static_cast<const Self*>(this)->ShowsButton()) button->SetActive(true);
    }

    static int NextSerial() {
        static int serial = 0;
        return ++serial;
    }

    int generation_ = 0;
    bool weightsDue_ = false;
    // The book's name of this view's picture; every record it shows replaces it.
    std::string pictureName_;
};

}  // namespace plinkora
