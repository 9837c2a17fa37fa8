/*
 * Runs the coach's searches off the main thread and draws their answers over the board. A hint
 * request or a drop starts a worker that fills a heap record and raises its ready flag; Update
 * polls the flags on the main thread, finishes the task, and shows the answer only if the drop
 * counter still matches the one noted at the start. The counter is the sole test of staleness,
 * since running workers aren't cancelled. Cells come from pools built once and are switched on and
 * off. Workers hold raw pointers to their records, so a task must be finished before its record is
 * released.
 */
#include "gameplay/CoachController.h"

#include "board/OneSquare.h"
#include "board/SquareController.h"
#include "engine/Pattern.h"
#include "engine/PatternManager.h"
#include "gameplay/GameController.h"
#include "gameplay/GameRecorder.h"
#include "gameplay/PauseController.h"
#include "gameplay/PieceController.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/routines/Time.h"
#include "services/SavedGameKeys.h"

namespace plinkora {

namespace {

// Three pieces of at most nine cells each.
constexpr std::size_t kGhosts = 27;
// The marker outlines a single piece, so one piece's worth of cells is enough.
constexpr std::size_t kMarkerCells = 9;

// Waits for the worker's task and lets it go: the worker is no longer at work.
void Finish(std::unique_ptr<platform::Workers::Task>& task) {
    // An empty task is passed over, so finishing twice is harmless: WaitForWorker may do it first
    // and Update again when it collects the result.
    if (task) task->Wait();
    task.reset();
}

// The cells (row, column) of a piece whose box has its top-left corner on (row, column).
template <class Visit>
void ForEachCell(char piece, int row, int column, Visit visit) {
    const GameTessaroCore::Pattern* pattern = GameTessaroCore::PatternManager::Find(piece);
    if (!pattern) return;
    // The shape is a 64-bit mask read from the top bit down, in rows of ten. Bit 63 is the box's
    // corner; k = 12 tests bit 51 and stands for one row down and two columns right.
    for (int k = 0; k < 64; ++k) {
        if ((pattern->f1 >> (63 - k)) & 1U) visit(row + k / 10, column + k % 10);
    }
}

}  // namespace

void CoachController::RemapReferences(const platform::CloneMap& map) {
    (void)map;
}

void CoachController::Start() {
    // The first instance to start keeps the shared handle while it stays valid; a later one
    // doesn't displace it.
    if (!CoachControllerIns) CoachControllerIns = handle<CoachController>();
    EnsurePool();
}

void CoachController::EnsurePool() {
    // The ghosts stand for all three lists, which are filled in the same pass, so repeated calls
    // add nothing.
    if (!ghosts_.empty()) return;
    for (std::size_t i = 0; i < kGhosts; ++i) {
        platform::GameObject* cell = platform::GameObject::Create("HintCell", &gameObject());
        auto* image = cell->AddComponent<platform::Image>(ghostSprite, ghostTint);
        // The overlay must not catch touches meant for the board beneath it.
        image->raycastTarget = false;
        auto* number = platform::GameObject::Create("HintOrder", cell)
                           ->AddComponent<platform::Text>("", 40.0f);
        number->bold = true;
        number->color = numberColor;
        cell->SetActive(false);
        // A ghost and its number share an index in the two lists; ShowPlan relies on that pairing.
        ghosts_.emplace_back(image);
        numbers_.emplace_back(number);
    }
    for (std::size_t i = 0; i < kMarkerCells; ++i) {
        platform::GameObject* cell = platform::GameObject::Create("CoachMarker", &gameObject());
        auto* image = cell->AddComponent<platform::Image>(markerSprite, markerTint);
        image->raycastTarget = false;
        cell->SetActive(false);
        markers_.emplace_back(image);
    }
}

void CoachController::OnDestroy() {
    // A worker still running would write into a record that goes away with this object.
    WaitForWorker();
}

void CoachController::WaitForWorker() {
    // Only the task goes; the record stays, so the next Update still finds the ready flag and
    // shows the result.
    if (job_) Finish(job_->task);
    if (rating_) Finish(rating_->task);
}

void CoachController::OnButtonHint() {
    GameController* game = GameController::GameControllerIns.get();
    // One hint per board: asking again while it shows changes nothing.
    if (!game || !game->BackEnd || job_ || HintShown()) return;
    if (platform::Prefs::GetInt(SavedGameKeys::kGameOver) == 1) return;
    const std::string tray = game->TrayLetters();
    if (tray.empty()) return;
    // The worker gets copies: the live board never crosses threads.
    const GameTessaroCore::GameBoard board = game->BackEnd->gameBoardManager.GetGameBoard();
    // If a drop comes while the worker searches, say at count 4, the counter reads 5 when the plan
    // arrives and Update discards it.
    requestedAtDrop_ = drops_;
    GameRecorder::HintShown();
    job_ = std::make_shared<Job>();
    job_->task = platform::Workers::Current().Start([job = job_.get(), board, tray] {
        GameTessaroCore::CoachRanking coach;
        job->result = coach.Best(board, tray);
        job->ready.store(true, std::memory_order_release);
    });
}

bool CoachController::OnKey(platform::Key key) {
    if (key != platform::Key::H || !InPlay()) return false;
    OnButtonHint();
    return true;
}

void CoachController::Update() {
    if (job_ && job_->ready.load(std::memory_order_acquire)) {
        // The flag is raised inside the task, which may not have returned yet, so it's waited for
        // before the record is released.
        Finish(job_->task);
        // A drop since the request made the plan stale.
        if (requestedAtDrop_ == drops_) ShowPlan(job_->result);
        // Released for a stale plan too, otherwise OnButtonHint would refuse every later request.
        job_.reset();
    }
    if (rating_ && rating_->ready.load(std::memory_order_acquire)) {
        Finish(rating_->task);
        const GameTessaroCore::GameReview::RatedDrop& drop = rating_->result;
        // Only for the latest drop, and only where the better spot is another one.
        if (rating_->rated && ratedDrop_ == drops_ && GameTessaroCore::GameReview::Weak(drop) &&
            (drop.bestRow != drop.row || drop.bestColumn != drop.column)) {
            ShowMarker(drop.piece, drop.bestRow, drop.bestColumn);
        }
        rating_.reset();
    }
    // A marker shown just above loses this frame's time at once. With frames of 0.5 s, 1.2 goes to
    // 0.7, 0.2 and then below zero, so the third update hides it.
    if (markerLeft_ > 0.0f) {
        markerLeft_ -= platform::Time::deltaTime();
        if (markerLeft_ <= 0.0f) HideMarker();
    }
}

// Only the H key asks this; a direct call to OnButtonHint, as from the pause panel, skips it. A
// missing panel counts as not shown.
bool CoachController::InPlay() {
    const GameController* game = GameController::GameControllerIns.get();
    if (!game) return false;
    auto shown = [](const platform::GameObject* object) {
        return object && object->activeInHierarchy();
    };
    const PauseController* pause = game->PausePanel.get();
    // Not under a panel, the home screen or the touch blocker of a game over.
    return !(game->pnRaycast && game->pnRaycast->raycastTarget) &&
           !shown(game->GameOverPanel.get()) &&
           !(pause && (shown(pause->PausePanel.get()) || shown(pause->HomePanel.get())));
}

// Cells off the grid or without a square give the zero position rather than an invalid index.
platform::Vec3 CoachController::CellPosition(int row, int column) const {
    const SquareController* board = SquareController::SquareControllerIns.get();
    if (!board || row < 0 || column < 0 || row >= SquareController::kMaxSide ||
        column >= SquareController::kMaxSide) {
        return {};
    }
    const OneSquare* cell = board->MatrixSquare[row][column].get();
    return cell ? cell->gameObject().position() : platform::Vec3{};
}

void CoachController::ShowPlan(const GameTessaroCore::CoachRanking::Plan& plan) {
    EnsurePool();
    // Hiding also clears the stored plan, so it has to come before the new one is stored.
    HideGhosts();
    shown_ = plan;
    const float side = PieceController::SizeOnePiecese;
    // Counts across all steps: a first piece of four cells takes ghosts 0 to 3, labelled 1, and a
    // second of three takes 4 to 6, labelled 2.
    std::size_t used = 0;
    for (int step = 0; step < plan.placed; ++step) {
        const GameTessaroCore::CoachRanking::Step& s = plan.steps[static_cast<std::size_t>(step)];
        ForEachCell(s.piece, s.row, s.column, [&](int r, int c) {
            if (used >= ghosts_.size()) return;
            platform::Image* image = ghosts_[used].get();
            platform::Text* number = numbers_[used].get();
            ++used;
            if (!image || !number) return;
            platform::GameObject& cell = image->gameObject();
            cell.size = {side * 0.92f, side * 0.92f};
            cell.SetPosition(CellPosition(r, c));
            number->gameObject().size = cell.size;
            number->fontSize = side * 0.5f;
            number->text = std::to_string(step + 1);
            cell.SetActive(true);
        });
    }
}

void CoachController::HideGhosts() {
    shown_ = {};
    for (const auto& ghost : ghosts_) {
        if (ghost) ghost->gameObject().SetActive(false);
    }
}

void CoachController::ShowMarker(char piece, int row, int column) {
    EnsurePool();
    // This resets the marker's plan and timer, so both are set after it.
    HideMarker();
    marker_.placed = 1;
    marker_.steps[0] = {piece, row, column};
    markerLeft_ = kMarkerSeconds;
    const float side = PieceController::SizeOnePiecese;
    std::size_t used = 0;
    ForEachCell(piece, row, column, [&](int r, int c) {
        if (used >= markers_.size()) return;
        platform::Image* image = markers_[used++].get();
        if (!image) return;
        image->gameObject().size = {side * 0.8f, side * 0.8f};
        image->gameObject().SetPosition(CellPosition(r, c));
        image->gameObject().SetActive(true);
    });
}

void CoachController::HideMarker() {
    marker_ = {};
    markerLeft_ = 0.0f;
    for (const auto& marker : markers_) {
        if (marker) marker->gameObject().SetActive(false);
    }
}

void CoachController::OnDrop(const GameTessaroCore::GameBoard& before, char piece, int row,
                             int column, const std::string& tray) {
    // Counted even with the coach setting off, because a pending hint is judged stale by it too.
    ++drops_;
    HideGhosts();
    if (platform::Prefs::GetInt(kCoachKey) != 1) return;
    // A drop before the last one's rating came in makes that one stale.
    if (rating_) Finish(rating_->task);
    ratedDrop_ = drops_;
    GameTessaroCore::GameReview::Drop drop;
    drop.piece = piece;
    drop.row = row;
    drop.column = column;
    drop.tray = tray;
    rating_ = std::make_shared<Rating>();
    // The worker gets copies, as a hint's does.
    rating_->task = platform::Workers::Current().Start([rating = rating_.get(), before, drop] {
        // The ranking, the resulting board and the failure text stay local to the worker; only the
        // rating and whether it succeeded are handed back.
        GameTessaroCore::CoachRanking coach;
        GameTessaroCore::GameBoard after;
        std::string failure;
        rating->rated =
            GameTessaroCore::GameReview::Rate(before, drop, coach, rating->result, after, failure);
        rating->ready.store(true, std::memory_order_release);
    });
}

}  // namespace plinkora
