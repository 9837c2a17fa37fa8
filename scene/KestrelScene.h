#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/scene/Math.h"
#include "platform/sound/Audio.h"

namespace platform {
class GameObject;
class Image;
class PictureBook;
class Scene;
class Text;
}  // namespace platform

namespace plinkora {

class CoachController;
class FixedObject;
class GameController;
class HomeController;
class NightOrDayImageController;
class PanelRate;
class QuitController;
class InitImageSquareBG;
class ItemBoom;
class ItemController;
class PanelGameOver;
class PauseController;
class PieceManager;
class ScoreManager;
class SoundController;
class SquareController;

// Every component of the main scene that another part, a test or a tool reaches.
struct KestrelParts {
    platform::GameObject* canvas = nullptr;
    FixedObject* layout = nullptr;
    ScoreManager* score = nullptr;
    GameController* game = nullptr;
    PieceManager* pool = nullptr;
    InitImageSquareBG* background = nullptr;
    SquareController* board = nullptr;
    SoundController* sound = nullptr;
    PauseController* pause = nullptr;
    PanelGameOver* gameOver = nullptr;
    HomeController* home = nullptr;
    ItemController* items = nullptr;
    ItemBoom* boom = nullptr;
    platform::Image* blocker = nullptr;
    NightOrDayImageController* theme = nullptr;
    QuitController* quit = nullptr;
    PanelRate* rate = nullptr;
    platform::GameObject* fps = nullptr;
    CoachController* coach = nullptr;
};

// The main scene: the game (score area, pause button, board in its frame, three-slot tray,
// the item row under it,
// floating score text, input blocker, pause and game-over panels, sound) under the home
// overlay. Built as data: tables of positions, sizes, colours and which control calls what.
// The app and the tests assemble it with the same function.
class KestrelScene {
public:
    static constexpr const char* kName = "Kestrel";

    // The clips of the sound effects by name ("click", "put", "eat", ...), as the synthesiser
    // added them to the audio back end.
    using Clips = std::map<std::string, platform::AudioClip, std::less<>>;

    // Scene values that tests and tools read back.
    static constexpr float kBoardY = 120.0f;
    static constexpr float kTrayY = -540.0f;
    // Width of a tray piece's object, which the controller's slot formula reads.
    static constexpr float kPieceWidth = 420.0f;
    static constexpr platform::Color kPreviewTint = platform::Color::Rgba8(255, 255, 255, 225);
    static constexpr platform::Color kGameOverCell = platform::Color::Rgba8(196, 188, 180);

    // The frame-rate readout shows when "SHOW_FPS" is 1, or for this run when set here.
    static constexpr const char* kShowFpsKey = "SHOW_FPS";
    static inline bool showFps = false;

    // Set while a switch of board size (the settings' button asks the bound BoardSizeSwitch)
    // rebuilds the scene, so that the settings panel the button was pressed on opens again
    // on the new board.
    static inline bool reopenSettings = false;

    // Adds the pictures this scene draws beyond the platform's set (the crown by the best
    // score); call before the book is uploaded.
    static void AddPictures(platform::PictureBook& book);

    // Builds the whole scene into the active scene being loaded and binds its parts to each
    // other and to the board's context. With a deal seed the engine deals the same triples
    // on every run. The book must outlive the scene.
    static KestrelParts Build(platform::Scene& scene, int boardSize,
                              const platform::PictureBook& book, const Clips& clips,
                              std::optional<std::uint64_t> dealSeed = std::nullopt);

    // Registers the builder for a board of boardSize (8 or 10).
    static void Register(int boardSize, const platform::PictureBook& book, const Clips& clips,
                         std::optional<std::uint64_t> dealSeed = std::nullopt);
};

}  // namespace plinkora
