#pragma once

#include <filesystem>
#include <optional>

namespace plinkora {

// The board size a player last chose in the settings, kept for the whole app (not in either
// size's store, which holds that size's game) as the file "board-size" in the config folder:
// "8" or "10" and a line break. The next start without --board-size opens it.
class BoardSizeChoice {
public:
    static constexpr const char* kFileName = "board-size";

    // Nothing when no choice was made; a file that holds anything but 8 or 10 is said in one
    // log line and read as no choice.
    static std::optional<int> Read(const std::filesystem::path& configFolder);
    // Writes it whole or not at all (a new file moved over the old); false, with a log line,
    // when it cannot.
    static bool Write(const std::filesystem::path& configFolder, int size);
};

}  // namespace plinkora
