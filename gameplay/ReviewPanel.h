#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "engine/GameBoard.h"
#include "engine/GameReview.h"
#include "platform/routines/Workers.h"
#include "platform/scene/Cloneable.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Sprite.h"
#include "platform/widgets/Text.h"

namespace plinkora {

// The post-game review: opened from the game-over panel, it rates the game's drops (kept
// with the saved game, so a restart loses nothing) on a worker thread, then steps through
// them on a small board: the board before the drop, the drop itself and the engine's best
// spot for that piece beside it, its loss, and the turning point (the drop that cost the
// most). Left and right step; the back key leaves.
class ReviewPanel : public platform::Cloneable<ReviewPanel> {
public:
    static inline platform::Handle<ReviewPanel> ReviewPanelIns;

    platform::Handle<platform::GameObject> boardArea;
    platform::Handle<platform::Text> stepText;
    platform::Handle<platform::Text> detailText;
    platform::Handle<platform::Text> turningText;
    // The step arrows; each is off (and faded) where there is no drop to step to.
    platform::Handle<platform::Button> previousButton;
    platform::Handle<platform::Button> nextButton;
    platform::Sprite cellSprite;
    platform::Sprite bestSprite;
    platform::Color emptyTint = platform::Color::White().WithAlpha(0.25f);
    platform::Color filledTint = platform::Color::Rgba8(156, 122, 94);
    platform::Color playedTint = platform::Color::Rgba8(238, 104, 28);
    platform::Color bestTint = platform::Color::Rgba8(64, 150, 230);

    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;
    void RemapReferences(const platform::CloneMap& map) override;
    // The arrows step through the drops.
    bool HandlesKeys() const override { return true; }
    bool OnKey(platform::Key key) override;

    void Next();
    void Previous();
    void Close();
    bool Open() const;
    // Headless runs wait for the worker so that the review shows in the same frame everywhere.
    void WaitForWorker();
    // The drop on show, -1 while the review is being worked out or the game had no drop.
    int Step() const { return step_; }

private:
    // The task comes last, so that it is waited for before anything it writes goes.
    struct Job {
        std::atomic<bool> ready{false};
        GameTessaroCore::GameReview::Result result;
        // The board before each reviewed drop.
        std::vector<GameTessaroCore::GameBoard> boards;
        std::unique_ptr<platform::Workers::Task> task;
    };

    void Show(int step);
    void EnsureCells();
    void EnableArrows(bool previous, bool next);

    std::shared_ptr<Job> job_;
    std::shared_ptr<Job> done_;
    int size_ = 0;
    int step_ = -1;
    std::vector<platform::Handle<platform::Image>> cells_;
    std::vector<platform::Handle<platform::Image>> best_;
};

}  // namespace plinkora
