/*
 * Reads the ad network's settings from JSON and decides, load by load, whether an advert fills.
 * Load fetches the file's text and hands it to Parse, which starts from the struct's defaults and
 * overwrites only the members present, so an empty object is valid. Any failure returns nothing
 * and leaves its reason in error. NextFill then walks the parsed list with a cursor kept in the
 * object.
 */
#include "platform/adnet/AdNetworkBehaviour.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/files/OutsideFile.h"
#include "platform/files/OutsideJson.h"

namespace platform {
namespace {

using nlohmann::json;

// A bounded, finite number of seconds; a day is far beyond any advert.
bool Seconds(const json& object, const char* key, double& out, std::string& error) {
    // An absent member counts as success and leaves out untouched, which keeps the default.
    if (!object.contains(key)) return true;
    const json& value = object[key];
    // The type test must come first: get<double>() throws on a value that is not a number.
    if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() < 0 ||
        value.get<double>() > 86400) {
        error = std::string("\"") + key + "\" must be a number of seconds from 0 to 86400";
        return false;
    }
    out = value.get<double>();
    return true;
}

}  // namespace

std::optional<AdNetworkBehaviour> AdNetworkBehaviour::Parse(const std::string& text,
                                                            std::string& error) {
    std::string why;
    const std::optional<json> parsed = OutsideJson::Parse(text, why);
    if (!parsed || !parsed->is_object()) {
        error = parsed ? "not a JSON object" : "not a JSON object (" + why + ")";
        return std::nullopt;
    }
    const json& document = *parsed;
    // A misspelt member is refused here; otherwise its setting would silently stay at the default.
    for (const auto& [key, value] : document.items()) {
        if (key != "latency" && key != "fill" && key != "fail_to_show" && key != "reward_after") {
            error = "unknown member " + OutsideJson::QuotedText(key);
            return std::nullopt;
        }
    }
    AdNetworkBehaviour b;
    if (!Seconds(document, "latency", b.latency, error) ||
        !Seconds(document, "reward_after", b.rewardAfter, error)) {
        return std::nullopt;
    }
    if (document.contains("fail_to_show")) {
        if (!document["fail_to_show"].is_boolean()) {
            error = "\"fail_to_show\" must be true or false";
            return std::nullopt;
        }
        b.failToShow = document["fail_to_show"].get<bool>();
    }
    if (document.contains("fill")) {
        const json& fill = document["fill"];
        if (fill.is_boolean()) {
            b.fill = {fill.get<bool>()};
        } else if (fill.is_array() && !fill.empty() && fill.size() <= 10000) {
            // Drops the default entry first, or [false] would become true, false.
            b.fill.clear();
            for (const json& entry : fill) {
                if (!entry.is_boolean()) {
                    error = "\"fill\" must hold only true and false";
                    return std::nullopt;
                }
                b.fill.push_back(entry.get<bool>());
            }
        } else {
            error = "\"fill\" must be true, false or a list of up to 10000 of them";
            return std::nullopt;
        }
    }
    return b;
}

std::optional<AdNetworkBehaviour> AdNetworkBehaviour::Load(const std::filesystem::path& file,
                                                           std::string& error) {
    const OutsideFile::Result read = OutsideFile::Read(file, {OutsideFile::kDocumentLimit});
    if (!read) {
        error = read.Message("the file");
        return std::nullopt;
    }
    auto behaviour = Parse(read.text, error);
    if (!behaviour) error = file.string() + ": " + error;
    return behaviour;
}

bool AdNetworkBehaviour::NextFill() {
    if (!adsOn) return false;
    // The index stops at the last entry: {true, false} answers true, false, false and so on. The
    // list must not be empty, since size() - 1 would wrap; Parse refuses an empty one. With
    // adverts off no entry is consumed.
    const bool filled = fill[std::min(nextFill_, fill.size() - 1)];
    if (nextFill_ < fill.size()) ++nextFill_;
    return filled;
}

}  // namespace platform
