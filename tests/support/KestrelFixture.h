#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "board/InitImageSquareBG.h"
#include "board/OneSquare.h"
#include "board/PieceManager.h"
#include "board/SquareController.h"
#include "context/Context.h"
#include "gameplay/GameController.h"
#include "gameplay/PieceController.h"
#include "gameplay/ScoreManager.h"
#include "platform/input/ScriptedEventSource.h"
#include "platform/media/NullAudio.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsScope.h"
#include "platform/routines/SimulatedClock.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/SceneManager.h"
#include "platform/system/Log.h"
#include "scene/KestrelScene.h"
#include "scene/SceneBindings.h"
#include "services/SavedGameKeys.h"
#include "shell_base/SoundController.h"
#include "tests/support/SceneAssets.h"

namespace plinkora::testing {

// What the board and the game fixtures share: the main scene as the app assembles it, built
// by the fixture on a fresh runtime and an in-memory store, with the board's side and cell
// size of the test, its log kept, and the process-wide state the scene's parts leave behind
// reset before and after (ResetStatics, the one place that knows it).
class KestrelFixture {
public:
    // The layout's cell size on the 1080 × 1920 canvas.
    static float LayoutPitch(int n) { return n == 10 ? 76.0f : 96.0f; }
    static platform::Sprite Picture(int i) { return CellPicture(i); }

    KestrelFixture(const KestrelFixture&) = delete;
    KestrelFixture& operator=(const KestrelFixture&) = delete;

    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            runtime.Frame();
    }

    int side() const { return n_; }
    OneSquare& cell(int r, int c) const { return *board->MatrixSquare[r][c]; }

    // '#' where the cell view is occupied.
    std::vector<std::string> Occupancy() const {
        return Rows([this](int r, int c) { return cell(r, c).IsBlock ? '#' : '.'; });
    }
    // The saved cell keys: a digit, '.' for −1, '?' for anything else.
    std::vector<std::string> SavedKeys() const {
        return Rows([](int r, int c) {
            const int v = platform::Prefs::GetInt(SavedGameKeys::Cell(r, c), -99);
            if (v == -1) return '.';
            return v >= 0 && v <= 9 ? static_cast<char>('0' + v) : '?';
        });
    }
    // The board's side × side cells, each as at(row, column) shows it.
    std::vector<std::string> Rows(const std::function<char(int, int)>& at) const {
        std::vector<std::string> rows(n_, std::string(n_, ' '));
        for (int r = 0; r < n_; ++r) {
            for (int c = 0; c < n_; ++c)
                rows[r][c] = at(r, c);
        }
        return rows;
    }

    // How many lines of that level are the line, or contain the part.
    int Logged(std::string_view line, platform::LogLevel level = platform::LogLevel::Info) const {
        int count = 0;
        for (const auto& entry : log)
            count += entry.level == level && entry.line == line;
        return count;
    }
    int LoggedContaining(std::string_view part, platform::LogLevel level) const {
        int count = 0;
        for (const auto& entry : log) {
            count += entry.level == level && entry.line.find(part) != std::string::npos;
        }
        return count;
    }
    // Whether a line of any level is the line.
    bool LoggedAtAnyLevel(std::string_view line) const {
        for (const auto& entry : log) {
            if (entry.line == line) return true;
        }
        return false;
    }

    struct Entry {
        platform::LogLevel level;
        std::string line;
    };
    std::vector<Entry> log;

    platform::ScriptedEventSource events;
    platform::NullAudio audio;
    platform::SimulatedClock clock;
    platform::Runtime runtime;
    platform::PrefsScope prefs;
    // What the app answers for the board and the game while the scene runs.
    SceneBindings bindings;

    KestrelParts parts;
    GameController* controller = nullptr;
    ScoreManager* score = nullptr;
    SquareController* board = nullptr;

protected:
    // How the runtime is made: on its own clock with neither input nor sound, or on the
    // fixture's scripted input, counting audio and simulated clock.
    enum class Input { None, Scripted };

    KestrelFixture(int n, float pitch, Input input)
        : runtime(MakeRuntime(input, events, audio, clock)), n_(n) {
        ResetStatics();
        savedSide_ = SquareController::MaxSquare;
        savedPitch_ = PieceController::SizeOnePiecese;
        SquareController::MaxSquare = n;
        PieceController::SizeOnePiecese = pitch;
        sink_ = platform::Log::AddSink([this](platform::LogLevel level, std::string_view line) {
            log.push_back({level, std::string(line)});
        });
    }

    ~KestrelFixture() {
        platform::Log::RemoveSink(sink_);
        ResetStatics();
        SquareController::MaxSquare = savedSide_;
        PieceController::SizeOnePiecese = savedPitch_;
    }

    // Builds the whole scene into the active scene and keeps its parts.
    void BuildScene(const KestrelScene::Clips& clips) {
        parts = KestrelScene::Build(platform::SceneManager::GetActiveScene(), n_, ScenePictures(),
                                    clips);
        controller = parts.game;
        score = parts.score;
        board = parts.board;
    }

    // Everything process-wide that building and running the scene sets: the parts'
    // registrations and the item in use.
    static void ResetStatics() {
        SquareController::SquareControllerIns.Reset();
        InitImageSquareBG::InitImageSquareBGIns.Reset();
        PieceManager::PiceManagerIns.Reset();
        GameController::GameControllerIns.Reset();
        ScoreManager::ScoreManagerIns.Reset();
        SoundController::SoundControlerIns.Reset();
        Context::isUsingItem = false;
    }

    int n_;

private:
    static platform::Runtime MakeRuntime(Input input, platform::ScriptedEventSource& events,
                                         platform::NullAudio& audio,
                                         platform::SimulatedClock& clock) {
        if (input == Input::Scripted) return platform::Runtime(&events, nullptr, &audio, clock);
        return platform::Runtime();
    }

    int savedSide_ = 0;
    float savedPitch_ = 0.0f;
    int sink_ = 0;
};

}  // namespace plinkora::testing
