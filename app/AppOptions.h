#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace plinkora {

// The command line of `plinkora`: options first, then an optional command with its own.
struct AppOptions {
    // Frames a headless run plays when --frames is not given: two simulated seconds.
    static constexpr int kDefaultHeadlessFrames = 120;

    bool help = false;
    // The help asked for: the program's, or that of the command named before --help.
    std::string helpText;
    bool version = false;
    bool headless = false;
    // Info lines (every drop, cleared line and board dump) on stderr and in the log too.
    bool verbose = false;
    std::optional<std::filesystem::path> dataDir;
    std::optional<int> frames;
    int boardSize = 10;
    // Whether --board-size chose it; without, the size last chosen in the settings opens.
    bool boardSizeGiven = false;
    std::optional<std::filesystem::path> screenshot;
    // A JSON script of steps to play; the run ends with its last step.
    std::optional<std::filesystem::path> script;
    // Drops to play by itself; the run ends once the last has settled.
    std::optional<int> autoplay;
    // Autoplay uses the items now and then too.
    bool items = false;
    // Autoplay presses keys only: tray, items, panels and dialogs all by keyboard.
    bool keyboard = false;
    // Autoplay uses a game controller only, through its synthetic events.
    bool gamepad = false;
    // Headless: deals and the services' work finish on their own time, beside the frames,
    // instead of before the next one (runs are then only as reproducible as threads allow).
    bool liveThreads = false;
    // How every rewarded video of the run ends, without the ad network: "finished",
    // "skipped", "failed" or "not-ready"; empty when not given.
    std::string video;
    // Seeds the game's random source and the engine's deals, for reproducible runs.
    std::optional<std::uint32_t> seed;
    // Print the state dump on stdout when the run ends.
    bool dumpState = false;
    // The landscape layout whatever the window's shape; and the window's size in points.
    bool landscape = false;
    struct WindowSize {
        int width = 0;
        int height = 0;
    };
    std::optional<WindowSize> window;
    // The window's SDL render driver ("software", "opengl", "opengles2"); empty for the
    // automatic choice.
    std::string renderer;
    // Where the remote configuration is fetched from (http, https or file); default a file
    // in the config folder.
    std::optional<std::string> remoteConfig;
    // The local ad network's behaviour (a JSON file), and whether adverts load at all.
    std::optional<std::filesystem::path> adNetwork;
    std::optional<bool> ads;
    // A settings document applied once at start-up instead of the cached settings.
    std::optional<std::filesystem::path> settingsDocument;
    // The frame-rate readout for this run, whatever the setting.
    bool showFps = false;
    // The script starts with the loading scene rather than once the main scene is up.
    bool fromLaunch = false;
    // The command named ("prefs", "set"; "records"; "notifications") and the words after it;
    // empty when the game itself is to run.
    std::vector<std::string> command;
    // records: the figures as one JSON object, and where the game in progress's moves go.
    bool recordsJson = false;
    std::optional<std::filesystem::path> exportMoves;

    // args are the words after the program name. Throws UsageError for anything it cannot
    // accept, with the message to show.
    static AppOptions Parse(const std::vector<std::string>& args);

    // The frame count the run stops after; nothing when a window runs until it is closed, or
    // when a script or autoplay ends the run.
    std::optional<int> FrameLimit() const;
    // Adverts load unless --ads off; headless runs need --ads on or --ad-network for them.
    bool AdsOn() const;
};

}  // namespace plinkora
