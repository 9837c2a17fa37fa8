#pragma once

#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

// Whether an app is installed, answered from the file system alone: a desktop entry of
// that name in the XDG application folders (where a Debian package's launcher is) or a
// Flatpak of that id; dpkg's own database is never read. No shell or package tool ever sees
// the identifier, and only identifiers of the plain dotted form (letters, digits, '_' and
// '-', at most 255 characters) are looked up.
class InstalledApps {
public:
    struct Roots {
        // Folders holding NAME.desktop files.
        std::vector<std::filesystem::path> applications;
        // Flatpak app folders (ID/current per installed app).
        std::vector<std::filesystem::path> flatpakApps;
    };

    // The folders of this system: $XDG_DATA_HOME and $XDG_DATA_DIRS (with their defaults)
    // and the system and user Flatpak installations.
    static Roots FromEnvironment();
    static bool IsPlainIdentifier(std::string_view id);
    // False for an identifier that is not plain, or on any file-system error (error then
    // holds its message). Every call looks again.
    static bool IsInstalled(std::string_view id, const Roots& roots, std::string& error);

    // The looks of one run: each id is looked up once and its answer kept, however often it
    // is asked about. Any thread may ask.
    explicit InstalledApps(Roots roots);
    // The same answer as the static look. error is set only by the call that looked, so a
    // failed look is reported once.
    bool Installed(std::string_view id, std::string& error);
    // Whether the answer for id is already known (no file system is touched).
    bool Known(std::string_view id) const;

private:
    const Roots roots_;
    mutable std::mutex mutex_;
    std::unordered_map<std::string, bool> answers_;
};

}  // namespace platform
