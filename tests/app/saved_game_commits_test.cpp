// The main scene played by autoplay on the real store, headless: every commit the store
// file ever holds is read back from disk and checked against the rules of the game, and the
// app is restarted from every one of them, as if the run had been killed right after it.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/AutoPlayer.h"
#include "app/FrameDriver.h"
#include "app/SceneProbe.h"
#include "board/OneSquare.h"
#include "board/SquareController.h"
#include "engine/DataMatrix.h"
#include "gameplay/GameController.h"
#include "gameplay/PieceController.h"
#include "platform/input/ScriptedEventSource.h"
#include "platform/media/NullAudio.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsScope.h"
#include "platform/routines/SimulatedClock.h"
#include "platform/scene/Runtime.h"
#include "platform/sqlite/SqlitePrefsStore.h"
#include "platform/system/Log.h"
#include "scene/KestrelScene.h"
#include "scene/SceneBindings.h"
#include "tests/support/LoadKestrel.h"
#include "tests/support/TempDir.h"

namespace {

using platform::PrefEntry;
using platform::Prefs;
using platform::PrefValue;
using plinkora::GameController;
using plinkora::SceneProbe;

using Entries = std::vector<PrefEntry>;

std::string CellKey(int r, int c) {
    return "NumberImageSquare_" + std::to_string(r) + "_" + std::to_string(c);
}
std::string SlotKey(const char* prefix, int slot) {
    return prefix + std::to_string(slot);
}

// The saved game a commit holds, as a restart reads it.
struct Saved {
    struct Slot {
        std::string letter;
        int active = 0;
        int picture = 0;

        bool dealt() const { return letter != "-1"; }
        bool operator==(const Slot&) const = default;
    };

    bool started = false;
    // Picture index per cell, -1 free; a value that is no integer reads as -2.
    std::vector<std::vector<int>> cells;
    std::array<Slot, 3> tray;
    int score = 0;
    int best = 0;
    int gameOver = 0;

    bool SameBoard(const Saved& o) const { return cells == o.cells; }
    bool Empty() const {
        for (const auto& row : cells)
            for (int v : row)
                if (v != -1) return false;
        return true;
    }
    int Active() const {
        int n = 0;
        for (const Slot& s : tray)
            n += s.active == 1 ? 1 : 0;
        return n;
    }
};

Saved Read(const Entries& entries, int n) {
    std::map<std::string, PrefValue> values;
    for (const PrefEntry& e : entries)
        values.emplace(e.key, e.value);
    auto integer = [&](const std::string& key, int missing) {
        const auto it = values.find(key);
        if (it == values.end()) return missing;
        const auto* v = std::get_if<std::int32_t>(&it->second);
        return v ? *v : -2;
    };
    Saved s;
    s.started = integer("TheFirstTimeScore", 0) == 1;
    s.cells.assign(n, std::vector<int>(n, -2));
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            s.cells[r][c] = integer(CellKey(r, c), -2);
    for (int i = 0; i < 3; ++i) {
        const auto it = values.find(SlotKey("numberPiece", i));
        const auto* text = it == values.end() ? nullptr : std::get_if<std::string>(&it->second);
        s.tray[i] = {text ? *text : "?", integer(SlotKey("PieceActive_", i), -2),
                     integer(SlotKey("PieceSprite_", i), -2)};
    }
    s.score = integer("SCORE", 0);
    s.best = integer("BestScore", 0);
    s.gameOver = integer("GameOver", 0);
    return s;
}

// What is wrong with one stored state, or nothing.
std::string CheckState(const Saved& s, int n, int pictures) {
    if (!s.started) return "";
    for (int r = 0; r < n; ++r) {
        bool fullRow = true;
        bool fullColumn = true;
        for (int c = 0; c < n; ++c) {
            const int v = s.cells[r][c];
            if (v < -1 || v >= pictures)
                return "cell " + CellKey(r, c) + " holds " + std::to_string(v);
            fullRow = fullRow && v != -1;
            fullColumn = fullColumn && s.cells[c][r] != -1;
        }
        if (fullRow) return "row " + std::to_string(r) + " is stored full";
        if (fullColumn) return "column " + std::to_string(r) + " is stored full";
    }
    if (s.score < 0 || s.best < s.score)
        return "score " + std::to_string(s.score) + ", best " + std::to_string(s.best);
    const bool undealt = !s.tray[0].dealt();
    for (const Saved::Slot& slot : s.tray) {
        if (slot.dealt() == undealt) return "a tray only partly dealt";
        if (slot.active != 0 && slot.active != 1) return "a slot neither full nor empty";
        if (undealt) {
            if (slot.active != 1 || slot.picture != -1) return "an undealt slot with a piece";
            continue;
        }
        if (slot.letter.size() != 1 ||
            !GameTessaroCore::DataMatrix::PiecesesDic.contains(slot.letter[0])) {
            return "slot letter '" + slot.letter + "'";
        }
        const bool pictured = slot.picture >= 0 && slot.picture < pictures;
        if (slot.active == 1 ? !pictured : slot.picture != -1)
            return "slot picture " + std::to_string(slot.picture);
    }
    return "";
}

// Whether `after` is `before` with slot `i`'s piece dropped somewhere, its full lines
// cleared and the drop's points added.
bool IsDrop(const Saved& before, const Saved& after, int i, int n) {
    const auto& piece = GameTessaroCore::DataMatrix::PiecesesDic.at(before.tray[i].letter[0]);
    for (int row = -2; row < n + 2; ++row) {
        for (int column = -2; column < n + 2; ++column) {
            std::vector<std::vector<int>> board = before.cells;
            int cells = 0;
            bool fits = true;
            for (int a = 0; a < 5 && fits; ++a) {
                for (int b = 0; b < 5 && fits; ++b) {
                    if (piece.matrix[a][b] != 1) continue;
                    const int r = row + a - 2;
                    const int c = column + b - 2;
                    fits = r >= 0 && c >= 0 && r < n && c < n && board[r][c] == -1;
                    if (fits) board[r][c] = before.tray[i].picture;
                    ++cells;
                }
            }
            if (!fits) continue;
            std::vector<bool> fullRow(n, true);
            std::vector<bool> fullColumn(n, true);
            for (int r = 0; r < n; ++r) {
                for (int c = 0; c < n; ++c) {
                    if (board[r][c] == -1) fullRow[r] = fullColumn[c] = false;
                }
            }
            int lines = 0;
            for (int k = 0; k < n; ++k)
                lines += (fullRow[k] ? 1 : 0) + (fullColumn[k] ? 1 : 0);
            for (int r = 0; r < n; ++r) {
                for (int c = 0; c < n; ++c) {
                    if (fullRow[r] || fullColumn[c]) board[r][c] = -1;
                }
            }
            const int points = cells + n * lines * (lines + 1) / 2;
            if (board == after.cells && after.score == before.score + points) return true;
        }
    }
    return false;
}

// What is wrong with going from one commit to the next, or nothing: each is one player
// action (a drop, a deal, a new game, a game over noted) or touches no saved-game key.
std::string CheckStep(const Saved& before, const Saved& after, int n) {
    if (!after.started) return "";
    if (!before.started) return after.Empty() && after.score == 0 ? "" : "a first run with a game";
    if (after.best < before.best) return "the best score went back";
    const bool sameBoard = before.SameBoard(after) && before.score == after.score;
    if (sameBoard && before.tray == after.tray) return "";
    // A new game: empty board, no score, a tray dealt or still to come.
    if (after.Empty() && after.score == 0 && after.Active() == 3) return "";
    int left = -1;
    for (int i = 0; i < 3; ++i) {
        const bool same = before.tray[i] == after.tray[i];
        if (same) continue;
        const bool placed = before.tray[i].active == 1 && after.tray[i].active == 0 &&
                            after.tray[i].letter == before.tray[i].letter;
        if (!placed || left != -1) {
            // A deal: all three slots filled with the next triple, the board untouched.
            if (sameBoard && after.Active() == 3 && after.tray[0].dealt() &&
                (before.Active() == 0 || !before.tray[0].dealt())) {
                return "";
            }
            return "the tray changed as no drop or deal changes it";
        }
        left = i;
    }
    if (left == -1) return "cells or score changed with the tray as it was";
    if (!IsDrop(before, after, left, n)) {
        return "slot " + std::to_string(left) +
               "'s piece left the tray, but the board and score are not its drop";
    }
    return "";
}

// The game as main runs it, headless, on the store bound to Prefs.
class Game {
public:
    explicit Game(int size) : size_(size) {
        platform::Log::SetStderrLevel(platform::LogLevel::Error);
        clips_ = plinkora_test::PaintKestrel(book_, audio_);
    }

    platform::Runtime& runtime() { return runtime_; }
    plinkora::FrameDriver& driver() { return driver_; }

    void Load() {
        plinkora_test::LoadKestrel(size_, book_, clips_);
        driver_.Run(driver_.Frames(1));
    }
    bool PressPlay() {
        return driver_.Run(
                   driver_.Until([] { return SceneProbe::IsHitTestable("btPlay"); }, 5.0)) &&
               driver_.Run(driver_.Click(*SceneProbe::Find("btPlay"))) &&
               // The restored tray, or the deal a restart asked for, is in place.
               driver_.Run(driver_.Until(
                   [] {
                       const GameController* game = GameController::GameControllerIns.get();
                       return game && (game->Replay == 1 || Prefs::GetInt("GameOver") == 1);
                   },
                   5.0));
    }

private:
    int size_;
    platform::ScriptedEventSource events_;
    platform::NullAudio audio_;
    platform::SimulatedClock clock_;
    platform::Runtime runtime_{&events_, nullptr, &audio_, clock_};
    plinkora::SceneBindings bindings_;
    platform::PictureBook book_;
    plinkora::KestrelScene::Clips clips_;
    plinkora::FrameDriver driver_{
        events_, [this] {
            // As headless main: the deal a worker computes lands
            // in the next frame on every machine.
            if (GameController* game = GameController::GameControllerIns.get();
                game && game->BackEnd) {
                game->BackEnd->WaitForWorkers();
            }
            runtime_.Frame();
            return true;
        }};
};

// What is wrong with the game a restart from these stored values shows, or nothing: it
// must be that game (unless it had ended), with the engine agreeing with the view.
std::string RestartProblem(Game& game, const Entries& entries, int n) {
    const Saved saved = Read(entries, n);
    if (!saved.started) return "";
    platform::PrefsInMemory killed;
    for (const PrefEntry& e : entries)
        killed.Set(e.key, e.value);
    platform::PrefsScope bound(killed);
    game.Load();
    if (!game.PressPlay()) return "the restarted game never became playable";
    const GameController* controller = GameController::GameControllerIns.get();
    const plinkora::SquareController* board = plinkora::SquareController::SquareControllerIns.get();
    const Saved now = Read(killed.Entries(), n);
    const bool freshGame = saved.gameOver == 1 || (now.Empty() && now.score == 0);
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            const bool shown = board->MatrixSquare[r][c]->IsBlock;
            const bool engine = controller->BackEnd->gameBoardManager.CheckPosition(r, c);
            if (shown != engine) return "view and engine differ at " + CellKey(r, c);
            if (!freshGame && shown != (saved.cells[r][c] != -1)) {
                return "restored cell " + CellKey(r, c) + " differs";
            }
        }
    }
    if (freshGame) return "";
    if (controller->BackEnd->GetScore() != saved.score) return "restored score differs";
    const bool dealAsked = saved.Active() == 0 || !saved.tray[0].dealt();
    int shown = 0;
    for (int i = 0; i < 3; ++i) {
        const plinkora::PieceController* piece = controller->ListPiece[i].get();
        if (!piece->gameObject().activeSelf()) continue;
        ++shown;
        if (!dealAsked && (saved.tray[i].active != 1 ||
                           std::string(1, piece->numberBlock) != saved.tray[i].letter)) {
            return "restored tray slot " + std::to_string(i) + " differs";
        }
    }
    if (shown != (dealAsked ? 3 : saved.Active()) && Prefs::GetInt("GameOver") != 1) {
        return "restored tray shows " + std::to_string(shown) + " pieces";
    }
    return "";
}

struct PlayedRun {
    const char* name;
    int size;
    int drops;
    // A saved game to start from (rows of picture digits, tray letters), or a first run.
    std::vector<std::string> rows;
    std::string letters;
};

void PrintTo(const PlayedRun& run, std::ostream* out) {
    *out << run.name;
}

class SavedGameCommits : public ::testing::TestWithParam<PlayedRun> {};

// One 3×3 hole on a crowded board: the first drop ends the game, and replay starts anew.
const std::vector<std::string> kOneHole8 = {
    "...#.#.#", "...##.##", "...#.#.#", "#.##.##.", ".##.##.#", "#.#.#.##", "##.##.#.", ".##.#.##",
};

INSTANTIATE_TEST_SUITE_P(Runs, SavedGameCommits,
                         ::testing::Values(PlayedRun{"FirstRun10", 10, 70, {}, ""},
                                           PlayedRun{"FirstRun8", 8, 70, {}, ""},
                                           PlayedRun{"GameOverAndReplay8", 8, 40, kOneHole8,
                                                     "OOO"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(SavedGameCommits, EveryCommitIsAStateBetweenTwoDropsAndRestartsIntoIt) {
    const PlayedRun& run = GetParam();
    plinkora_test::TempDir dir;
    const auto file = dir / platform::SqlitePrefsStore::FileName(run.size);
    Game game(run.size);
    std::vector<Entries> commits;
    Entries start;
    int pictures = 0;
    {
        platform::SqlitePrefsStore store(file);
        platform::PrefsScope bound(store);
        if (!run.rows.empty()) {
            Prefs::SetInt("TheFirstTimeScore", 1);
            Prefs::SetInt("firstTimePlay", 1);
            Prefs::SetInt("SCORE", 40);
            Prefs::SetInt("BestScore", 90);
            for (int r = 0; r < 10; ++r) {
                for (int c = 0; c < 10; ++c) {
                    const bool inside = r < run.size && c < run.size;
                    Prefs::SetInt(CellKey(r, c),
                                  inside && run.rows[r][c] == '#' ? (r + c) % 4 : -1);
                }
            }
            for (int i = 0; i < 3; ++i) {
                Prefs::SetString(SlotKey("numberPiece", i), std::string(1, run.letters[i]));
                Prefs::SetInt(SlotKey("PieceActive_", i), 1);
                Prefs::SetInt(SlotKey("PieceSprite_", i), i);
            }
            ASSERT_TRUE(store.Commit());
            start = store.Entries();
        }
        // Each frame's commit, then what a process killed right after it leaves on disk.
        const int hook = game.runtime().AddEndOfFrameHook([&] {
            if (store.dirtyCount() == 0) return;
            ASSERT_TRUE(store.Commit());
            commits.push_back(
                platform::SqlitePrefsStore(file, platform::SqlitePrefsStore::Options::Reader())
                    .Entries());
        });
        game.Load();
        pictures = static_cast<int>(GameController::GameControllerIns->SpriteOnePiece.size());
        plinkora::AutoPlayer player(game.driver(), false);
        const plinkora::AutoPlayer::Summary summary = game.driver().Run(player.Play(run.drops));
        EXPECT_EQ(summary.drops, run.drops);
        EXPECT_EQ(summary.violations, 0);
        if (!run.rows.empty()) {
            EXPECT_GE(summary.games, 2);
        }
        game.runtime().RemoveEndOfFrameHook(hook);
    }
    ASSERT_GT(commits.size(), static_cast<std::size_t>(run.drops));

    int wrong = 0;
    Saved before = Read(start, run.size);
    for (std::size_t k = 0; k < commits.size(); ++k) {
        const Saved after = Read(commits[k], run.size);
        std::string problem = CheckState(after, run.size, pictures);
        if (problem.empty()) problem = CheckStep(before, after, run.size);
        if (!problem.empty() && ++wrong <= 5) ADD_FAILURE() << "commit " << k << ": " << problem;
        before = after;
    }

    // A restart from every commit shows exactly that game, the engine agreeing with the view.
    int restartsWrong = 0;
    for (std::size_t k = 0; k < commits.size(); ++k) {
        const std::string problem = RestartProblem(game, commits[k], run.size);
        if (!problem.empty() && ++restartsWrong <= 5)
            ADD_FAILURE() << "restart after commit " << k << ": " << problem;
    }
    std::cout << "[ figures  ] " << run.name << ": " << commits.size()
              << " commits replayed and restarted from, " << wrong << " states wrong, "
              << restartsWrong << " restarts wrong\n";
}

}  // namespace

namespace {

// The stored values as one line of JSON, and back; a line cut short reads as nothing.
std::string ToLine(const Entries& entries) {
    nlohmann::json line = nlohmann::json::array();
    for (const PrefEntry& e : entries) {
        nlohmann::json value;
        std::visit([&value](const auto& v) { value = v; }, e.value);
        line.push_back({e.key, e.value.index(), value});
    }
    return line.dump() + "\n";
}
std::optional<Entries> FromLine(const std::string& text) {
    const nlohmann::json line = nlohmann::json::parse(text, nullptr, false);
    if (!line.is_array()) return std::nullopt;
    Entries entries;
    for (const nlohmann::json& e : line) {
        const int kind = e[1];
        PrefValue value = kind == 0   ? PrefValue(e[2].get<std::int32_t>())
                          : kind == 1 ? PrefValue(e[2].get<float>())
                                      : PrefValue(e[2].get<std::string>());
        entries.push_back({e[0].get<std::string>(), std::move(value)});
    }
    return entries;
}

// Real kills: a child process plays on the store file and is killed with SIGKILL at a
// random moment, again and again, each run starting from what the last kill left. The child
// notes every commit it made in a journal beside the store, so that the state a kill leaves
// is checked as a step from the commit before it, as well as on its own and by a restart.
TEST(SavedGameKills, EveryKilledRunLeavesAStateBetweenTwoDropsAndRestartsIntoIt) {
    constexpr int kKills = 12;
    constexpr int kSize = 10;
    plinkora_test::TempDir dir;
    const auto file = dir / platform::SqlitePrefsStore::FileName(kSize);
    const auto journal = dir / "commits.jsonl";
    std::mt19937 random(9);
    int wrong = 0;
    Entries start;
    for (int round = 0; round < kKills; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const int notes = ::open(journal.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            Game game(kSize);
            platform::SqlitePrefsStore store(file);
            platform::PrefsScope bound(store);
            game.runtime().AddEndOfFrameHook([&store, notes] {
                if (store.dirtyCount() == 0 || !store.Commit()) return;
                const std::string line = ToLine(store.Entries());
                if (::write(notes, line.data(), line.size()) < 0) _exit(3);
            });
            game.Load();
            plinkora::AutoPlayer player(game.driver(), false);
            game.driver().Run(player.Play(1'000'000));
            _exit(2);
        }
        // Past the start-up of the scene, and into the play of a few dozen drops.
        std::this_thread::sleep_for(std::chrono::milliseconds(40 + random() % 160));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself: " << status;

        const Entries left =
            platform::SqlitePrefsStore(file, platform::SqlitePrefsStore::Options::Reader())
                .Entries();
        std::vector<Entries> noted;
        std::ifstream lines(journal);
        for (std::string line; std::getline(lines, line);) {
            if (std::optional<Entries> entries = FromLine(line)) noted.push_back(*entries);
        }
        // The kill came after the last noted commit, or between a commit and its note.
        const Entries* before = &start;
        if (!noted.empty() && noted.back() != left) {
            before = &noted.back();
        } else if (noted.size() >= 2) {
            before = &noted[noted.size() - 2];
        }
        std::string problem = CheckStep(Read(*before, kSize), Read(left, kSize), kSize);
        Game game(kSize);
        if (problem.empty()) problem = RestartProblem(game, left, kSize);
        const GameController* controller = GameController::GameControllerIns.get();
        const int pictures = controller ? static_cast<int>(controller->SpriteOnePiece.size()) : 0;
        if (problem.empty()) problem = CheckState(Read(left, kSize), kSize, pictures);
        if (!problem.empty() && ++wrong <= 5) ADD_FAILURE() << "kill " << round << ": " << problem;
        start = left;
    }
    std::cout << "[ figures  ] " << kKills << " kills, " << wrong << " states wrong\n";
}

}  // namespace
