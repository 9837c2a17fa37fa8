#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "items/ItemBoom.h"
#include "items/ItemChangeBlock.h"
#include "items/ItemController.h"
#include "items/ItemInit.h"
#include "items/RewardedVideo.h"
#include "platform/routines/Time.h"
#include "platform/system/Bound.h"
#include "tests/gameplay/GameScene.h"

namespace plinkora::testing {
namespace {

using platform::Prefs;
using Rows = std::vector<std::string>;

// A generator request that waits until the test lets it go, keeping the board it was given.
class HeldDeal {
public:
    // The flag stays set, so a deal that starts after the release returns without waiting.
    void Release() {
        std::lock_guard lock(mutex_);
        released_ = true;
        wake_.notify_all();
    }
    // Blocks its caller until Release(), so it has to run on another thread than the test, which
    // goes on to run frames meanwhile. The board is noted before the wait, and under the same
    // mutex that Seen() takes.
    Triple Deal(const GameTessaroCore::GameBoard& board) {
        std::unique_lock lock(mutex_);
        seen_ = board.ToAscii('/');
        wake_.wait(lock, [this] { return released_; });
        return {'.', 'i', 'o'};
    }
    std::string Seen() {
        std::lock_guard lock(mutex_);
        return seen_;
    }

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    bool released_ = false;
    std::string seen_;
};

// A rewarded video that answers at once with the outcome it holds.
class AnsweringVideo : public RewardedVideo {
public:
    explicit AnsweringVideo(VideoOutcome outcome) : outcome_(outcome) {}
    void ShowVideoAds(const std::string& reason, Done done) override {
        reasons.push_back(reason);
        // Answering before ShowVideoAds returns means the item's callback runs while the item is
        // still inside its own request.
        done(outcome_);
    }
    void ShowBanner() override { ++banners; }

    std::vector<std::string> reasons;
    int banners = 0;

private:
    VideoOutcome outcome_;
    // Makes this object the video service the items find for as long as it lives; the tests never
    // hand it over themselves. It comes last, so it is bound after the other members are ready and
    // released before they go.
    platform::Binding<RewardedVideo> binding_{this};
};

Rows Full(int n) {
    return Rows(static_cast<std::size_t>(n), std::string(static_cast<std::size_t>(n), '4'));
}

TEST(BombWhileDealing, TheDealWorksOnItsCopyAndTheClearedBoardStaysConsistent) {
    GameScene scene(8);
    Rows saved = Full(8);
    // One empty cell outside the cross shows that the bomb changes nothing but its own rows and
    // columns.
    saved[7][7] = '.';
    scene.SaveGame(saved,
                   {GameScene::Slot{'.', false, -1}, GameScene::Slot{'.', false, -1},
                    GameScene::Slot{'.', false, -1}},
                   30);
    scene.Build();
    // Ownership is shared with the source below, which the scene keeps after this local pointer is
    // gone.
    auto held = std::make_shared<HeldDeal>();
    scene.controller->BackEnd->SetTripleSource(
        [held](const GameTessaroCore::GameBoard& board, bool) { return held->Deal(board); });
    const std::string before =
        scene.controller->BackEnd->gameBoardManager.GetGameBoard().ToAscii('/');

    scene.controller->GameCtr(GameController::DealMode::kNextTriple);
    // The cross is cleared after the deal was asked for and before it answers, so the deal's board
    // and the live board now differ.
    scene.board->DestroyCross();
    scene.Frames(2);
    EXPECT_FALSE(scene.controller->BackEnd->Complete3pieces) << "the deal is still out";
    // The deal has no result to deliver until it is released.
    held->Release();
    scene.Deliver();

    EXPECT_EQ(held->Seen(), before) << "the deal saw the board as it was asked for";
    // On a board of 8 the cross takes rows and columns 3 and 4. A full row keeps \"###..###\", and
    // row 7 also keeps its empty last cell. The scene, the engine and the saved keys must all
    // agree on this.
    Rows expected(8, "###..###");
    expected[3] = expected[4] = "........";
    expected[7] = "###..##.";
    EXPECT_EQ(scene.Occupancy(), expected);
    EXPECT_EQ(scene.EngineRows(), expected);
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c)
            EXPECT_EQ(scene.SavedKeys()[r][c] == '.', expected[r][c] == '.') << r << ", " << c;
    }
    EXPECT_TRUE(scene.controller->VerifyBoardAgreement());
    EXPECT_EQ(scene.TrayLetters(), ".io");
    // The cleared cells earn nothing: the score is still the saved 30.
    EXPECT_EQ(scene.controller->BackEnd->GetScore(), 30);
}

TEST(ChangeOfTray, AskedForWhileTheEmptiedTrayWaitsItDealsTheWholeTray) {
    GameScene scene(10);
    scene.SaveGame({},
                   {GameScene::Slot{'.', false, -1}, GameScene::Slot{'.', false, -1},
                    GameScene::Slot{'.', false, -1}},
                   0);
    scene.Build();
    scene.DealFrom({{'o', 'i', '-'}});
    const AnsweringVideo video(VideoOutcome::Finished);
    // This asks for a tray, and nothing has been delivered yet when the change is requested below.
    scene.controller->GameCtr(GameController::DealMode::kNextTriple);
    auto* change = platform::GameObject::Find("ItemChangeBlock")->GetComponent<ItemChangeBlock>();
    change->Item3();
    scene.Deliver();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(scene.piece(i).gameObject().activeSelf());
        EXPECT_EQ(Prefs::GetInt("PieceActive_" + std::to_string(i)), 1);
    }
    EXPECT_EQ(scene.TrayLetters(), "oi-");
    EXPECT_EQ(video.reasons, std::vector<std::string>{"itemChangeBlock"});
    EXPECT_FALSE(Context::isUsingItem) << "the advert closed";
}

TEST(BombDrag, ABombNotInStockOrOnAUsedButtonStaysWhereItIs) {
    struct Case {
        const char* name;
        int count;
        bool markedUsed;
    };
    for (const Case& k : {Case{"none stored", 0, false}, Case{"used button", 2, true}}) {
        SCOPED_TRACE(k.name);
        GameScene scene(10);
        scene.SaveGame(Full(10),
                       {GameScene::Slot{'.', true, 0}, GameScene::Slot{'.', true, 1},
                        GameScene::Slot{'.', true, 2}},
                       12);
        scene.Build();
        ItemBoom& boom = *scene.parts.boom;
        // Marking writes the count back to the store, so it comes before the case's own count is
        // set.
        if (k.markedUsed) boom.GetComponent<ItemInit>()->UseItem();
        Prefs::SetInt("ItemNumber_1", k.count);
        const platform::Vec3 rest = boom.dragBomb->position();
        const platform::Vec3 start = boom.gameObject().position();
        const platform::Vec3 cell = scene.CellPosition(5, 5);
        scene.events.Down({start.x, start.y});
        scene.events.EndFrame();
        scene.events.Move({start.x, start.y + 40.0f});
        scene.events.EndFrame();
        // The pointer ends near cell (5, 5), inside the board, so an allowed drag would have a
        // target there; the release below uses the same point.
        scene.events.Move({cell.x + 20.0f, cell.y - 70.0f});
        scene.events.EndFrame();
        scene.Frames(3);
        EXPECT_EQ(boom.dragBomb->position().x, rest.x);
        EXPECT_EQ(boom.dragBomb->position().y, rest.y);
        EXPECT_EQ(scene.cell(5, 5).image->color.a, 1.0f) << "no target dimmed";
        scene.events.Up({cell.x + 20.0f, cell.y - 70.0f});
        scene.events.EndFrame();
        scene.Frames(2);
        EXPECT_EQ(scene.Occupancy(), Rows(10, std::string(10, '#')));
        EXPECT_EQ(ItemController::GetItemNumber(1), k.count);
    }
}

TEST(BombTap, APieceThatDidNotFitLooksPlaceableOnceTheCrossMadeRoom) {
    GameScene scene(8);
    // Only the corner is free, so the single cell fits while the square does not.
    Rows saved = Full(8);
    saved[0][0] = '.';
    scene.SaveGame(saved,
                   {GameScene::Slot{'.', true, 0}, GameScene::Slot{'o', true, 1},
                    GameScene::Slot{'.', false, -1}},
                   5);
    scene.Build();
    scene.controller->StartPlayGame();
    scene.Frames(30);
    ASSERT_FALSE(scene.piece(1).canPut) << "the square fits nowhere yet";
    scene.parts.boom->OncLickBoom();
    // No frame runs after the tap, so the pieces must be checked again within the call. The
    // cleared rows 3 and 4 are two cells deep, enough for the square.
    EXPECT_TRUE(scene.piece(1).canPut);
    EXPECT_TRUE(scene.piece(0).canPut);
}

struct Outcome {
    VideoOutcome outcome;
    bool used;
};

class BombVideo : public ::testing::TestWithParam<Outcome> {};

TEST_P(BombVideo, OnlyAWatchedVideoSetsTheBombOffASecondLater) {
    GameScene scene(10);
    scene.SaveGame(Full(10),
                   {GameScene::Slot{'.', true, 0}, GameScene::Slot{'.', true, 1},
                    GameScene::Slot{'.', true, 2}},
                   12);
    scene.Build();
    const AnsweringVideo video(GetParam().outcome);
    Context::timeStartAds = 0.0f;
    ItemBoom& boom = *scene.parts.boom;
    // With none in stock the bomb can only be had through a video.
    Prefs::SetInt("ItemNumber_1", 0);
    boom.OnUseBoom();
    // This video answers inside the call: whatever it answered, the advert is over.
    EXPECT_FALSE(Context::isUsingItem);
    EXPECT_EQ(video.reasons, std::vector<std::string>{"itemBoom"});
    // 50 frames are about 0.83 s, short of the second; the 15 below bring it to about 1.08 s, just
    // past it.
    scene.Frames(50);
    EXPECT_EQ(scene.Occupancy(), Rows(10, std::string(10, '#'))) << "not before a second";
    scene.Frames(15);
    const bool used = GetParam().used;
    // A bomb earned by a video is still counted as a use, which takes the stock from 0 to -1.
    EXPECT_EQ(ItemController::GetItemNumber(1), used ? -1 : 0);
    EXPECT_EQ(scene.Occupancy()[3], used ? std::string(10, '.') : std::string(10, '#'));
    // The banner comes back after a skipped or failed video, but not after a finished one or one
    // that was not ready.
    EXPECT_EQ(video.banners, GetParam().outcome == VideoOutcome::Skipped ||
                                     GetParam().outcome == VideoOutcome::Failed
                                 ? 1
                                 : 0);
    EXPECT_EQ(scene.controller->BackEnd->GetScore(), 12);
    if (used) {
        // The value was set to 0 before the use, so a later time here shows that the use moved it
        // forward.
        EXPECT_GT(Context::timeStartAds, 0.9f);
    }
}

INSTANTIATE_TEST_SUITE_P(Outcomes, BombVideo,
                         ::testing::Values(Outcome{VideoOutcome::Finished, true},
                                           Outcome{VideoOutcome::Skipped, false},
                                           Outcome{VideoOutcome::Failed, false},
                                           Outcome{VideoOutcome::NotReady, false}));

}  // namespace
}  // namespace plinkora::testing
