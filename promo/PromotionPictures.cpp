#include "promo/PromotionPictures.h"

#include <cctype>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/files/TargetFile.h"
#include "platform/media/PictureCodec.h"
#include "platform/net/HttpClient.h"
#include "platform/routines/MainThreadQueue.h"
#include "platform/scene/Runtime.h"
#include "platform/system/Bound.h"
#include "platform/system/Folders.h"

namespace plinkora {

namespace fs = std::filesystem;

bool PromotionPictures::IsSafeId(std::string_view id) {
    // The empty test comes first because front() on an empty view is undefined. Refusing a leading
    // '.' rules out "..", and the loop below refuses both kinds of slash.
    if (id.empty() || id.size() > kMaxIdLength || id.front() == '.') return false;
    for (const char ch : id) {
        // isalnum is undefined for a negative char, which a byte above 127 may be.
        const auto c = static_cast<unsigned char>(ch);
        if (!std::isalnum(c) && ch != '.' && ch != '_' && ch != '-') return false;
    }
    return true;
}

std::string PromotionPictures::Quoted(std::string_view text) {
    // The replace handler swaps invalid UTF-8 for a replacement character; the default one would
    // throw in the middle of building a log line.
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<fs::path> PromotionPictures::CacheFile(const fs::path& dataPath, const Kind& kind,
                                                     std::string_view id) {
    if (!IsSafeId(id)) return std::nullopt;
    return dataPath / kind.folder / (std::string(id) + ".png");
}

std::string PromotionPictures::FileUrl(const fs::path& file) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (const char ch : file.string()) {
        const auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) || std::string_view("/-._~").find(ch) != std::string_view::npos) {
            url += ch;
        } else {
            // High half first: a space, 0x20, becomes %20.
            url += '%';
            url += kHex[c >> 4];
            url += kHex[c & 15];
        }
    }
    return url;
}

std::optional<PromotionPictures::Picture> PromotionPictures::Decode(std::string bytes,
                                                                    const Kind& kind,
                                                                    std::string& error) {
    platform::PictureCodec* codec = platform::Bound<platform::PictureCodec>();
    if (!codec) {
        error = "no picture codec in this run";
        return std::nullopt;
    }
    std::optional<platform::Pixmap> pixmap = codec->Decode(bytes, kind.maxSize, error);
    if (!pixmap) return std::nullopt;
    // The fetched bytes travel with the pixels, so the cache can store them without encoding
    // again. They are moved only here, after the codec has read them.
    return Picture{std::move(bytes), std::move(*pixmap)};
}

std::optional<fs::path> PromotionPictures::LocalFile(std::string_view url) {
    return platform::HttpClient::LocalFile(url);
}

void PromotionPictures::Fetch(const std::string& url, const Kind& kind, Done done) {
    platform::HttpClient* client = platform::Bound<platform::HttpClient>();
    if (!client) {
        // Posted rather than called, so that done does not run inside Fetch while the caller is
        // still in its own step.
        platform::Runtime::Current().mainThreadQueue().Post(
            [done = std::move(done)] { done(std::nullopt, "no downloads in this run"); });
        return;
    }
    client->Fetch(url, kind.maxBytes,
                  [kind, done = std::move(done)](platform::HttpClient::Result result) {
                      if (!result.ok) {
                          done(std::nullopt, result.error);
                          return;
                      }
                      std::string error;
                      std::optional<Picture> picture = Decode(std::move(result.body), kind, error);
                      done(std::move(picture), error);
                  });
}

bool PromotionPictures::Write(const fs::path& file, std::string_view bytes, std::string& error) {
    if (!platform::Folders::Create(file.parent_path())) {
        error = "cannot make the folder " + file.parent_path().string();
        return false;
    }
    return platform::TargetFile::Replace(file, bytes, error);
}

}  // namespace plinkora
