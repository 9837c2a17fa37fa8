// The moves file on arbitrary bytes, read as plinkora-cli review reads it: from a file, with
// its nesting bounded before it is parsed; an odd first byte wraps the moves in some 100,000
// levels of arrays besides. It is refused with a usage error (one line), or read into moves
// that are on the board, and every review of them either rates the drops in order or names
// the first it could not play.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/GameReview.h"
#include "platform/cli/UsageError.h"
#include "tools/MovesFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string file = (std::filesystem::temp_directory_path() /
                                     ("plinkora-fuzz-moves-" + std::to_string(getpid())))
                                        .string();
    std::string text(reinterpret_cast<const char*>(data), size);
    if (size > 0 && (data[0] & 1) != 0) {
        text = R"({"size": 8, "moves": )" + std::string(100'000, '[') + text +
               std::string(100'000, ']') + "}";
    }
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    MovesFile moves;
    try {
        moves = MovesFile::Read(file);
    } catch (const platform::UsageError& refused) {
        if (std::string(refused.what()).find('\n') != std::string::npos) std::abort();
        return 0;
    }
    if (moves.size != 8 && moves.size != 10) std::abort();
    for (const auto& drop : moves.moves) {
        if (drop.row < 0 || drop.row > 9 || drop.column < 0 || drop.column > 9) std::abort();
        if (drop.tray.size() > 3) std::abort();
    }
    const GameTessaroCore::GameReview::Result review =
        GameTessaroCore::GameReview::Review(moves.size, moves.moves);
    const std::size_t rated = review.drops.size();
    if (review.failedDrop >= 0 ? rated != static_cast<std::size_t>(review.failedDrop)
                               : rated != moves.moves.size()) {
        std::abort();
    }
    for (const auto& drop : review.drops) {
        if (!std::isfinite(drop.loss) || drop.loss < 0) std::abort();
    }
    if (review.turningPoint >= static_cast<int>(rated)) std::abort();
    return 0;
}
