#pragma once

#include <string>
#include <string_view>

namespace platform {

// Where a desktop sends store links, having no handler for them: the web pages of the store
// that show an app's details (followed by its id) and a search (followed by the query). The
// app binds its own as platform::Bound<const StoreWebPages>; with none bound store links stay
// as they are.
struct StoreWebPages {
    std::string details;
    std::string search;
};

// Opens a URL in the system's browser or store app. The app calls OpenURL; a back end (the
// window's, or a test's recorder) is bound behind it as platform::Bound<UrlOpener>. Only http,
// https, market and mailto URLs are passed on; anything else is refused with a log line.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // Hands an already checked URL to the system; false when it could not.
    virtual bool Open(const std::string& url) = 0;

    // False, with a log line, for a refused scheme or when no opener is bound.
    static bool OpenURL(std::string_view url);
    // Whether url starts with an allowed scheme (case-insensitive) followed by ':'.
    static bool IsAllowed(std::string_view url);
    // The URL OpenURL hands on for url: with store web pages bound, "market://details?id=ID"
    // becomes details + ID and "market://search?q=Q" search + Q (ID and Q must be plain URL
    // characters); anything else stays url itself.
    static std::string ForDesktop(std::string_view url);
};

}  // namespace platform
