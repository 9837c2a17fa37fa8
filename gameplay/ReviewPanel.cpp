/*
 * Steps through a recorded game's drops on a small board, marking where each piece went and where
 * the best place was. OnEnable copies the drops and starts a worker that rates them and rebuilds
 * the board before each one. Update polls for the result, moves the job from job_ to done_ and
 * shows a first step; the arrows and keys do nothing until then. The worker writes through a raw
 * pointer, so job_ must not be released before the task has been waited for.
 */
#include "gameplay/ReviewPanel.h"

#include <vector>

#include "board/SquareController.h"
#include "engine/Pattern.h"
#include "engine/PatternManager.h"
#include "gameplay/GameRecorder.h"
#include "gameplay/ReviewWords.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/CloneMap.h"

namespace plinkora {

namespace {

constexpr int kSide = SquareController::kMaxSide;

// The mask f1 is read from its top bit down, ten bits to a row, with (row, column) as k = 0. The
// cell two rows down and one to the right is k = 21, so bit 42 is tested. A letter without a
// pattern covers nothing.
bool Covers(char piece, int row, int column, int r, int c) {
    const GameTessaroCore::Pattern* pattern = GameTessaroCore::PatternManager::Find(piece);
    if (!pattern || r < row || c < column || r - row >= 5 || c - column >= 5) return false;
    const int k = (r - row) * 10 + (c - column);
    return k < 64 && ((pattern->f1 >> (63 - k)) & 1U) != 0;
}

// An arrow that leads nowhere fades, face and icon alike.
constexpr float kOffAlpha = 0.35f;

void Enable(const platform::Handle<platform::Button>& button, bool on) {
    if (!button) return;
    button->interactable = on;
    std::vector<platform::Image*> images;
    button->gameObject().GetComponentsInChildren(images, true);
    for (platform::Image* image : images)
        image->color.a = on ? 1.0f : kOffAlpha;
}

void SetText(const platform::Handle<platform::Text>& text, std::string value) {
    if (text) text->text = std::move(value);
}

}  // namespace

void ReviewPanel::RemapReferences(const platform::CloneMap& map) {
    map.Remap(boardArea);
    map.Remap(stepText);
    map.Remap(detailText);
    map.Remap(turningText);
    map.Remap(previousButton);
    map.Remap(nextButton);
}

void ReviewPanel::Start() {
    if (!ReviewPanelIns) ReviewPanelIns = handle<ReviewPanel>();
}

bool ReviewPanel::Open() const {
    return gameObject().activeInHierarchy();
}

// Builds the largest grid once, so a change of board size needs no new images. Cells come before
// rings, which makes the rings later children of boardArea.
void ReviewPanel::EnsureCells() {
    if (!cells_.empty() || !boardArea) return;
    for (int i = 0; i < kSide * kSide; ++i) {
        auto* cell = platform::GameObject::Create("ReviewCell", boardArea.get())
                         ->AddComponent<platform::Image>(cellSprite, emptyTint);
        cell->raycastTarget = false;
        cells_.emplace_back(cell);
    }
    for (int i = 0; i < kSide * kSide; ++i) {
        auto* ring = platform::GameObject::Create("ReviewBest", boardArea.get())
                         ->AddComponent<platform::Image>(bestSprite, bestTint);
        ring->raycastTarget = false;
        ring->gameObject().SetActive(false);
        best_.emplace_back(ring);
    }
}

void ReviewPanel::OnEnable() {
    if (!ReviewPanelIns) ReviewPanelIns = handle<ReviewPanel>();
    // A job from an earlier opening may still be writing its results, so it has to end before job_
    // is dropped. Reopening the panel early can therefore block here.
    WaitForWorker();
    job_.reset();
    done_.reset();
    step_ = -1;
    size_ = SquareController::MaxSquare;
    EnsureCells();
    for (const auto& cell : cells_) {
        if (cell) cell->gameObject().SetActive(false);
    }
    for (const auto& ring : best_) {
        if (ring) ring->gameObject().SetActive(false);
    }
    SetText(stepText, "Reviewing the game...");
    SetText(detailText, "");
    if (turningText) turningText->gameObject().SetActive(false);
    EnableArrows(false, false);
    // Copies for the worker: the store and the scene stay on the main thread.
    std::vector<GameTessaroCore::GameReview::Drop> drops =
        GameRecorder::Drops(platform::Prefs::Backend().Events());
    job_ = std::make_shared<Job>();
    job_->task = platform::Workers::Current().Start(
        [job = job_.get(), drops = std::move(drops), size = size_] {
            job->result = GameTessaroCore::GameReview::Review(size, drops);
            GameTessaroCore::GameBoard board(size);
            board.Init();
            for (std::size_t i = 0; i < job->result.drops.size(); ++i) {
                // A drop recorded with its own board restarts from that board instead of the
                // replayed one.
                if (drops[i].hasBoard) {
                    board = GameTessaroCore::GameBoard(drops[i].boardHigh, drops[i].boardLow, size);
                    board.Init();
                }
                // Stored before the move is played, so boards[i] is the position that drop i was
                // made on.
                job->boards.push_back(board);
                board.PlaySingleMove(drops[i].piece, drops[i].row, drops[i].column, true);
            }
            // Must stay the last write: the release pairs with the acquire in Update, which makes
            // result and boards visible there.
            job->ready.store(true, std::memory_order_release);
        });
}

void ReviewPanel::OnDestroy() {
    WaitForWorker();
}

void ReviewPanel::WaitForWorker() {
    if (job_ && job_->task) job_->task->Wait();
}

void ReviewPanel::Update() {
    if (job_ && job_->ready.load(std::memory_order_acquire)) {
        // ready is set inside the task, which may still be returning, so this lets it finish. The
        // move below empties job_, so the branch runs once per job.
        if (job_->task) job_->task->Wait();
        done_ = std::move(job_);
        const GameTessaroCore::GameReview::Result& result = done_->result;
        if (result.drops.empty()) {
            SetText(stepText, "No drop to review");
        } else {
            // Straight to the drop that cost the most.
            Show(result.turningPoint >= 0 ? result.turningPoint : 0);
        }
    }
}

bool ReviewPanel::OnKey(platform::Key key) {
    if (key == platform::Key::Left) Previous();
    if (key == platform::Key::Right) Next();
    // Both arrow keys report true even when there is no step to move to.
    return key == platform::Key::Left || key == platform::Key::Right;
}

void ReviewPanel::Next() {
    if (done_ && step_ + 1 < static_cast<int>(done_->result.drops.size())) Show(step_ + 1);
}

void ReviewPanel::Previous() {
    if (done_ && step_ > 0) Show(step_ - 1);
}

void ReviewPanel::EnableArrows(bool previous, bool next) {
    Enable(previousButton, previous);
    Enable(nextButton, next);
}

// Hiding neither stops the worker nor waits for it; the next OnEnable or OnDestroy does the
// waiting.
void ReviewPanel::Close() {
    gameObject().SetActive(false);
}

// step indexes both result.drops and boards, so callers must pass one in range.
void ReviewPanel::Show(int step) {
    if (!done_ || !boardArea) return;
    step_ = step;
    const GameTessaroCore::GameReview::Result& result = done_->result;
    const GameTessaroCore::GameReview::RatedDrop& drop =
        result.drops[static_cast<std::size_t>(step)];
    const GameTessaroCore::GameBoard& board = done_->boards[static_cast<std::size_t>(step)];
    const platform::Vec2 area = boardArea->size;
    const float pitch = area.x / static_cast<float>(size_);
    for (int r = 0; r < kSide; ++r) {
        for (int c = 0; c < kSide; ++c) {
            platform::Image* cell = cells_[static_cast<std::size_t>(r * kSide + c)].get();
            platform::Image* ring = best_[static_cast<std::size_t>(r * kSide + c)].get();
            if (!cell || !ring) continue;
            const bool inside = r < size_ && c < size_;
            cell->gameObject().SetActive(inside);
            const bool best = inside && Covers(drop.piece, drop.bestRow, drop.bestColumn, r, c);
            ring->gameObject().SetActive(best);
            // Leaving here also keeps CheckPosition from being asked about squares outside the
            // board.
            if (!inside) continue;
            // Rows count down from the top. In an 800 by 800 area with size_ 8 the pitch is 100,
            // and row 0, column 0 is centred at (-350, 350).
            const platform::Vec3 at{-area.x / 2 + pitch * (static_cast<float>(c) + 0.5f),
                                    area.y / 2 - pitch * (static_cast<float>(r) + 0.5f), 0};
            cell->gameObject().localPosition = at;
            cell->gameObject().size = {pitch * 0.9f, pitch * 0.9f};
            ring->gameObject().localPosition = at;
            ring->gameObject().size = {pitch * 0.8f, pitch * 0.8f};
            // The played piece is tested first, because board holds the position before the drop
            // and does not include it.
            cell->color = Covers(drop.piece, drop.row, drop.column, r, c) ? playedTint
                          : board.CheckPosition(r, c)                     ? filledTint
                                                                          : emptyTint;
        }
    }
    const int count = static_cast<int>(result.drops.size());
    std::string steps = ReviewWords::Step(step, count);
    if (result.failedDrop >= 0) steps += " (the rest does not replay)";
    SetText(stepText, steps);
    SetText(detailText, ReviewWords::Detail(drop));
    // A negative turningPoint matches no step, so the note then stays hidden.
    if (turningText) turningText->gameObject().SetActive(step == result.turningPoint);
    EnableArrows(step > 0, step + 1 < count);
}

}  // namespace plinkora
