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
};

}  // namespace plinkora
