#pragma once

#include <string_view>

namespace plinkora {

// Build configuration of the outbound links: the app's package identifier and the pages the
// settings panel opens.
struct AppLinks {
    static constexpr std::string_view PackageIdentifier = "com.orvia.plinkora";
    static constexpr std::string_view StorePagePrefix = "market://details?id=";
    static constexpr std::string_view PrivacyPolicyUrl = "https://orvia.games/plinkora/privacy";
    static constexpr std::string_view DeveloperPageUrl = "market://search?q=pub:Orvia%20Games";
    // A desktop opens the store's links as these web pages, followed by the id or query.
    static constexpr std::string_view StoreWebDetailsPage =
        "https://play.google.com/store/apps/details?id=";
    static constexpr std::string_view StoreWebSearchPage =
        "https://play.google.com/store/search?q=";
};

}  // namespace plinkora
