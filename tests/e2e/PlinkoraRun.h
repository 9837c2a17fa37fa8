#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/DataMatrix.h"
#include "platform/prefs/PrefsBackend.h"
#include "platform/sqlite/SqlitePrefsStore.h"
#include "platform/system/Folders.h"

namespace plinkora::e2e {

using nlohmann::json;

// One run of the built `plinkora` binary: exit status, what it printed, and the JSON lines
// of its stdout (state dumps, the autoplay summary).
struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
    std::vector<json> lines;

    const json& last() const { return lines.back(); }
};

// A fresh data folder for the app of one board size, removed afterwards; runs the binary
// on it and writes its store directly to prepare a game.
class Sandbox {
public:
    explicit Sandbox(int boardSize) : size_(boardSize) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "plinkora-e2e-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("no temp folder");
        root_ = pattern;
    }
    ~Sandbox() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    int size() const { return size_; }
    // The locale variables of every later run ("LANG" to "de_DE.UTF-8").
    void Speak(std::map<std::string, std::string> locale) { locale_ = std::move(locale); }
    const std::filesystem::path& root() const { return root_; }

    RunResult Run(const std::vector<std::string>& args) const { return Shell(CommandLine(args)); }

    // The shell words that run the binary on this sandbox, for a caller that wraps them
    // (another user, another mount).
    // The game speaks the language of the environment: every run starts from none (English)
    // but the variables given here.
    std::string CommandLine(const std::vector<std::string>& args) const {
        std::string command = "/usr/bin/env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG";
        for (const auto& [name, value] : locale_)
            command.append(" ").append(Quote(name + "=" + value));
        command.append(" ").append(Quote(PLINKORA_BINARY));
        command.append(" --data-dir ").append(Quote(root_.string()));
        command.append(" --board-size ").append(std::to_string(size_));
        for (const std::string& arg : args)
            command.append(" ").append(Quote(arg));
        return command;
    }

    // Runs a shell command line, its output captured as Run captures the binary's.
    RunResult Shell(std::string command) const {
        const auto out = root_ / "stdout.txt";
        const auto err = root_ / "stderr.txt";
        command.append(" </dev/null >").append(Quote(out.string()));
        command.append(" 2>").append(Quote(err.string()));
        RunResult result;
        const int raw = std::system(command.c_str());
        result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        result.out = Read(out);
        result.err = Read(err);
        std::istringstream lines(result.out);
        for (std::string line; std::getline(lines, line);) {
            if (line.empty()) continue;
            result.lines.push_back(json::parse(line, nullptr, false));
        }
        return result;
    }

    // Plays the steps headless with seeded deals; more options may follow.
    RunResult Play(const json& steps, std::vector<std::string> more = {}) const {
        return PlayText(steps.dump(), std::move(more));
    }
    RunResult PlayText(const std::string& text, std::vector<std::string> more = {}) const {
        const auto script = root_ / "script.json";
        std::ofstream(script) << text;
        // Seeded, so that every run deals the same triples.
        std::vector<std::string> args{"--headless", "--script", script.string(), "--seed", "1"};
        args.insert(args.end(), more.begin(), more.end());
        return Run(args);
    }

    // Writes values into the store, as the app would have left them.
    void Store(const std::map<std::string, platform::PrefValue>& values) const {
        const auto data = platform::Folders::Under(root_).Data();
        std::filesystem::create_directories(data);
        platform::SqlitePrefsStore store(data / platform::SqlitePrefsStore::FileName(size_));
        for (const auto& [key, value] : values)
            store.Set(key, value);
        store.Flush();
    }

    // A finished game in the store's records, as the app appends one at a game over.
    void AddFinishedGame(int score) const {
        const auto data = platform::Folders::Under(root_).Data();
        std::filesystem::create_directories(data);
        platform::SqlitePrefsStore store(data / platform::SqlitePrefsStore::FileName(size_));
        store.AppendGame({.startedAt = 1, .endedAt = 2, .size = size_, .score = score});
        store.Flush();
    }

    // A game in progress: board rows (a digit is a picture index, '.' free), the tray
    // (letter, active, picture) and the score, with the first-run keys already written.
    struct Slot {
        char letter;
        bool active;
        int picture;
    };
    void SaveGame(const std::vector<std::string>& rows, const std::array<Slot, 3>& tray, int score,
                  int best = 0, int gameOver = 0) const {
        std::map<std::string, platform::PrefValue> values{
            {"TheFirstTimeScore", 1}, {"firstTimePlay", 1}, {"GameOver", gameOver},
            {"SCORE", score},         {"BestScore", best},
        };
        for (int r = 0; r < 10; ++r) {
            for (int c = 0; c < 10; ++c) {
                const bool inRows =
                    r < static_cast<int>(rows.size()) && c < static_cast<int>(rows[r].size());
                const char ch = inRows ? rows[r][c] : '.';
                values[CellKey(r, c)] = ch == '.' ? -1 : ch - '0';
            }
        }
        for (int i = 0; i < 3; ++i) {
            values["numberPiece" + std::to_string(i)] = std::string(1, tray[i].letter);
            values["PieceActive_" + std::to_string(i)] = tray[i].active ? 1 : 0;
            values["PieceSprite_" + std::to_string(i)] = tray[i].picture;
        }
        Store(values);
    }

    static std::string CellKey(int r, int c) {
        return "NumberImageSquare_" + std::to_string(r) + "_" + std::to_string(c);
    }

    static std::string Quote(const std::string& s) {
        std::string quoted = "'";
        for (char ch : s)
            quoted += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
        return quoted + "'";
    }

private:
    static std::string Read(const std::filesystem::path& path) {
        std::ifstream file(path);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    std::map<std::string, std::string> locale_;
    int size_;
    std::filesystem::path root_;
};

// Script steps.
inline json Frames(int n) {
    return {{"frames", n}};
}
inline json Wait(double s) {
    return {{"wait", s}};
}
inline json Until(const std::string& name, double timeout = 10.0) {
    return {{"until", name}, {"timeout", timeout}};
}
inline json Click(const std::string& name) {
    return {{"click", name}};
}
inline json Dump() {
    return {{"dump", "state"}};
}
inline json Drag(double fx, double fy, double tx, double ty, int steps = 6) {
    return {{"drag", {{"from", {fx, fy}}, {"to", {tx, ty}}, {"steps", steps}}}};
}
// The home overlay's play button, once it has grown in.
inline json PressPlay() {
    return json::array({Until("btPlay"), Click("btPlay"), Wait(0.5)});
}

// Steps in order, flattening arrays of steps.
inline json Steps(std::initializer_list<json> parts) {
    json steps = json::array();
    for (const json& part : parts) {
        if (part.is_array()) {
            for (const json& step : part)
                steps.push_back(step);
        } else {
            steps.push_back(part);
        }
    }
    return steps;
}

// The drag that lands tray slot `slot`'s piece with its matrix centre on view cell
// (row, column), computed from a state dump as the tray piece positions itself.
inline json DropOn(const json& state, int slot, int row, int column) {
    const json& g = state["geometry"];
    const double pitch = g["pitch"];
    const double x = g["cell00"][0].get<double>() + column * pitch;
    const double y = g["cell00"][1].get<double>() - row * pitch;
    const json& piece = state["tray"][slot];
    return Drag(piece["at"][0], piece["at"][1], x + piece["center_x"].get<double>(),
                y - g["lift"].get<double>());
}

// The view anchor (matrix centre) of a letter whose top-left cell is at (row, column).
inline std::pair<int, int> ViewAnchor(char letter, int row, int column) {
    const auto& piece = GameTessaroCore::DataMatrix::PiecesesDic.at(letter);
    return {row - piece.Posx, column - piece.Posy};
}

inline std::vector<std::string> Rows(const json& rows) {
    return rows.get<std::vector<std::string>>();
}

inline bool Has(const json& list, const std::string& name) {
    for (const json& item : list)
        if (item == name) return true;
    return false;
}

}  // namespace plinkora::e2e
