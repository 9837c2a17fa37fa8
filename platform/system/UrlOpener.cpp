/*
 * Checks a URL's scheme, turns store links into web links where store pages are bound, and hands
 * the result to the bound opener. OpenURL runs these steps in that order and returns what the
 * opener's Open returns.
 */
#include "platform/system/UrlOpener.h"

#include <array>
#include <cctype>
#include <string>

#include "platform/system/Bound.h"
#include "platform/system/Log.h"

namespace platform {

namespace {

constexpr std::array<std::string_view, 4> kAllowedSchemes{"http", "https", "market", "mailto"};

// Only a is lowered, so b must already be in lower case, as the entries of kAllowedSchemes are.
bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
    }
    return true;
}

// Letters, digits and the few marks a package name or an encoded query uses; anything else
// could change what the web page's URL means.
bool PlainQuery(std::string_view text) {
    if (text.empty()) return false;
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (!std::isalnum(c) && std::string_view("._-%:+").find(ch) == std::string_view::npos) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string UrlOpener::ForDesktop(std::string_view url) {
    constexpr std::string_view kDetails = "market://details?id=";
    constexpr std::string_view kSearch = "market://search?q=";
    const StoreWebPages* pages = Bound<const StoreWebPages>();
    if (!pages) return std::string(url);
    if (!pages->details.empty() && url.starts_with(kDetails) &&
        PlainQuery(url.substr(kDetails.size()))) {
        return pages->details + std::string(url.substr(kDetails.size()));
    }
    if (!pages->search.empty() && url.starts_with(kSearch) &&
        PlainQuery(url.substr(kSearch.size()))) {
        return pages->search + std::string(url.substr(kSearch.size()));
    }
    return std::string(url);
}

bool UrlOpener::IsAllowed(std::string_view url) {
    const auto colon = url.find(':');
    // Text without a colon has no scheme, so a bare path or host name is refused.
    if (colon == std::string_view::npos) return false;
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
    const std::string target = ForDesktop(url);
    // Looked up at each call, so the opener bound at that moment is the one used.
    UrlOpener* opener = Bound<UrlOpener>();
    if (!opener) {
        Log::Warning("No URL opener bound; cannot open " + target);
        return false;
    }
    return opener->Open(target);
}

}  // namespace platform
