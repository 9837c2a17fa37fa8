#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>

#include "platform/prefs/PrefsBackend.h"

namespace plinkora {

// `plinkora records [--json] [--export-moves FILE]`: the records panel's figures and the
// history of finished games for one board size, and the game in progress as a moves file.
class RecordsCommand {
public:
    // json: the figures as one JSON object rather than lines; exportMoves: where the game in
    // progress's moves are written too.
    RecordsCommand(bool json, std::optional<std::filesystem::path> exportMoves);

    // Prints to out, explains a failure on err in one line; the exit status: 0 done, 1 the
    // moves file could not be written (a full disk, a folder it may not write), 2 its path
    // holds a link, pipe, device or folder, which is left as it is and nothing is printed.
    int Run(const platform::PrefsBackend& store, int size, std::ostream& out,
            std::ostream& err) const;

private:
    bool json_ = false;
    std::optional<std::filesystem::path> exportMoves_;
};

}  // namespace plinkora
