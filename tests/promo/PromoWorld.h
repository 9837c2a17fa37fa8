/*
 * Gives the promotion tests a world of their own, in which a list of apps goes from JSON text to
 * cached files and pictures on views without a real window. A test writes pictures and records,
 * hands them to Rebuild, makes views, and calls Settle so that downloads and frames take their
 * turns. It then looks at the views, the cache folder, the analytics events and the captured log.
 * The list itself is reached through GetAppPromotion::Instance(), so the constructor points that
 * object at scratch folders before a test uses it.
 */
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/curl/HttpFetcher.h"
#include "platform/net/AnalyticsLog.h"
#include "platform/net/ServiceWork.h"
#include "platform/png/PngCodec.h"
#include "platform/prefs/PrefsScope.h"
#include "platform/routines/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"
#include "platform/system/Bound.h"
#include "platform/system/Folders.h"
#include "platform/system/LivePictures.h"
#include "platform/system/Log.h"
#include "platform/system/RecordingUrlOpener.h"
#include "platform/widgets/Sprite.h"
#include "platform/widgets/Text.h"
#include "promo/AppPromotionController.h"
#include "promo/GetAppPromotion.h"
#include "promo/PanelPromotion.h"
#include "services/DataManager.h"
#include "tests/support/TempDir.h"

namespace plinkora::testing {

using nlohmann::json;

// A headless runtime with what the promotion needs: downloads on the simulated clock through
// a fetcher of the app's limits, the desktop's picture codec, the analytics log, a picture
// book, a recording URL opener, scratch folders and application folders of its own (nothing
// of this machine is looked at), all bound while it lives.
class PromoWorld : public ::testing::Test {
protected:
    // Members are built in the order they are declared, whatever the order here: the runtime must
    // exist before the work that takes its queue, and the scratch folder before the analytics file
    // inside it.
    PromoWorld()
        : work(platform::ServiceWork::Timing::Simulated, runtime.mainThreadQueue(),
               [] { return platform::Time::unscaledTimeAsDouble(); }),
          analytics(temp / "analytics.jsonl"),
          pictures(book, nullptr) {
        // Installed-app lookups are turned to folders under the scratch folder, so their answer
        // does not depend on what the machine has installed.
        GetAppPromotion::Instance()->installedRoots =
            platform::InstalledApps::Roots{{temp / "applications"}, {temp / "flatpak"}};
        logSink = platform::Log::AddSink(
            [this](platform::LogLevel, std::string_view line) { log.emplace_back(line); });
    }
    // The sink captures this object and appends to its log, so it has to go before the members do;
    // a destructor's body runs ahead of their destruction.
    ~PromoWorld() override { platform::Log::RemoveSink(logSink); }

    std::filesystem::path Data() const { return folders.Data(); }
    std::vector<AppPromotionData>& List() { return GetAppPromotion::Instance()->listAppData; }

    // Rebuilds the list and lets its installed-app lookups land, as the frames after a
    // start-up do (the icon downloads it starts land with them).
    void Rebuild(const std::string& text) {
        GetAppPromotion::Instance()->ConvertDataToAppData(text);
        LookupsLand();
    }
    void RebuildFromCache() {
        GetAppPromotion::Instance()->GetAppDataFromCache();
        LookupsLand();
    }
    // Stops at the first frame with no lookup running, and gives up after ten. A failed ASSERT
    // returns from this helper only: the test is marked as failed, but its body runs on.
    void LookupsLand() {
        for (int frame = 0; frame < 10 && GetAppPromotion::Instance()->LookingUp(); ++frame)
            Settle(1);
        ASSERT_FALSE(GetAppPromotion::Instance()->LookingUp());
    }

    // Lets the downloads finish and their results land.
    void Settle(int frames = 2) {
        // Each round finishes work first and then runs a frame. The second round of the default is
        // for work that the first round's frame started, such as a download asked for by a view.
        for (int i = 0; i < frames; ++i) {
            work.Settle();
            runtime.Frame();
        }
    }
    void Seconds(float seconds) {
        // Counted at sixty frames a second; the added half rounds to the nearest frame instead of
        // cutting off. 2.0 seconds make 120 frames.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i)
            Settle(1);
    }

    // Every pixel gets the same colour. If encoding fails, value() throws and the test ends there.
    static std::string Png(int width, int height, std::uint32_t rgba = 0x3080ffffu) {
        platform::Pixmap pixmap(width, height);
        for (std::uint32_t& pixel : pixmap.pixels)
            pixel = rgba;
        std::string error;
        return platform::PngCodec().Encode(pixmap, error).value();
    }
    std::string File(const std::string& name, const std::string& bytes) const {
        // The stream is a temporary, closed at the end of this statement, so the bytes are in the
        // file before its URL is handed out. The path goes into the URL unescaped; keep names to
        // plain characters.
        std::ofstream(temp / name, std::ios::binary) << bytes;
        return "file://" + (temp / name).string();
    }
    // A file that cannot be opened reads as an empty string, the same as an empty file.
    static std::string Read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    static json Record(const std::string& name, const std::string& id, int score,
                       const std::string& image = "", const std::string& fullImage = "") {
        json record{{"name", name}, {"link", "https://example.com/" + id}, {"image", image},
                    {"id", id},     {"package", "com.example." + id},      {"score", score}};
        // The image key is always present, even when empty, whereas full_image is left out
        // altogether when no large picture is given.
        if (!fullImage.empty()) record["full_image"] = fullImage;
        return record;
    }

    // A view in a holder object, built inactive and then switched on, as the scene does.
    template <class View>
    View* MakeView(bool active = true) {
        platform::GameObject* holder = platform::GameObject::Create("view");
        // The holder is off before the view is added, so the view's button, text and icon are all
        // assigned by the time it is switched on.
        holder->SetActive(false);
        View* view = holder->AddComponent<View>();
        platform::GameObject* face = platform::GameObject::Create("button", holder);
        // The face starts switched off, so a test that finds it active knows the view turned it
        // on.
        face->SetActive(false);
        view->button = face;
        view->textName = face->AddComponent<platform::Text>();
        // The two views hold different icon types, Image with a sprite and RawImage with a
        // texture; the Shown overloads hide that difference from the tests.
        if constexpr (std::is_same_v<View, AppPromotionController>) {
            view->icon = face->AddComponent<platform::Image>();
        } else {
            view->icon = face->AddComponent<platform::RawImage>();
        }
        if (active) holder->SetActive(true);
        return view;
    }
    static platform::Sprite Shown(const AppPromotionController* view) { return view->icon->sprite; }
    static platform::Sprite Shown(const PanelPromotion* view) { return view->icon->texture; }

    std::vector<std::string> Events() const {
        std::vector<std::string> events;
        std::ifstream in(temp / "analytics.jsonl");
        for (std::string line; std::getline(in, line);)
            events.push_back(json::parse(line).at("event").get<std::string>());
        return events;
    }
    // Searches for a part of a line among everything captured since the log was last cleared, so a
    // test that runs several cases clears it before each.
    bool Logged(const std::string& part) const {
        for (const std::string& line : log)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
    // Every file below the data folder, relative to it.
    std::vector<std::string> Cached() const {
        std::vector<std::string> files;
        // With an error code the iterator does not throw: a data folder that is missing, or was
        // just removed, simply gives an empty list.
        std::error_code ec;
        for (std::filesystem::recursive_directory_iterator it(Data(), ec), end; !ec && it != end;
             it.increment(ec)) {
            if (it->is_regular_file())
                files.push_back(it->path().lexically_relative(Data()).string());
        }
        return files;
    }

    // This order matters: what is declared later is built from what stands above it, and is
    // destroyed first.
    plinkora_test::TempDir temp;
    const platform::Folders folders = platform::Folders::Under(temp.path());
    platform::Runtime runtime;
    platform::PrefsScope prefs;
    platform::ServiceWork work;
    platform::HttpFetcher fetcher{work};
    platform::PngCodec codec;
    platform::AnalyticsLog analytics;
    platform::PictureBook book;
    platform::LivePictures pictures;
    platform::RecordingUrlOpener urls;
    std::vector<std::string> log;
    int logSink = 0;

private:
    // Declared last, the bindings are undone before the objects they point to are destroyed.
    platform::Binding<const platform::Folders> boundFolders_{&folders};
    platform::Binding<platform::ServiceWork> boundWork_{&work};
    platform::Binding<platform::HttpClient> boundFetcher_{&fetcher};
    platform::Binding<platform::PictureCodec> boundCodec_{&codec};
    platform::Binding<platform::AnalyticsLog> boundAnalytics_{&analytics};
    platform::Binding<platform::LivePictures> boundPictures_{&pictures};
};

}  // namespace plinkora::testing
