#pragma once

#include <stdlib.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/DataMatrix.h"
#include "engine/GameBoard.h"
#include "platform/prefs/PrefsBackend.h"
#include "platform/sqlite/SqlitePrefsStore.h"
#include "platform/system/Folders.h"
#include "services/SavedGameKeys.h"
#include "tests/support/BoardRows.h"
#include "tests/support/ProgramRun.h"

namespace plinkora::e2e {

using nlohmann::json;
using plinkora_test::Checkered;
using plinkora_test::EmptyRows;
using plinkora_test::FullRows;
using plinkora_test::TwoHolesPerLine;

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
    const std::filesystem::path& root() const { return root_; }

    RunResult Run(const std::vector<std::string>& args) const { return Shell(CommandLine(args)); }

    // The shell words that run the binary on this sandbox, for a caller that wraps them
    // (another user, another mount).
    std::string CommandLine(const std::vector<std::string>& args) const {
        std::string command = Quote(PLINKORA_BINARY) + " --data-dir " + Quote(root_.string()) +
                              " --board-size " + std::to_string(size_);
        for (const std::string& arg : args)
            command.append(" ").append(Quote(arg));
        return command;
    }

    // Runs a shell command line, its output captured as Run captures the binary's.
    RunResult Shell(const std::string& command) const {
        const plinkora_test::Outcome run =
            plinkora_test::RunProcess("/bin/sh", {"-c", command}, std::nullopt, root_);
        RunResult result;
        result.status = run.status;
        result.out = run.out;
        result.err = run.err;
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
            {SavedGameKeys::kFirstTimeScore, 1},  {SavedGameKeys::kFirstTimePlay, 1},
            {SavedGameKeys::kGameOver, gameOver}, {SavedGameKeys::kScore, score},
            {SavedGameKeys::kBestScore, best},
        };
        for (int r = 0; r < 10; ++r) {
            for (int c = 0; c < 10; ++c) {
                const bool inRows =
                    r < static_cast<int>(rows.size()) && c < static_cast<int>(rows[r].size());
                const char ch = inRows ? rows[r][c] : '.';
                values[SavedGameKeys::Cell(r, c)] = ch == '.' ? -1 : ch - '0';
            }
        }
        for (int i = 0; i < 3; ++i) {
            values[SavedGameKeys::PieceLetter(i)] = std::string(1, tray[i].letter);
            values[SavedGameKeys::PieceActive(i)] = tray[i].active ? 1 : 0;
            values[SavedGameKeys::PiecePicture(i)] = tray[i].picture;
        }
        Store(values);
    }

    // The drops of a finished game's first moves, as the app notes them: a start, then each
    // drop a second after the one before, with the board it was made on (a fresh one of this
    // size, each drop played on it in turn).
    struct Drop {
        char piece;
        int row;
        int column;
        std::string tray = "";
        int lines = 0;
    };
    void StoreDrops(const std::vector<Drop>& drops) const {
        const auto data = platform::Folders::Under(root_).Data();
        std::filesystem::create_directories(data);
        platform::SqlitePrefsStore store(data / platform::SqlitePrefsStore::FileName(size_));
        using Kind = platform::GameEvent::Kind;
        store.AppendEvent({Kind::Start, 1, '\0', 0, 0, "", 0});
        GameTessaroCore::GameBoard board(size_);
        board.Init();
        std::int64_t at = 2;
        for (const Drop& d : drops) {
            platform::GameEvent drop{Kind::Drop, at++, d.piece, d.row, d.column, d.tray, d.lines};
            drop.boardHigh = board.f1;
            drop.boardLow = board.f2;
            board.PlaySingleMove(d.piece, d.row, d.column, true);
            store.AppendEvent(drop);
        }
        store.Flush();
    }

    static std::string Quote(const std::string& s) {
        std::string quoted = "'";
        for (char ch : s)
            quoted += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
        return quoted + "'";
    }

private:
    int size_;
    std::filesystem::path root_;
};

// A game one drop from its game over: every row and column with two free cells apart
// (TwoHolesPerLine), where the one-cell piece of slot 0 fits, completing nothing, and the
// domino and the bar of slots 1 and 2 then fit nowhere.
inline void SaveOneDropFromGameOver(const Sandbox& sandbox, int score = 500, int best = 400) {
    sandbox.SaveGame(
        TwoHolesPerLine(sandbox.size()),
        {Sandbox::Slot{'.', true, 0}, Sandbox::Slot{'i', true, 5}, Sandbox::Slot{'-', true, 6}},
        score, best);
}

// A 10 x 10 board full but for its corner, the one-cell piece and two 3 x 3 squares in the
// tray: the one cell clears the top row and the left column, and then nothing fits.
inline void SaveOneDropFromTheEnd(const Sandbox& sandbox, int score, int best) {
    std::vector<std::string> rows = FullRows(10, '2');
    rows[0][0] = '.';
    sandbox.SaveGame(
        rows,
        {Sandbox::Slot{'.', true, 0}, Sandbox::Slot{'O', true, 1}, Sandbox::Slot{'O', true, 2}},
        score, best);
}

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
inline json Key(const std::string& name) {
    return {{"key", name}};
}
inline json Pointer(const char* action, double x, double y) {
    return {{"pointer", action}, {"x", x}, {"y", y}};
}
inline json Drag(double fx, double fy, double tx, double ty, int steps = 6) {
    return {{"drag", {{"from", {fx, fy}}, {"to", {tx, ty}}, {"steps", steps}}}};
}
// The home overlay's play button, once it has grown in.
inline json PressPlay() {
    return json::array({Until("btPlay"), Click("btPlay"), Wait(0.5)});
}
// Play pressed by keys: Tab to the play button, Enter, and the game's first second.
inline json KeyboardStart() {
    return json::array({Until("btPlay", 20.0), Key("tab"), Key("enter"), Wait(1.0)});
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
