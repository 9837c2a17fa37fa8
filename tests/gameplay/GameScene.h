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
#include "services/SavedGameKeys.h"
#include "shell/HomeController.h"
#include "shell_base/SoundController.h"
#include "tests/support/KestrelFixture.h"
#include "tests/support/SceneAssets.h"

namespace plinkora::testing {

using Triple = GameController::Triple;

// The main scene as the app assembles it (score keeper, game controller with its cell pool,
// the board's two layers, the three-slot tray, sound, the pause and game-over panels, the
// home overlay, inactive unless asked for, and the input blocker), on a fresh runtime with
// scripted input, silent counting audio, a simulated clock and an in-memory store.
//
//   GameScene scene(10);
//   scene.SaveBoard({...});        // optional: a game in progress (see SaveGame)
//   scene.Build();                 // first frame: everything starts
//   scene.controller->...          // then drive frames, drags and deals
class GameScene : public KestrelFixture {
public:
    static constexpr int kPictures = platform::Pictures::kPieceColors;
    static constexpr float kTrayY = KestrelScene::kTrayY;

    explicit GameScene(int n) : KestrelFixture(n, LayoutPitch(n), Input::Scripted) {
        platform::Random::Default().Seed(20240611u);
        platform::Log::SetStderrLevel(platform::LogLevel::Warning);
    }

    ~GameScene() {
        if (controller && controller->BackEnd) controller->BackEnd->WaitForWorkers();
        platform::Log::SetStderrLevel(platform::LogLevel::Info);
    }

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
        Prefs::SetInt(SavedGameKeys::kFirstTimeScore, 1);
        Prefs::SetInt(SavedGameKeys::kFirstTimePlay, 1);
        Prefs::SetInt(SavedGameKeys::kGameOver, 0);
        for (int r = 0; r < 10; ++r) {
            for (int c = 0; c < 10; ++c) {
                const bool inRows =
                    r < static_cast<int>(rows.size()) && c < static_cast<int>(rows[r].size());
                const char ch = inRows ? rows[r][c] : '.';
                Prefs::SetInt(SavedGameKeys::Cell(r, c), ch == '.' ? -1 : ch - '0');
            }
        }
        for (int i = 0; i < 3; ++i) {
            Prefs::SetString(SavedGameKeys::PieceLetter(i), std::string(1, tray[i].letter));
            Prefs::SetInt(SavedGameKeys::PieceActive(i), tray[i].active ? 1 : 0);
            Prefs::SetInt(SavedGameKeys::PiecePicture(i), tray[i].picture);
        }
        Prefs::SetInt(SavedGameKeys::kScore, score);
        Prefs::SetInt(SavedGameKeys::kBestScore, best);
    }

    void Build(bool homeActive = false, bool trayActive = true) {
        BuildScene(SceneClips(&audio));
        pool = parts.pool;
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

    std::vector<std::string> EngineRows() const {
        const auto& manager = controller->BackEnd->gameBoardManager;
        return Rows([&manager](int r, int c) { return manager.CheckPosition(r, c) ? '#' : '.'; });
    }
    std::string TrayLetters() const {
        std::string letters;
        for (int i = 0; i < 3; ++i) {
            letters += platform::Prefs::GetString(SavedGameKeys::PieceLetter(i)).substr(0, 1);
        }
        return letters;
    }

    PieceManager* pool = nullptr;
    SoundController* sound = nullptr;
    PanelGameOver* gameOverPanel = nullptr;
    PauseController* pause = nullptr;
    HomeController* home = nullptr;
    platform::Image* pnRaycast = nullptr;
};

}  // namespace plinkora::testing
