#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Whether an app is installed, answered from the file system alone: a desktop entry of
// that name in the XDG application folders, an installed Debian package or a Flatpak of
// that id. No shell or package tool ever sees the identifier, and only identifiers of the
// plain dotted form (letters, digits, '_' and '-', at most 255 characters) are looked up.
class InstalledApps {
public:
    struct Roots {
        // Folders holding NAME.desktop files.
        std::vector<std::filesystem::path> applications;
        // dpkg's info folder (NAME.list or NAME:ARCH.list per installed package).
        std::filesystem::path dpkgInfo;
        // Flatpak app folders (ID/current per installed app).
        std::vector<std::filesystem::path> flatpakApps;
    };

    // The folders of this system: $XDG_DATA_HOME and $XDG_DATA_DIRS (with their defaults),
    // /var/lib/dpkg/info, and the system and user Flatpak installations.
    static Roots FromEnvironment();
    static bool IsPlainIdentifier(std::string_view id);
    // False for an identifier that is not plain, or on any file-system error (error then
    // holds its message).
    static bool IsInstalled(std::string_view id, const Roots& roots, std::string& error);
};

}  // namespace platform
