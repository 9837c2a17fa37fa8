/*
 * Keeps one number in a small text file between runs. Reading trims the end of the text and then
 * wants an exact match, so a damaged file counts as no choice. Writing fills a second file in the
 * same folder and renames it into place, and each failure ends in false.
 */
#include "app/BoardSizeChoice.h"

#include <fstream>
#include <string>
#include <system_error>

#include "app/OneLine.h"
#include "platform/system/Folders.h"
#include "platform/system/Log.h"

namespace plinkora {

namespace fs = std::filesystem;

std::optional<int> BoardSizeChoice::Read(const fs::path& configFolder) {
    const fs::path file = configFolder / kFileName;
    std::error_code ec;
    // With the error code, a folder that cannot be looked at reads as no choice instead of
    // throwing.
    if (!fs::exists(file, ec)) return std::nullopt;
    std::ifstream in(file);
    // A few bytes tell; a huge file is not read whole.
    char buffer[16] = {};
    // A short file sets the stream's fail bit, so the count read decides, not the stream's state.
    in.read(buffer, sizeof buffer);
    std::string words(buffer, static_cast<std::size_t>(in.gcount()));
    while (!words.empty() && (words.back() == '\n' || words.back() == '\r' || words.back() == ' '))
        words.pop_back();
    if (words == "8") return 8;
    if (words == "10") return 10;
    platform::Log::Warning("the board size in " + file.string() + " is not 8 or 10 ('" +
                           OneLine(words) + "'); the 10 x 10 board opens");
    return std::nullopt;
}

bool BoardSizeChoice::Write(const fs::path& configFolder, int size) {
    const fs::path file = configFolder / kFileName;
    const fs::path fresh = configFolder / (std::string(kFileName) + ".new");
    if (!platform::Folders::Create(configFolder)) return false;
    {
        std::ofstream out(fresh, std::ios::trunc);
        out << size << "\n";
        // Pushes out buffered bytes so that the test below sees a failed write, such as a full
        // disk.
        out.flush();
        if (!out) {
            platform::Log::Warning("the board size could not be kept in " + fresh.string());
            return false;
        }
    }
    std::error_code ec;
    fs::rename(fresh, file, ec);
    if (ec) {
        platform::Log::Warning("the board size could not be kept in " + file.string() + " (" +
                               ec.message() + ")");
        fs::remove(fresh, ec);
        return false;
    }
    return true;
}

}  // namespace plinkora
