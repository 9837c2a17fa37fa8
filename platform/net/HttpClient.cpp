/*
 * Tests a URL's scheme whatever its case, turns a file URL into a local path, and passes a fetch
 * with the caller's size cap on to the back end's virtual Fetch.
 */
#include "platform/net/HttpClient.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace platform {
namespace {

std::string Lower(std::string text) {
    // The parameter is unsigned because tolower is undefined for a negative char.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

bool HttpClient::IsFetchable(const std::string& url) {
    const std::string lower = Lower(url.substr(0, 8));
    return lower.starts_with("http://") || lower.starts_with("https://") ||
           lower.starts_with("file://");
}

std::optional<std::filesystem::path> HttpClient::LocalFile(std::string_view url) {
    constexpr std::string_view kScheme = "file://";
    if (url.size() < kScheme.size() || Lower(std::string(url.substr(0, kScheme.size()))) != kScheme)
        return std::nullopt;
    std::string_view rest = url.substr(kScheme.size());
    // Removes nine of the ten characters matched, so the slash stays: "localhost/a" becomes "/a".
    if (Lower(std::string(rest.substr(0, 10))) == "localhost/") rest.remove_prefix(9);
    // Another host's file, or a path that is not absolute, is no file of this machine.
    if (!rest.starts_with('/')) return std::filesystem::path();
    std::string path;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        // An escape needs two hex digits, or its percent sign is kept as it is. Decoding is done
        // once: "%20" gives a space, and "%2541" gives "%41".
        if (rest[i] == '%' && i + 2 < rest.size() &&
            std::isxdigit(static_cast<unsigned char>(rest[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(rest[i + 2]))) {
            path += static_cast<char>(std::stoi(std::string(rest.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            path += rest[i];
        }
    }
    // A NUL would end the path early for the system.
    if (path.find('\0') != std::string::npos) return std::filesystem::path();
    return std::filesystem::path(path);
}

void HttpClient::Fetch(std::string url, std::size_t maxBytes, Done done) {
    Limits limits = limits_;
    limits.maxBytes = maxBytes;
    Fetch(std::move(url), limits, std::move(done));
}

}  // namespace platform
