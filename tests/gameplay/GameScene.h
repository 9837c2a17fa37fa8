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
#include "gameplay/GameController.h"
#include "gameplay/PanelGameOver.h"
#include "gameplay/PauseController.h"
#include "gameplay/PieceController.h"
#include "gameplay/ScoreManager.h"
#include "platform/AudioSource.h"
#include "platform/GameObject.h"
#include "platform/GridLayoutGroup.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/PrefsScope.h"
#include "platform/Random.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "platform/ScriptedEventSource.h"
#include "platform/SimulatedClock.h"
#include "platform/Text.h"
#include "platform/media/NullAudio.h"
#include "services/Context.h"
#include "shell/HomeController.h"
#include "shell/SoundController.h"

namespace plinkora::testing {

using Triple = GameController::Triple;

inline std::string CellKey(int r, int c) {
    return "NumberImageSquare_" + std::to_string(r) + "_" + std::to_string(c);
}
inline std::string SlotKey(const char* prefix, int slot) {
    return prefix + std::to_string(slot);
}

// The game scene as the app builds it, small: score keeper, game controller with its cell
// pool, the board's two layers, the three-slot tray, sound, the game-over and pause panels,
// a home overlay (inactive unless asked for) and the input blocker, in that hierarchy order
// so that they start in the order the game needs. Runs on a fresh runtime with scripted
// input, silent counting audio, a simulated clock and an in-memory store.
//
//   GameScene scene(10);
//   scene.SaveBoard({...});        // optional: a game in progress (see SaveGame)
//   scene.Build();                 // first frame: everything starts
//   scene.controller->...          // then drive frames, drags and deals
class GameScene {
public:
    static constexpr int kPictures = 7;
    static constexpr float kTrayY = -650.0f;
    static platform::Sprite Picture(int i) { return platform::Sprite{10 + i}; }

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
        using platform::GameObject;
        GameObject* templates = platform::SceneManager::GetActiveScene().TemplateRoot();

        GameObject* scoreHolder = GameObject::Create("ScoreManager");
        score = scoreHolder->AddComponent<ScoreManager>();
        score->BestTx = GameObject::Create("BestTx", scoreHolder)->AddComponent<platform::Text>();
        score->ScoreTx = GameObject::Create("ScoreTx", scoreHolder)->AddComponent<platform::Text>();

        GameObject* controllerHolder = GameObject::Create("GameController");
        controllerHolder->SetActive(false);
        controller = controllerHolder->AddComponent<GameController>();
        pool = controllerHolder->AddComponent<PieceManager>();
        GameObject* cellTemplate = GameObject::Create("OnePieceObj", templates);
        cellTemplate->AddComponent<platform::Image>();
        pool->OnePieceObj = cellTemplate;
        for (int i = 0; i < kPictures; ++i)
            controller->SpriteOnePiece.push_back(Picture(i));

        BuildBoard(*templates);
        BuildTray();
        for (auto& piece : controller->ListPiece)
            piece->gameObject().SetActive(trayActive);

        GameObject* soundHolder = GameObject::Create("SoundController");
        soundHolder->SetActive(false);
        soundHolder->AddComponent<platform::AudioSource>();
        sound = soundHolder->AddComponent<SoundController>();
        sound->PutSound = audio.Add("put", {});
        sound->GameOverSound = audio.Add("gameover", {});
        sound->eatSound = audio.Add("eat", {});
        sound->SetBlockSound = audio.Add("setblock", {});
        sound->ClickSound = audio.Add("click", {});

        BuildPanels(homeActive);

        GameObject* blocker = GameObject::Create("pnRaycast");
        blocker->size = {1080.0f, 1920.0f};
        pnRaycast = blocker->AddComponent<platform::Image>();
        pnRaycast->color = platform::Color::Clear();
        pnRaycast->raycastTarget = false;

        controller->GameOverPanel = gameOverPanel->gameObject();
        controller->pnRaycast = pnRaycast;
        controller->PausePanel = pause;

        controllerHolder->SetActive(true);
        soundHolder->SetActive(true);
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

    void BuildBoard(platform::GameObject& templates) {
        using platform::GameObject;
        const float side = static_cast<float>(n_) * PieceController::SizeOnePiecese;
        GameObject* layer = GameObject::Create("InitImageSquareBG");
        layer->localPosition = {0.0f, 120.0f, 0.0f};
        layer->size = {side, side};
        AddGrid(*layer);
        layer->AddComponent<InitImageSquareBG>()->ImSquare =
            &InitImageSquareBG::CreateTemplate(templates);

        GameObject* boardObject = GameObject::Create("SquareController");
        boardObject->localPosition = {0.0f, 120.0f, 0.0f};
        boardObject->size = {side, side};
        AddGrid(*boardObject);
        board = boardObject->AddComponent<SquareController>();
        board->SquarePr = &OneSquare::CreateTemplate(templates);
        GameObject* text = GameObject::Create("tx_ScoreEat");
        board->tx_ScoreEat = text->AddComponent<platform::Text>();
    }

    void AddGrid(platform::GameObject& object) const {
        auto* grid = object.AddComponent<platform::GridLayoutGroup>();
        grid->spacing = {2.0f, 2.0f};
        grid->childAlignment = platform::GridLayoutGroup::Alignment::MiddleCenter;
    }

    void BuildTray() {
        // Each piece rests at the slot the controller computes for a 1080-wide canvas.
        const float width = 400.0f;
        const float x0 = -0.85f * 1080.0f * 0.5f + width * 0.25f;
        const float xs[3] = {x0, 0.0f, -x0};
        for (int i = 0; i < 3; ++i) {
            platform::GameObject* object =
                platform::GameObject::Create("Piece" + std::to_string(i));
            object->localPosition = {xs[i], kTrayY, 0.0f};
            object->size = {width, width};
            object->AddComponent<platform::Image>()->color = platform::Color::Clear();
            controller->ListPiece.emplace_back(object->AddComponent<PieceController>());
        }
    }

    void BuildPanels(bool homeActive) {
        using platform::GameObject;
        GameObject* homePanel = GameObject::Create("HomePanel");
        homePanel->SetActive(homeActive);
        homePanel->AddComponent<platform::AudioSource>();
        home = homePanel->AddComponent<HomeController>();
        home->btPlay = GameObject::Create("btPlay", homePanel);
        home->btPlay->size = {300.0f, 150.0f};
        home->btPlay->AddComponent<platform::Image>();

        GameObject* panel = GameObject::Create("GameOverPanel");
        panel->SetActive(false);
        panel->size = {1080.0f, 1920.0f};
        gameOverPanel = panel->AddComponent<PanelGameOver>();
        gameOverPanel->buttons = GameObject::Create("buttons", panel);
        gameOverPanel->textHScore =
            GameObject::Create("textHScore", panel)->AddComponent<platform::Text>();
        gameOverPanel->textScore =
            GameObject::Create("textScore", panel)->AddComponent<platform::Text>();
        gameOverPanel->homeController = home;
        score->ScoreGameOver =
            GameObject::Create("ScoreGameOver", panel)->AddComponent<platform::Text>();

        GameObject* pausePanel = GameObject::Create("PausePanel");
        pausePanel->SetActive(false);
        pause = GameObject::Create("PauseController")->AddComponent<PauseController>();
        pause->PausePanel = pausePanel;
        pause->HomePanel = homePanel;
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
