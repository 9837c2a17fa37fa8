/*
 * Turns one JSON element into a promotion record. FromJson collects the members as text, checks
 * that the required ones are there and parses the score before it fills in the strings, so a
 * caller gets a whole record or none.
 */
#include "promo/AppPromotionData.h"

#include <charconv>
#include <utility>

#include <nlohmann/json.hpp>

namespace plinkora {
namespace {

using nlohmann::json;

std::optional<std::string> Member(const json& element, const char* name) {
    const auto it = element.find(name);
    if (it == element.end()) return std::nullopt;
    // dump() would put quotes around a string, so strings are taken bare. Other values are
    // serialised: 7 becomes "7", and a JSON null becomes the text "null" and counts as present.
    return it->is_string() ? it->get<std::string>() : it->dump();
}

}  // namespace

AppPromotionData::AppPromotionData(std::string id, std::string name, std::string package,
                                   std::string image, std::string fullImage, std::string link,
                                   int score)
    : name(std::move(name)),
      link(std::move(link)),
      image(std::move(image)),
      fullImage(std::move(fullImage)),
      id(std::move(id)),
      package(std::move(package)),
      score(score) {}

std::optional<AppPromotionData> AppPromotionData::FromJson(const json& element) {
    if (!element.is_object()) return std::nullopt;
    AppPromotionData data;
    auto name = Member(element, "name");
    auto link = Member(element, "link");
    auto image = Member(element, "image");
    auto fullImage = Member(element, "full_image");
    auto id = Member(element, "id");
    auto package = Member(element, "package");
    const auto score = Member(element, "score");
    // fullImage is not tested: a record without it is accepted and gets an empty URL below.
    if (!name || !link || !image || !id || !package || !score) return std::nullopt;
    const char* end = score->data() + score->size();
    const auto [ptr, ec] = std::from_chars(score->data(), end, data.score);
    // from_chars stops at the first character it cannot use, so ptr must also reach the end: "12"
    // passes, "12.5" stops at the dot and is refused. A number too large for int sets ec.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    data.name = std::move(*name);
    data.link = std::move(*link);
    data.image = std::move(*image);
    data.fullImage = fullImage ? std::move(*fullImage) : std::string();
    data.id = std::move(*id);
    data.package = std::move(*package);
    return data;
}

}  // namespace plinkora
