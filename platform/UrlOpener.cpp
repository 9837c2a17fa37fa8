/*
 * Opens a URL through the bound opener, but only if its scheme is on a short list. The scheme is
 * checked before the opener is looked up, so a refused URL never reaches it.
 */
#include "platform/UrlOpener.h"

#include <array>
#include <atomic>
#include <cctype>
#include <string>

#include "platform/Log.h"

namespace platform {

namespace {

std::atomic<UrlOpener*> bound{nullptr};

// Entries must be lower case, since SameLetters lowers only its first argument.
constexpr std::array<std::string_view, 4> kAllowedSchemes{"http", "https", "market", "mailto"};

bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The cast matters: tolower is undefined for negative char values.
        if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
    }
    return true;
}

}  // namespace

bool UrlOpener::IsAllowed(std::string_view url) {
    const auto colon = url.find(':');
    if (colon == std::string_view::npos) return false;
    // An empty scheme, as in ":x", matches no entry and is refused.
    const std::string_view scheme = url.substr(0, colon);
    for (std::string_view allowed : kAllowedSchemes) {
        if (SameLetters(scheme, allowed)) return true;
    }
    return false;
}

bool UrlOpener::OpenURL(std::string_view url) {
    if (!IsAllowed(url)) {
        Log::Warning("Refused to open URL (scheme not allowed): " + std::string(url));
        return false;
    }
    // Loaded once, so the null test and the call use the same pointer even if Bind runs between
    // them.
    UrlOpener* opener = bound.load();
    if (!opener) {
        Log::Warning("No URL opener bound; cannot open " + std::string(url));
        return false;
    }
    return opener->Open(std::string(url));
}

UrlOpener* UrlOpener::Bind(UrlOpener* opener) {
    return bound.exchange(opener);
}

}  // namespace platform
