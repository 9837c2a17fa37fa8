#pragma once

#include <cstddef>
#include <string>

namespace plinkora {

// Reads and writes the two scores as a JSON file: {"BestScore":n,"NowScore":n}.
class DataSave {
public:
    struct GameScore {
        int BestScore = 0;
        int NowScore = 0;
        bool operator==(const GameScore&) const = default;
    };

    // Two numbers need a few dozen bytes; anything far larger is not a score file.
    static constexpr std::size_t kMaxBytes = 64u << 10;

    // The record in the file at path; a new record when there is no file. A member that is
    // missing reads 0; a damaged file or member is logged and reads as a new record or 0.
    // An existing file that cannot be read, is larger than kMaxBytes or is not a regular
    // file (a link, pipe, device or folder) throws std::ios_base::failure.
    static GameScore LoadScore(const std::string& path);
    // Replaces the file's content with obj, whole; throws std::ios_base::failure when the
    // file cannot be written or its path holds anything but a regular file.
    static void SaveObject(const std::string& path, const GameScore& obj);

    static std::string ToJson(const GameScore& obj);
};

}  // namespace plinkora
