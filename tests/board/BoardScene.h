#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "board/InitImageSquareBG.h"
#include "board/OneSquare.h"
#include "board/PieceManager.h"
#include "board/SquareController.h"
#include "engine/DataMatrix.h"
#include "gameplay/GameController.h"
#include "gameplay/PieceController.h"
#include "gameplay/ScoreManager.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsScope.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/system/Log.h"
#include "platform/widgets/GridLayoutGroup.h"
#include "platform/widgets/Text.h"
#include "scene/KestrelScene.h"
#include "shell/HomeController.h"
#include "shell_base/SoundController.h"
#include "tests/support/KestrelFixture.h"
#include "tests/support/SceneAssets.h"

namespace plinkora::testing {

using Matrix = GameTessaroCore::DataMatrix::Matrix;

// Calls an action once, from the per-frame step: what the home screen and the game
// controller do, so routines started by it run their first step inside a frame.
class RunInUpdate : public platform::Cloneable<RunInUpdate> {
public:
    std::function<void()> action;

    void Update() override {
        if (!action) return;
        auto run = std::move(action);
        action = nullptr;
        run();
    }
};

// A 5×5 piece matrix from rows of '#' (cell) and '.', centred on [2][2].
inline Matrix PieceMatrix(std::initializer_list<std::string_view> rows) {
    Matrix matrix{};
    int i = 0;
    for (std::string_view row : rows) {
        for (int j = 0; j < 5 && j < static_cast<int>(row.size()); ++j) {
            matrix[i][j] = row[j] == '#' ? 1 : 0;
        }
        ++i;
    }
    return matrix;
}

inline Matrix OneCell() {
    return PieceMatrix({".....", ".....", "..#..", ".....", "....."});
}

// The board view in the main scene as the app assembles it, with the rest of the game
// asleep: the game controller (holding the pictures) and the score keeper only registered,
// the tray and the home overlay inactive; on a fresh runtime (its own clock, no input or
// sound) and an in-memory store.
//
//   BoardScene scene(8);
//   scene.SaveBoard({"0.......", ...});   // picture digits, '.' free (−1)
//   scene.Build();                         // runs the first frame: the board starts
class BoardScene : public KestrelFixture {
public:
    static platform::Sprite Day() { return ScenePictures().Find("cell_empty_day"); }
    static platform::Sprite Night() { return ScenePictures().Find("cell_empty_night"); }
    // The picture a test hands the board as the dragged piece's.
    static platform::Sprite PreviewSprite() { return CellPicture(6); }
    static constexpr platform::Color kNormal = platform::Color::White();
    static constexpr platform::Color kChosen = KestrelScene::kPreviewTint;
    static constexpr platform::Color kGameOver = KestrelScene::kGameOverCell;

    explicit BoardScene(int n, float pitch = 0.0f)
        : KestrelFixture(n, pitch > 0.0f ? pitch : LayoutPitch(n), Input::None),
          pitch_(PieceController::SizeOnePiecese) {
        // The score keeper's first run: every cell of the 10 × 10 key space free.
        for (int r = 0; r < SquareController::kMaxSide; ++r) {
            for (int c = 0; c < SquareController::kMaxSide; ++c) {
                platform::Prefs::SetInt(SquareController::CellKey(r, c), -1);
            }
        }
    }

    // Writes saved cell keys from rows: a digit is a picture index, '.' is −1.
    void SaveBoard(const std::vector<std::string>& rows) {
        for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
            for (int c = 0; c < static_cast<int>(rows[r].size()); ++c) {
                const char ch = rows[r][c];
                if (ch != '.' && (ch < '0' || ch > '9')) {
                    ADD_FAILURE() << "saved board rows hold digits and '.', not '" << ch << "'";
                }
                platform::Prefs::SetInt(SquareController::CellKey(r, c), ch == '.' ? -1 : ch - '0');
            }
        }
    }

    // Builds the scene and runs one frame, in which the board starts.
    void Build(bool withController = true) {
        BuildScene(SceneClips(nullptr));
        // A test's own cell size wins over the layout's.
        PieceController::SizeOnePiecese = pitch_;
        background = parts.background;
        scoreText = board->tx_ScoreEat.get();
        for (auto& piece : controller->ListPiece)
            piece->gameObject().SetActive(false);
        controller->gameObject().SetActive(false);
        score->gameObject().SetActive(false);
        parts.home->gameObject().SetActive(false);
        if (withController) {
            controller->spSquare = PreviewSprite();
            GameController::GameControllerIns = controller;
            ScoreManager::ScoreManagerIns = score;
        } else {
            controller->SpriteOnePiece.clear();
            GameController::GameControllerIns.Reset();
            ScoreManager::ScoreManagerIns.Reset();
        }
        trigger = platform::GameObject::Create("Trigger")->AddComponent<RunInUpdate>();
        Frames(1);
    }

    // Runs the action from inside the next frame's per-frame step.
    void InNextFrame(std::function<void()> action) {
        trigger->action = std::move(action);
        Frames(1);
    }

    float pitch() const { return PieceController::SizeOnePiecese; }
    platform::Image& cellImage(int r, int c) const { return *cell(r, c).image; }
    platform::Image& backgroundImage(int r, int c) const { return *background->MatrixxImage[r][c]; }

    // World position of a point given in cells from cell (0, 0)'s centre (rows down).
    platform::Vec3 At(float row, float col) const {
        const platform::Vec3 origin = cell(0, 0).gameObject().position();
        return {origin.x + col * pitch(), origin.y - row * pitch(), 0.0f};
    }

    // 'o' where the cell or background image has grown above scale 0.
    std::vector<std::string> Shown() const {
        return Rows([this](int r, int c) {
            const bool cellShown = cell(r, c).gameObject().localScale.x > 0.0f;
            const bool imageShown = backgroundImage(r, c).gameObject().localScale.x > 0.0f;
            if (cellShown != imageShown) return '!';
            return cellShown ? 'o' : '.';
        });
    }
    // 'P' where the background image shows the drop preview, '.' where it is normal.
    std::vector<std::string> Preview() const {
        return Rows([this](int r, int c) {
            const platform::Image& image = backgroundImage(r, c);
            if (image.sprite == PreviewSprite() && image.color == kChosen) return 'P';
            if (image.color == kNormal) return '.';
            return '?';
        });
    }

    InitImageSquareBG* background = nullptr;
    platform::Text* scoreText = nullptr;
    RunInUpdate* trigger = nullptr;

    static constexpr platform::Vec3 kBoardCentre{0.0f, KestrelScene::kBoardY, 0.0f};

private:
    float pitch_ = 0.0f;
};

}  // namespace plinkora::testing
