/*
 * Start sizes an n by n grid from the static board size and cell pitch, then runs LightCells, an
 * endless routine that lights a random cell every 0.35 s and starts a FadeBack routine for it. The
 * two share the cells through handles, so a destroyed cell is skipped rather than touched.
 */
#include "app/DemoBoard.h"

#include <string>

#include "board/SquareController.h"
#include "gameplay/PieceController.h"
#include "platform/GameObject.h"
#include "platform/GridLayoutGroup.h"
#include "platform/Log.h"
#include "platform/Tweens.h"
#include "platform/Wait.h"
#include "services/DataManager.h"

namespace plinkora {

using platform::GameObject;
using platform::Image;

namespace {

// The share of a cell's pitch left as a gap between neighbours.
constexpr float kGap = 0.06f;

}  // namespace

void DemoBoard::Start() {
    // Counts the app's starts the way the loading scene will once the game is here.
    DataManager::NumberPlay(DataManager::NumberPlay() + 1);

    const int n = SquareController::MaxSquare;
    const float pitch = PieceController::SizeOnePiecese;
    auto* grid = GetComponent<platform::GridLayoutGroup>();
    if (n <= 0 || pitch <= 0.0f || !grid) {
        platform::Log::Error(
            "DemoBoard: no board size or grid; the layout component must run first");
        return;
    }
    gameObject().size = {pitch * n, pitch * n};
    grid->constraintCount = n;
    // Cell and gap together make one pitch: at a pitch of 100 the cell is 94 and the gap 6.
    grid->cellSize = {pitch * (1.0f - kGap), pitch * (1.0f - kGap)};
    grid->spacing = {pitch * kGap, pitch * kGap};
    grid->childAlignment = platform::GridLayoutGroup::Alignment::MiddleCenter;
    cells_.reserve(static_cast<std::size_t>(n) * n);
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            GameObject* cell = GameObject::Create(
                "Cell_" + std::to_string(r) + "_" + std::to_string(c), &gameObject());
            cells_.push_back(cell->AddComponent<Image>(emptyCell)->handle<Image>());
        }
    }
    grid->Layout();
    random_.Seed(seed);
    // Without piece pictures there is nothing to draw from the list, so the routine is not
    // started.
    if (!pieceCells.empty()) StartRoutine(LightCells());
}

platform::Routine DemoBoard::LightCells() {
    for (;;) {
        co_await platform::WaitForSeconds(0.35f);
        // The result indexes the cells directly, so the upper bound has to be exclusive.
        const int index = random_.Range(0, cellCount());
        Image* image = cells_[index].get();
        if (!image) continue;
        image->sprite = pieceCells[random_.Range(0, static_cast<int>(pieceCells.size()))];
        image->gameObject().SetLocalScale(0.2f);
        platform::DoScale(&image->gameObject(), 1.0f, 0.3f);
        // A lit cell lasts 1.6 + 0.25 s before it empties, so about five are alight at a time.
        StartRoutine(FadeBack(cells_[index]));
    }
}

platform::Routine DemoBoard::FadeBack(platform::Handle<Image> cell) {
    co_await platform::WaitForSeconds(1.6f);
    // The cell can go away during a wait, hence a check after each one.
    if (!cell) co_return;
    platform::DoScale(&cell->gameObject(), 0.0f, 0.25f);
    co_await platform::WaitForSeconds(0.25f);
    if (!cell) co_return;
    cell->sprite = emptyCell;
    platform::DoScale(&cell->gameObject(), 1.0f, 0.2f);
}

}  // namespace plinkora
