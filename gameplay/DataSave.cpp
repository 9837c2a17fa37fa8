/*
 * Moves the two scores between a GameScore and a small JSON file. Loading separates a missing or
 * malformed file, which gives a fresh record, from one that cannot be read, which throws. Saving
 * rewrites the file whole and reports a failed write by throwing.
 */
#include "gameplay/DataSave.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <ios>
#include <iterator>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/Log.h"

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
    if (!std::filesystem::exists(path)) return {};
    // A directory at this path exists too, but must not pass for a missing record.
    if (!std::filesystem::is_regular_file(path)) {
        throw std::ios_base::failure("score file " + path + " is not a regular file");
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::ios_base::failure("cannot open score file " + path);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) throw std::ios_base::failure("cannot read score file " + path);

    // The last argument turns parse exceptions off, so bad text comes back as a discarded value,
    // tested next.
    const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        platform::Log::Warning("Score file " + path + " is not a JSON object; using a new record");
        return {};
    }
    GameScore score;
    score.BestScore = ReadMember(parsed, "BestScore", path);
    score.NowScore = ReadMember(parsed, "NowScore", path);
    return score;
}

void DataSave::SaveObject(const std::string& path, const GameScore& obj) {
    // Opening with trunc empties the old file before the new text is written.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw std::ios_base::failure("cannot write score file " + path);
    out << ToJson(obj);
    // Closing flushes the buffer, so an error that shows up only then, such as a full disk, is
    // caught by the test that follows.
    out.close();
    if (!out) throw std::ios_base::failure("cannot write score file " + path);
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
