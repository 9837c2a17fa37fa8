#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace plinkora {

// The command line of `plinkora`: options first, then an optional subcommand with its words.
struct AppOptions {
    // Frames a headless run plays when --frames is not given: two simulated seconds.
    static constexpr int kDefaultHeadlessFrames = 120;

    bool help = false;
    bool version = false;
    bool headless = false;
    std::optional<std::filesystem::path> dataDir;
    std::optional<int> frames;
    int boardSize = 10;
    std::optional<std::filesystem::path> screenshot;
    // A JSON script of steps to play; the run ends with its last step.
    std::optional<std::filesystem::path> script;
    // Drops to play by itself; the run ends once the last has settled.
    std::optional<int> autoplay;
    // Autoplay uses the items now and then too.
    bool items = false;
    // How every rewarded video of the run ends: "finished" (the default), "skipped",
    // "failed" or "not-ready".
    std::string video = "finished";
    // Seeds the game's random source and the engine's deals, for reproducible runs.
    std::optional<std::uint32_t> seed;
    // Print the state dump on stdout when the run ends.
    bool dumpState = false;
    // "prefs" and the words after it; empty when the game itself is to run.
    std::vector<std::string> command;

    // args are the words after the program name. Throws UsageError for anything it cannot
    // accept, with the message to show.
    static AppOptions Parse(const std::vector<std::string>& args);
    static std::string HelpText();

    // The frame count the run stops after; nothing when a window runs until it is closed, or
    // when a script or autoplay ends the run.
    std::optional<int> FrameLimit() const;
};

}  // namespace plinkora
