/*
 * Tells whether an app is installed by looking for a desktop entry or a Flatpak folder named after
 * its identifier. FromEnvironment lists the folders to search, IsInstalled walks them up to the
 * first hit or error, and Installed keeps the answers for the life of the object. The identifier
 * becomes part of a path, so its form is checked before any folder is touched. One mutex guards
 * the answers and is held during the look, so threads asking for the same id at once cause a
 * single look.
 */
#include "platform/system/InstalledApps.h"

#include <cctype>
#include <cstdlib>
#include <system_error>
#include <utility>

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMaxIdentifier = 255;

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool IsFile(const fs::path& file, std::error_code& ec) {
    const fs::file_status status = fs::status(file, ec);
    // A missing file is a plain no. Other errors, such as denied access, stay in ec for the caller
    // to tell "no" from "could not look".
    if (ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory) ec.clear();
    return !ec && fs::is_regular_file(status);
}

// Links are followed, so a "current" that links to a folder counts.
bool IsFolder(const fs::path& folder, std::error_code& ec) {
    const fs::file_status status = fs::status(folder, ec);
    if (ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory) ec.clear();
    return !ec && fs::is_directory(status);
}

}  // namespace

InstalledApps::Roots InstalledApps::FromEnvironment() {
    Roots roots;
    const std::string home = Environment("HOME");
    fs::path dataHome = Environment("XDG_DATA_HOME");
    // Without a usable variable or HOME this stays empty, and the per-user folders are left out
    // below.
    if (dataHome.empty() || dataHome.is_relative())
        dataHome = home.empty() ? fs::path() : fs::path(home) / ".local/share";
    std::vector<fs::path> dataDirs;
    if (!dataHome.empty()) dataDirs.push_back(dataHome);
    std::string dirs = Environment("XDG_DATA_DIRS");
    if (dirs.empty()) dirs = "/usr/local/share:/usr/share";
    std::size_t from = 0;
    // With "/a:/b" from goes 0, 3, 6 and the loop ends past the size of 5; the last entry has no
    // colon, so min puts its end at the size.
    while (from <= dirs.size()) {
        const std::size_t colon = std::min(dirs.find(':', from), dirs.size());
        const fs::path dir = dirs.substr(from, colon - from);
        if (!dir.empty() && dir.is_absolute()) dataDirs.push_back(dir);
        from = colon + 1;
    }
    for (const fs::path& dir : dataDirs)
        roots.applications.push_back(dir / "applications");
    roots.flatpakApps.push_back("/var/lib/flatpak/app");
    if (!dataHome.empty()) roots.flatpakApps.push_back(dataHome / "flatpak/app");
    return roots;
}

bool InstalledApps::IsPlainIdentifier(std::string_view id) {
    if (id.empty() || id.size() > kMaxIdentifier) return false;
    // True where a segment must begin, with a letter. "org.app-x" passes; ".a", "a..b" and "a.1b"
    // fail, and "a." fails at the final return. No '/' gets through, so a name can't lead out of
    // its folder.
    bool segmentStart = true;
    for (const char ch : id) {
        const auto c = static_cast<unsigned char>(ch);
        if (ch == '.') {
            if (segmentStart) return false;
            segmentStart = true;
            continue;
        }
        if (segmentStart && !std::isalpha(c)) return false;
        if (!std::isalnum(c) && ch != '_' && ch != '-') return false;
        segmentStart = false;
    }
    return !segmentStart;
}

bool InstalledApps::IsInstalled(std::string_view id, const Roots& roots, std::string& error) {
    if (!IsPlainIdentifier(id)) {
        error = "not a plain package identifier";
        return false;
    }
    std::error_code ec;
    const std::string name(id);
    bool found = false;
    for (const fs::path& folder : roots.applications) {
        // An error ends the search as a hit does, but with found false, and it also keeps the
        // Flatpak loop from starting.
        if (IsFile(folder / (name + ".desktop"), ec) || ec) {
            found = !ec;
            break;
        }
    }
    // No look into dpkg's database: a packaged app a player can launch installs its desktop
    // entry, found above, and dpkg's files are its own to change.
    for (std::size_t i = 0; !found && !ec && i < roots.flatpakApps.size(); ++i)
        found = IsFolder(roots.flatpakApps[i] / name / "current", ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    return found;
}

InstalledApps::InstalledApps(Roots roots) : roots_(std::move(roots)) {}

bool InstalledApps::Installed(std::string_view id, std::string& error) {
    std::lock_guard lock(mutex_);
    const std::string key(id);
    // A kept answer leaves error untouched.
    if (const auto known = answers_.find(key); known != answers_.end()) return known->second;
    const bool installed = IsInstalled(id, roots_, error);
    // Failed and refused looks are kept as false too, so they are not tried again in this run.
    answers_.emplace(key, installed);
    return installed;
}

bool InstalledApps::Known(std::string_view id) const {
    std::lock_guard lock(mutex_);
    return answers_.contains(std::string(id));
}

}  // namespace platform
