#include "gameplay/DataSave.h"

#include <cstdint>
#include <ios>
#include <limits>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/files/OutsideFile.h"
#include "platform/files/OutsideJson.h"
#include "platform/files/TargetFile.h"
#include "platform/system/Log.h"

namespace plinkora {

namespace {

// One member of the record: absent reads 0; a value that is not a 32-bit integer is a
// damaged member and reads 0 too, with a warning.
int ReadMember(const nlohmann::json& object, const char* name, const std::string& path) {
    const auto it = object.find(name);
    if (it == object.end()) return 0;
    if (it->is_number_integer()) {
        const auto value = it->get<std::int64_t>();
        if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()) {
            return static_cast<int>(value);
        }
    } else if (it->is_number_unsigned()) {
        const auto value = it->get<std::uint64_t>();
        if (value <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
            return static_cast<int>(value);
        }
    }
    platform::Log::Warning("Score file " + path + ": " + name +
                           " is not a 32-bit integer; reading 0");
    return 0;
}

}  // namespace

DataSave::GameScore DataSave::LoadScore(const std::string& path) {
    // A score file is the game's own: a link, pipe or device in its place is not read.
    const platform::OutsideFile::Result file =
        platform::OutsideFile::Read(path, {kMaxBytes, platform::OutsideFile::Links::Refuse});
    if (file.absent()) return {};
    if (!file) throw std::ios_base::failure(file.Message("the score file"));

    std::string why;
    const std::optional<nlohmann::json> parsed = platform::OutsideJson::Parse(file.text, why);
    if (!parsed || !parsed->is_object()) {
        platform::Log::Warning("Score file " + path + " is not a JSON object; using a new record");
        return {};
    }
    GameScore score;
    score.BestScore = ReadMember(*parsed, "BestScore", path);
    score.NowScore = ReadMember(*parsed, "NowScore", path);
    return score;
}

void DataSave::SaveObject(const std::string& path, const GameScore& obj) {
    std::string error;
    if (!platform::TargetFile::Replace(path, ToJson(obj), error))
        throw std::ios_base::failure("the score file is not written: " + error);
}

std::string DataSave::ToJson(const GameScore& obj) {
    // The ordered type writes members in the order they are added: scores 12 and 5 give
    // {"BestScore":12,"NowScore":5}.
    nlohmann::ordered_json json;
    json["BestScore"] = obj.BestScore;
    json["NowScore"] = obj.NowScore;
    return json.dump();
}

}  // namespace plinkora
