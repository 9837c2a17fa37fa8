#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "engine/CoachRanking.h"
#include "engine/GameBoard.h"
#include "engine/GameReview.h"
#include "platform/routines/Workers.h"
#include "platform/scene/Cloneable.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Sprite.h"
#include "platform/widgets/Text.h"

namespace plinkora {

// The coach on the board: a hint (the pause panel's button or the H key) asks CoachRanking
// for the best plan of the pieces in the tray on a worker thread, on copies taken at the
// request, and shows it as ghost cells numbered in playing order until the next drop. With
// the coach setting on, every drop is rated on a worker as the review rates it (with the
// rest of its tray), and a weak one (GameReview::kWeakLoss or more) is followed by a brief
// marker on the better spot for its piece.
class CoachController : public platform::Cloneable<CoachController> {
public:
    static inline platform::Handle<CoachController> CoachControllerIns;
    // 1 turns the marker after a weak drop on; absent or 0 leaves it off.
    static constexpr const char* kCoachKey = "COACH_MARKER";
    static constexpr float kMarkerSeconds = 1.2f;

    platform::Sprite ghostSprite;
    platform::Sprite markerSprite;
    platform::Color ghostTint = platform::Color::Rgba8(255, 255, 255, 170);
    platform::Color numberColor = platform::Color::Rgba8(92, 64, 44);
    platform::Color markerTint = platform::Color::Rgba8(255, 196, 64, 230);

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void RemapReferences(const platform::CloneMap& map) override;
    // H asks for a hint during play.
    bool HandlesKeys() const override { return true; }
    bool OnKey(platform::Key key) override;

    // Asks for a hint; ignored while one is being worked out or shown, or the tray is empty.
    void OnButtonHint();
    // The game controller calls it for every drop, with the board before it, the anchor
    // (the top-left corner of the piece's box) and the tray it was played from, itself
    // included.
    void OnDrop(const GameTessaroCore::GameBoard& before, char piece, int row, int column,
                const std::string& tray);
    // Headless runs wait for the workers so that a hint or a marker shows in the same frame
    // everywhere.
    void WaitForWorker();
    bool Working() const { return (job_ && job_->task) || (rating_ && rating_->task); }
    // The hint on show (placed steps), empty when none.
    const GameTessaroCore::CoachRanking::Plan& Shown() const { return shown_; }
    bool HintShown() const { return shown_.placed > 0; }
    // Where the last marker pointed, while it shows; placed 0 otherwise.
    const GameTessaroCore::CoachRanking::Plan& Marker() const { return marker_; }

private:
    // The board is in play: no panel, home screen or game over over it.
    static bool InPlay();
    void ShowPlan(const GameTessaroCore::CoachRanking::Plan& plan);
    void ShowMarker(char piece, int row, int column);
    void HideGhosts();
    void HideMarker();
    platform::Vec3 CellPosition(int row, int column) const;
    void EnsurePool();

    // One request's worker: it writes the plan, then raises the flag (release/acquire).
    // The task comes last, so that it is waited for before anything it writes goes.
    struct Job {
        std::atomic<bool> ready{false};
        GameTessaroCore::CoachRanking::Plan result;
        std::unique_ptr<platform::Workers::Task> task;
    };
    // One drop's rating for the marker, worked out the same way.
    struct Rating {
        std::atomic<bool> ready{false};
        bool rated = false;
        GameTessaroCore::GameReview::RatedDrop result;
        std::unique_ptr<platform::Workers::Task> task;
    };
    std::shared_ptr<Job> job_;
    std::shared_ptr<Rating> rating_;
    int ratedDrop_ = 0;
    int requestedAtDrop_ = 0;
    int drops_ = 0;
    GameTessaroCore::CoachRanking::Plan shown_;
    GameTessaroCore::CoachRanking::Plan marker_;
    float markerLeft_ = 0.0f;
    std::vector<platform::Handle<platform::Image>> ghosts_;
    std::vector<platform::Handle<platform::Text>> numbers_;
    std::vector<platform::Handle<platform::Image>> markers_;
};

}  // namespace plinkora
