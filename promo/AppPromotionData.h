#pragma once

#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace plinkora {

// One promoted app: its name (also the analytics label), store link, icon and large-picture
// URLs, the id that names its cached pictures, its package identifier and its weight.
struct AppPromotionData {
    std::string name;
    std::string link;
    std::string image;
    std::string fullImage;
    std::string id;
    std::string package;
    int score = 0;

    AppPromotionData() = default;
    AppPromotionData(std::string id, std::string name, std::string package, std::string image,
                     std::string fullImage, std::string link, int score);

    // A record of the promotion array: nullopt when the element is not an object, lacks a
    // required member, or its "score" is not a decimal integer. Every value is read in its
    // text form, so a number and a string of the same digits are the same.
    static std::optional<AppPromotionData> FromJson(const nlohmann::json& element);
};

}  // namespace plinkora
