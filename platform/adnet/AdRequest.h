#pragma once

#include <string>
#include <vector>

namespace platform {

// One ad request of the local ad network: the keywords the app sends with it.
struct AdRequest {
    std::vector<std::string> keywords;

    AdRequest& AddKeyword(std::string keyword) {
        keywords.push_back(std::move(keyword));
        return *this;
    }
};

}  // namespace platform
