#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Where the app keeps its files, after the XDG base-directory convention:
//   Data   $XDG_DATA_HOME/plinkora   else ~/.local/share/plinkora   (saves: the prefs stores)
//   Config $XDG_CONFIG_HOME/plinkora else ~/.config/plinkora
//   Cache  $XDG_CACHE_HOME/plinkora  else ~/.cache/plinkora         (downloads)
//   State  $XDG_STATE_HOME/plinkora  else ~/.local/state/plinkora   (logs)
// A variable that is empty or holds a relative path is ignored, as the convention says.
// `--data-dir DIR` instead puts all four under DIR: DIR/data, DIR/config, DIR/cache, DIR/state.
// Nothing is created until a caller asks for a folder with Create.
class Folders {
public:
    // Reads one environment variable; nothing when it is unset.
    using Environment = std::function<std::optional<std::string>(std::string_view)>;

    static Folders FromEnvironment();
    static Folders FromEnvironment(const Environment& env);
    static Folders Under(const std::filesystem::path& root);

    const std::filesystem::path& Data() const { return data_; }
    const std::filesystem::path& Config() const { return config_; }
    const std::filesystem::path& Cache() const { return cache_; }
    const std::filesystem::path& State() const { return state_; }

    // Makes the folder and its missing parents (owner-only access, as the convention asks);
    // false, with a log line, when it cannot.
    static bool Create(const std::filesystem::path& folder);

    // The data folder of this run, for components that keep files of their own: that of the
    // folders bound as platform::Bound<const Folders> (the app's), empty while none are.
    static const std::filesystem::path& PersistentDataPath();

private:
    std::filesystem::path data_;
    std::filesystem::path config_;
    std::filesystem::path cache_;
    std::filesystem::path state_;
};

}  // namespace platform
