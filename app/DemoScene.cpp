/*
 * Register looks the pictures up once and leaves a builder with the scene manager, which makes the
 * objects when the scene is opened. The builder hangs everything on one canvas, back to front:
 * background, frame, board, title. The layout component goes on the canvas first because the
 * board's Start reads the sizes it sets.
 */
#include "app/DemoScene.h"

#include <string>
#include <vector>

#include "app/DemoBoard.h"
#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/GridLayoutGroup.h"
#include "platform/Image.h"
#include "platform/SceneManager.h"
#include "platform/Text.h"
#include "shell/BoundSize.h"
#include "shell/FixedObject.h"

namespace plinkora {

using platform::Color;
using platform::GameObject;
using platform::Vec3;

namespace {

// The scene's values, as a designer would set them on the objects.
constexpr float kFrameMarginCells = 0.5f;
constexpr float kBoardY = 40.0f;
constexpr float kTitleY = 760.0f;
constexpr float kTitleSize = 110.0f;
constexpr Color kFrameTint = Color::Rgba8(214, 190, 160);
constexpr Color kTitleColor = Color::Rgba8(92, 64, 44);

GameObject* Child(const char* name, GameObject* parent, Vec3 position, platform::Vec2 size) {
    GameObject* object = GameObject::Create(name, parent);
    object->localPosition = position;
    object->size = size;
    return object;
}

}  // namespace

void DemoScene::Register(int boardSize, const platform::PictureBook& book) {
    std::vector<platform::Sprite> pieces;
    // Takes the numbered pictures up to the first one missing: with cell_0 to cell_5 in the book
    // and no cell_6, the list holds six.
    for (int i = 0;; ++i) {
        const platform::Sprite cell = book.Find("cell_" + std::to_string(i));
        if (!cell) break;
        pieces.push_back(cell);
    }
    const platform::Sprite empty = book.Find("cell_empty_day");
    const platform::Sprite background = book.Find("background_day");
    const platform::Sprite frame = book.Find("board_frame");

    // Captures by value, so the builder needs neither the book nor this call's locals when it runs
    // later.
    platform::SceneManager::Register(kName, [=](platform::Scene&) {
        GameObject* canvas = Child("Canvas", nullptr, {}, platform::kCanvasSize);
        auto* layout = canvas->AddComponent<FixedObject>();
        // A size other than 8 or 10 leaves both flags false.
        layout->Block8x8 = boardSize == 8;
        layout->Block10x10 = boardSize == 10;
        layout->CanvasGame = platform::kCanvasSize;

        Child("Background", canvas, {}, platform::kCanvasSize)
            ->AddComponent<platform::Image>(background)
            ->raycastTarget = false;

        GameObject* frameObject = Child("BoardFrame", canvas, {0, kBoardY, 0}, {});
        frameObject->AddComponent<platform::Image>(frame, kFrameTint)->raycastTarget = false;
        frameObject->AddComponent<BoundSize>()->SizeBound = kFrameMarginCells;

        // Made without a size, because DemoBoard::Start sets it to the pitch times the number of
        // cells.
        GameObject* board = Child("Board", canvas, {0, kBoardY, 0}, {});
        board->AddComponent<platform::GridLayoutGroup>();
        auto* cells = board->AddComponent<DemoBoard>();
        cells->emptyCell = empty;
        cells->pieceCells = pieces;

        auto* title = Child("Title", canvas, {0, kTitleY, 0}, {1000, 160})
                          ->AddComponent<platform::Text>("Plinkora", kTitleSize);
        title->bold = true;
        title->color = kTitleColor;
    });
}

}  // namespace plinkora
