#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "board/InitImageSquareBG.h"
#include "board/OneSquare.h"
#include "board/PieceManager.h"
#include "board/SquareController.h"
#include "context/Context.h"
#include "gameplay/GameController.h"
#include "gameplay/PanelGameOver.h"
#include "gameplay/PauseController.h"
#include "gameplay/PieceController.h"
#include "gameplay/ScoreManager.h"
#include "platform/input/ScriptedEventSource.h"
#include "platform/media/NullAudio.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsScope.h"
#include "platform/routines/SimulatedClock.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/sound/AudioSource.h"
#include "platform/system/Log.h"
#include "platform/system/Random.h"
#include "platform/widgets/GridLayoutGroup.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "scene/KestrelScene.h"
#include "scene/SceneBindings.h"
#include "shell/HomeController.h"
#include "shell_base/SoundController.h"
#include "tests/support/SceneAssets.h"

namespace plinkora::testing {

using Triple = GameController::Triple;

inline std::string CellKey(int r, int c) {
    return "NumberImageSquare_" + std::to_string(r) + "_" + std::to_string(c);
}
inline std::string SlotKey(const char* prefix, int slot) {
    return prefix + std::to_string(slot);
}

// The main scene as the app assembles it (score keeper, game controller with its cell pool,
// the board's two layers, the three-slot tray, sound, the pause and game-over panels, the
// home overlay, inactive unless asked for, and the input blocker), on a fresh runtime with
// scripted input, silent counting audio, a simulated clock and an in-memory store.
//
//   GameScene scene(10);
//   scene.SaveBoard({...});        // optional: a game in progress (see SaveGame)
//   scene.Build();                 // first frame: everything starts
//   scene.controller->...          // then drive frames, drags and deals
class GameScene {
public:
    static constexpr int kPictures = platform::Pictures::kPieceColors;
    static constexpr float kTrayY = KestrelScene::kTrayY;
    static platform::Sprite Picture(int i) { return CellPicture(i); }

    explicit GameScene(int n) : n_(n) {
        ClearRegistrations();
        savedSide_ = SquareController::MaxSquare;
        savedPitch_ = PieceController::SizeOnePiecese;
        SquareController::MaxSquare = n;
        PieceController::SizeOnePiecese = n == 10 ? 76.0f : 96.0f;
        platform::Random::Default().Seed(20240611u);
        platform::Log::SetStderrLevel(platform::LogLevel::Warning);
        sink_ = platform::Log::AddSink([this](platform::LogLevel level, std::string_view line) {
            log.push_back({level, std::string(line)});
        });
    }

    ~GameScene() {
        if (controller && controller->BackEnd) controller->BackEnd->WaitForWorkers();
        platform::Log::RemoveSink(sink_);
        platform::Log::SetStderrLevel(platform::LogLevel::Info);
        ClearRegistrations();
        SquareController::MaxSquare = savedSide_;
        PieceController::SizeOnePiecese = savedPitch_;
    }

    GameScene(const GameScene&) = delete;
    GameScene& operator=(const GameScene&) = delete;

    // A game in progress as a restart finds it: the keys of the score keeper's and the
    // controller's first runs, board rows (a digit is a picture index, '.' free), the tray
    // (letter, active, picture) and the score.
    struct Slot {
        char letter;
        bool active;
        int picture;
    };
    void SaveGame(const std::vector<std::string>& rows, const std::array<Slot, 3>& tray, int score,
                  int best = 0) {
        using platform::Prefs;
        Prefs::SetInt("TheFirstTimeScore", 1);
        Prefs::SetInt("firstTimePlay", 1);
        Prefs::SetInt("GameOver", 0);
        for (int r = 0; r < 10; ++r) {
            for (int c = 0; c < 10; ++c) {
                const bool inRows =
                    r < static_cast<int>(rows.size()) && c < static_cast<int>(rows[r].size());
                const char ch = inRows ? rows[r][c] : '.';
                Prefs::SetInt(CellKey(r, c), ch == '.' ? -1 : ch - '0');
            }
        }
        for (int i = 0; i < 3; ++i) {
            Prefs::SetString(SlotKey("numberPiece", i), std::string(1, tray[i].letter));
            Prefs::SetInt(SlotKey("PieceActive_", i), tray[i].active ? 1 : 0);
            Prefs::SetInt(SlotKey("PieceSprite_", i), tray[i].picture);
        }
        Prefs::SetInt("SCORE", score);
        Prefs::SetInt("BestScore", best);
    }

    void Build(bool homeActive = false, bool trayActive = true) {
        parts = KestrelScene::Build(platform::SceneManager::GetActiveScene(), n_, ScenePictures(),
                                    SceneClips(&audio));
        score = parts.score;
        controller = parts.game;
        pool = parts.pool;
        board = parts.board;
        sound = parts.sound;
        gameOverPanel = parts.gameOver;
        pause = parts.pause;
        home = parts.home;
        pnRaycast = parts.blocker;
        home->gameObject().SetActive(homeActive);
        for (auto& piece : controller->ListPiece)
            piece->gameObject().SetActive(trayActive);
        Frames(1);
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            runtime.Frame();
    }

    // Every triple after this comes from the list, in order (the last one repeats).
    void DealFrom(std::vector<Triple> triples) {
        auto list = std::make_shared<std::vector<Triple>>(std::move(triples));
        auto next = std::make_shared<std::atomic<std::size_t>>(0);
        controller->BackEnd->SetTripleSource([list, next](const GameTessaroCore::GameBoard&, bool) {
            const std::size_t i = next->fetch_add(1);
            return (*list)[std::min(i, list->size() - 1)];
        });
    }
    // Lets outstanding generator requests finish, then runs the frame that applies them.
    void Deliver() {
        controller->BackEnd->WaitForWorkers();
        Frames(1);
    }

    PieceController& piece(int slot) const { return *controller->ListPiece[slot]; }
    OneSquare& cell(int r, int c) const { return *board->MatrixSquare[r][c]; }
    platform::Vec3 CellPosition(int r, int c) const { return cell(r, c).gameObject().position(); }

    // Drags the slot's piece through the real input path so that the board anchors it at
    // (row, column), and releases it. The frames of the drag run; the drop's routines start
    // in the release frame.
    void Drop(int slot, int row, int column) {
        const PieceController& p = piece(slot);
        const platform::Vec3 rest = p.gameObject().position();
        const platform::Vec3 target = CellPosition(row, column);
        const platform::Vec2 pointer{target.x + p.posCenterPiece.x, target.y - 120.0f};
        events.Down({rest.x, rest.y});
        events.EndFrame();
        events.Move({(rest.x + pointer.x) / 2.0f, (rest.y + pointer.y) / 2.0f});
        events.EndFrame();
        events.Move(pointer);
        events.EndFrame();
        events.Up(pointer);
        events.EndFrame();
        Frames(4);
    }
    // The time a drop takes to settle: the 0.01 s park of the piece, and a deal if asked.
    void Settle() {
        Frames(2);
        Deliver();
    }

    std::vector<std::string> Occupancy() const {
        return Rows([this](int r, int c) { return cell(r, c).IsBlock ? '#' : '.'; });
    }
    std::vector<std::string> EngineRows() const {
        const auto& manager = controller->BackEnd->gameBoardManager;
        return Rows([&manager](int r, int c) { return manager.CheckPosition(r, c) ? '#' : '.'; });
    }
    std::vector<std::string> SavedKeys() const {
        return Rows([](int r, int c) {
            const int v = platform::Prefs::GetInt(CellKey(r, c), -99);
            if (v == -1) return '.';
            return v >= 0 && v <= 9 ? static_cast<char>('0' + v) : '?';
        });
    }
    std::string TrayLetters() const {
        std::string letters;
        for (int i = 0; i < 3; ++i) {
            letters += platform::Prefs::GetString(SlotKey("numberPiece", i)).substr(0, 1);
        }
        return letters;
    }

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

    int side() const { return n_; }

    struct Entry {
        platform::LogLevel level;
        std::string line;
    };
    std::vector<Entry> log;

    platform::ScriptedEventSource events;
    platform::NullAudio audio;
    platform::SimulatedClock clock;
    platform::Runtime runtime{&events, nullptr, &audio, clock};
    platform::PrefsScope prefs;
    SceneBindings bindings;

    KestrelParts parts;
    ScoreManager* score = nullptr;
    GameController* controller = nullptr;
    PieceManager* pool = nullptr;
    SquareController* board = nullptr;
    SoundController* sound = nullptr;
    PanelGameOver* gameOverPanel = nullptr;
    PauseController* pause = nullptr;
    HomeController* home = nullptr;
    platform::Image* pnRaycast = nullptr;

private:
    std::vector<std::string> Rows(const std::function<char(int, int)>& at) const {
        std::vector<std::string> rows(n_, std::string(n_, ' '));
        for (int r = 0; r < n_; ++r) {
            for (int c = 0; c < n_; ++c)
                rows[r][c] = at(r, c);
        }
        return rows;
    }

    static void ClearRegistrations() {
        SquareController::SquareControllerIns.Reset();
        InitImageSquareBG::InitImageSquareBGIns.Reset();
        PieceManager::PiceManagerIns.Reset();
        GameController::GameControllerIns.Reset();
        ScoreManager::ScoreManagerIns.Reset();
        SoundController::SoundControlerIns.Reset();
        Context::isUsingItem = false;
    }

    int n_;
    int savedSide_ = 0;
    float savedPitch_ = 0.0f;
    int sink_ = 0;
};

}  // namespace plinkora::testing
