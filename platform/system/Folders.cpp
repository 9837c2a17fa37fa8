/*
 * Works out the four folders the app keeps its files in, from environment variables with the home
 * folder as fallback or beneath one given root, and makes folders on request. Working out the
 * paths creates nothing, so a folder has to go through Create before files are written to it. The
 * variables are read through a function, so the same rules serve the process environment and a
 * supplied one. PersistentDataPath depends on the instance bound at the time of the call.
 */
#include "platform/system/Folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/system/Bound.h"
#include "platform/system/Log.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

constexpr const char* kAppFolder = "plinkora";

// Unset, empty and relative values all come back as nothing, which leaves callers one fallback
// case.
std::optional<fs::path> Absolute(const std::optional<std::string>& value) {
    if (!value || value->empty()) return std::nullopt;
    fs::path p(*value);
    if (!p.is_absolute()) return std::nullopt;
    return p;
}

// HOME first, then the password database; the working folder as the last resort.
fs::path Home(const Folders::Environment& env) {
    if (auto home = Absolute(env("HOME"))) return *home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry gives 0 with found null, so both are tested. pw_dir points into
    // buffer; the returned path copies it before buffer goes.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir && fs::path(found->pw_dir).is_absolute()) {
        return found->pw_dir;
    }
    std::error_code ec;
    fs::path here = fs::current_path(ec);
    Log::Warning("Folders: no home folder found; using " + here.string());
    return here;
}

fs::path Pick(const Folders::Environment& env, std::string_view variable,
              const fs::path& fallback) {
    // The app folder is added in both cases: /tmp/c gives /tmp/c/plinkora, while a relative value
    // gives the fallback's.
    if (auto base = Absolute(env(variable))) return *base / kAppFolder;
    return fallback / kAppFolder;
}

}  // namespace

Folders Folders::FromEnvironment() {
    return FromEnvironment([](std::string_view name) -> std::optional<std::string> {
        // getenv needs a terminated name, which a string_view doesn't promise.
        const char* value = std::getenv(std::string(name).c_str());
        if (!value) return std::nullopt;
        return std::string(value);
    });
}

Folders Folders::FromEnvironment(const Environment& env) {
    const fs::path home = Home(env);
    Folders f;
    f.data_ = Pick(env, "XDG_DATA_HOME", home / ".local" / "share");
    f.config_ = Pick(env, "XDG_CONFIG_HOME", home / ".config");
    f.cache_ = Pick(env, "XDG_CACHE_HOME", home / ".cache");
    f.state_ = Pick(env, "XDG_STATE_HOME", home / ".local" / "state");
    return f;
}

Folders Folders::Under(const fs::path& root) {
    std::error_code ec;
    // A relative root is fixed against the working folder now, so a later change of that folder
    // doesn't move the data.
    fs::path base = fs::absolute(root, ec);
    if (ec) base = root;
    base = base.lexically_normal();
    Folders f;
    f.data_ = base / "data";
    f.config_ = base / "config";
    f.cache_ = base / "cache";
    f.state_ = base / "state";
    return f;
}

bool Folders::Create(const fs::path& folder) {
    std::error_code ec;
    if (fs::is_directory(folder, ec)) return true;
    // One level at a time, so that every folder made here gets owner-only access.
    fs::path partial;
    for (const fs::path& part : folder) {
        partial /= part;
        if (fs::is_directory(partial, ec)) continue;
        // False without an error means the folder appeared since the check above, so only a set ec
        // is a failure.
        if (!fs::create_directory(partial, ec) && ec) {
            Log::ErrorOnce("Folders: cannot create " + partial.string() + ": " + ec.message());
            return false;
        }
        // Replaces the mode the umask left; folders found in place were skipped above and keep
        // theirs.
        fs::permissions(partial, fs::perms::owner_all, fs::perm_options::replace, ec);
    }
    if (!fs::is_directory(folder, ec)) {
        Log::ErrorOnce("Folders: " + folder.string() + " is not a folder");
        return false;
    }
    return true;
}

const fs::path& Folders::PersistentDataPath() {
    // Static, so the returned reference stays valid when no folders are bound.
    static const fs::path none;
    const Folders* folders = Bound<const Folders>();
    return folders ? folders->Data() : none;
}

}  // namespace platform
