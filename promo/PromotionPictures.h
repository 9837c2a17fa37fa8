#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/media/Letterbox.h"
#include "platform/net/HttpClient.h"
#include "platform/widgets/Sprite.h"

namespace plinkora {

// The promoted apps' pictures: where each is cached, how it is fetched and what is trusted.
// A record's id names its files only when it is a plain name (letters, digits, '.', '_'
// and '-', not starting with '.', at most 64 characters); any other id gets no picture at
// all, so it never reaches the file system. Every picture, downloaded or cached, must be a
// PNG within its kind's byte and pixel bounds.
class PromotionPictures {
public:
    struct Kind {
        // The cache folder below the data folder.
        const char* folder;
        std::size_t maxBytes;
        platform::PixelSize maxSize;
    };
    static constexpr Kind kIcon{"Apps", 1u << 20, {512, 512}};
    static constexpr Kind kLarge{"AppsPromotion", 4u << 20, {1536, 1536}};
    static constexpr std::size_t kMaxIdLength = 64;

    struct Picture {
        // The PNG file's bytes, as fetched.
        std::string bytes;
        platform::Pixmap pixmap;
    };
    // Either the picture or why there is none.
    using Done = std::function<void(std::optional<Picture> picture, const std::string& error)>;

    static bool IsSafeId(std::string_view id);
    // Outside text for a log line: in quotes, its control characters escaped, so that it
    // cannot start a line of its own.
    static std::string Quoted(std::string_view text);
    // dataPath/FOLDER/ID.png; nullopt for an id that is not safe.
    static std::optional<std::filesystem::path> CacheFile(const std::filesystem::path& dataPath,
                                                          const Kind& kind, std::string_view id);
    // A file:// URL for the file, every byte but the plain ones percent-encoded.
    static std::string FileUrl(const std::filesystem::path& file);
    // Fetches url through the app's client (platform::Bound<HttpClient>: its time-outs and
    // redirects, the kind's size cap) and decodes it; done runs on the main thread. Fails at
    // once, on the main thread's next frame, when no client is bound; a file URL that names
    // anything but a regular file fails as soon as the client looks at it.
    static void Fetch(const std::string& url, const Kind& kind, Done done);
    // The file a file:// URL names (percent-decoded, host empty or "localhost"); nullopt for
    // any other URL.
    static std::optional<std::filesystem::path> LocalFile(std::string_view url);
    // Decodes fetched bytes as the kind allows.
    static std::optional<Picture> Decode(std::string bytes, const Kind& kind, std::string& error);
    // Writes the file whole (through a new file beside it and a rename), making its folder;
    // anything at the path but a regular file is refused and left as it is.
    static bool Write(const std::filesystem::path& file, std::string_view bytes,
                      std::string& error);
};

}  // namespace plinkora
