#pragma once

#include <string>
#include <string_view>

namespace platform {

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
    // A desktop has no handler for store links: with web pages set, OpenURL turns
    // "market://details?id=ID" into detailsPage + ID and "market://search?q=Q" into
    // searchPage + Q (ID and Q must be plain URL characters), and opens that instead.
    static void SetStoreWebPages(std::string detailsPage, std::string searchPage);
    // The URL OpenURL hands on for url: a store link mapped as above, else url itself.
    static std::string ForDesktop(std::string_view url);
};

}  // namespace platform
