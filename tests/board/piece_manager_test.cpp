/*
 * Checks a pool that lends ready-made cell objects to pieces and takes them back. A cell is either
 * inactive, under the pool and listed in ListOnePieceNotUsed, or active and listed in
 * ListOnePiceUsed while a piece holds it. PoolScene builds the pool but leaves it empty; a test
 * calls InitListOnePiece to fill it and Borrow to lend from it. Borrowers keep a list of handles
 * of their own, and the tests follow what NotUseOnePiece and NotUseGameObject do to both sides.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "board/PieceManager.h"
#include "gameplay/PieceController.h"
#include "platform/prefs/PrefsScope.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/system/Log.h"
#include "platform/widgets/Image.h"

namespace plinkora {
namespace {

using platform::GameObject;
using CellList = PieceManager::CellList;

// The pool on its own object in a fresh scene, with a single-cell template.
class PoolScene {
public:
    // The pool instance and SizeOnePiecese are static and outlive a test, so both are set up here
    // and put back in the destructor. The pitch of 76 goes with the cell size of 74 × 74 that the
    // tests expect.
    explicit PoolScene(bool withTemplate = true) {
        PieceManager::PiceManagerIns.Reset();
        savedPitch_ = PieceController::SizeOnePiecese;
        PieceController::SizeOnePiecese = 76.0f;
        GameObject* holder = GameObject::Create("PieceManager");
        pool = holder->AddComponent<PieceManager>();
        if (withTemplate) {
            GameObject* cell = GameObject::Create(
                "OnePiece", platform::SceneManager::GetActiveScene().TemplateRoot());
            cell->AddComponent<platform::Image>();
            pool->OnePieceObj = cell;
        }
        borrower = GameObject::Create("Piece");
        // Counts each line that is not Info. The sink holds this, so the destructor has to remove
        // it before the object goes.
        sink_ = platform::Log::AddSink([this](platform::LogLevel level, std::string_view) {
            if (level != platform::LogLevel::Info) ++warnings;
        });
    }
    ~PoolScene() {
        platform::Log::RemoveSink(sink_);
        PieceManager::PiceManagerIns.Reset();
        PieceController::SizeOnePiecese = savedPitch_;
    }

    // Borrows like a tray piece: under the piece, recorded in its own list.
    GameObject* Borrow(CellList& list) {
        GameObject* object = pool->UseOnePiece();
        if (!object) return nullptr;
        object->SetParent(borrower, false);
        list.emplace_back(object);
        return object;
    }

    platform::Runtime runtime;
    platform::PrefsScope prefs;
    PieceManager* pool = nullptr;
    GameObject* borrower = nullptr;
    int warnings = 0;

private:
    float savedPitch_ = 0.0f;
    int sink_ = 0;
};

// A set drops repeats, so the sizes agree only when no object is listed twice.
bool Unique(const CellList& list) {
    std::set<GameObject*> seen;
    for (const auto& handle : list)
        seen.insert(handle.get());
    return seen.size() == list.size();
}

TEST(PieceManager, EachFillAddsSeventyFiveInactiveCellsUnderThePool) {
    // Fills add up: two give 150 cells, not a refill to 75.
    for (int fills : {1, 2}) {
        PoolScene scene;
        for (int i = 0; i < fills; ++i)
            scene.pool->InitListOnePiece();
        EXPECT_EQ(PieceManager::PiceManagerIns.get(), scene.pool);
        ASSERT_EQ(scene.pool->ListOnePieceNotUsed.size(), static_cast<std::size_t>(75 * fills));
        EXPECT_TRUE(scene.pool->ListOnePiceUsed.empty());
        EXPECT_TRUE(Unique(scene.pool->ListOnePieceNotUsed));
        for (const auto& cell : scene.pool->ListOnePieceNotUsed) {
            EXPECT_FALSE(cell->activeSelf());
            EXPECT_EQ(cell->parent(), &scene.pool->gameObject());
            EXPECT_EQ(cell->size, platform::Vec2(74, 74));
        }
    }
}

TEST(PieceManager, LendsFromTheEndAndTakesBackLikeAStack) {
    PoolScene scene;
    scene.pool->InitListOnePiece();
    // A reference, so it follows the pool as it changes. The last three cells are noted before
    // lending takes them out of the list.
    const CellList& free = scene.pool->ListOnePieceNotUsed;
    GameObject* c = free[72].get();
    GameObject* d = free[73].get();
    GameObject* e = free[74].get();

    CellList piece;
    EXPECT_EQ(scene.Borrow(piece), e);
    EXPECT_EQ(scene.Borrow(piece), d);
    EXPECT_EQ(scene.Borrow(piece), c);
    EXPECT_EQ(free.size(), 72u);
    EXPECT_EQ(scene.pool->ListOnePiceUsed, (CellList{e, d, c}));
    for (const auto& cell : piece)
        EXPECT_TRUE(cell->activeSelf());

    // The piece was shrunk to nothing on its way out; its cells must come back whole.
    scene.borrower->SetLocalScale(0.0f);
    // Cells go back in the order of the piece's list, e, d, c, so c ends at index 74 and is the
    // next one lent. A reparent that kept world scale would have to divide by the borrower's scale
    // of 0, which the finite check below would catch.
    scene.pool->NotUseOnePiece(piece);

    EXPECT_TRUE(piece.empty());
    EXPECT_TRUE(scene.pool->ListOnePiceUsed.empty());
    ASSERT_EQ(free.size(), 75u);
    EXPECT_EQ((CellList{free[72], free[73], free[74]}), (CellList{e, d, c}));
    for (GameObject* cell : {c, d, e}) {
        EXPECT_FALSE(cell->activeSelf());
        EXPECT_EQ(cell->parent(), &scene.pool->gameObject());
        EXPECT_TRUE(std::isfinite(cell->localScale.x));
    }
    EXPECT_EQ(scene.Borrow(piece), c) << "returned last, lent first";
}

TEST(PieceManager, NotUseGameObjectTakesEverythingBackAndStaleListsReturnNothing) {
    PoolScene scene;
    scene.pool->InitListOnePiece();
    scene.pool->NotUseGameObject();
    EXPECT_EQ(scene.pool->ListOnePieceNotUsed.size(), 75u) << "nothing lent: nothing changes";

    CellList first;
    CellList second;
    for (int i = 0; i < 4; ++i)
        scene.Borrow(first);
    for (int i = 0; i < 3; ++i)
        scene.Borrow(second);
    scene.pool->NotUseGameObject();

    EXPECT_TRUE(scene.pool->ListOnePiceUsed.empty());
    EXPECT_EQ(scene.pool->ListOnePieceNotUsed.size(), 75u);
    EXPECT_EQ(first.size(), 4u) << "borrowers' lists are theirs to empty";
    for (const auto& cell : first) {
        EXPECT_FALSE(cell->activeSelf());
        EXPECT_EQ(cell->parent(), &scene.pool->gameObject());
    }

    // The four handles in first are stale, as their cells are already back. Returning them must
    // empty the list and leave the pool at 75, not 79.
    scene.pool->NotUseOnePiece(first);
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(scene.pool->ListOnePieceNotUsed.size(), 75u);
    EXPECT_TRUE(Unique(scene.pool->ListOnePieceNotUsed));
}

TEST(PieceManager, AnEmptyPoolGrowsByOneCellWithAWarning) {
    {
        PoolScene scene;
        CellList piece;
        // No fill has run, so the pool has to make this cell from the template and log exactly one
        // line that is not Info.
        GameObject* cell = scene.Borrow(piece);
        ASSERT_NE(cell, nullptr);
        EXPECT_TRUE(cell->activeSelf());
        EXPECT_EQ(cell->size, platform::Vec2(74, 74));
        EXPECT_EQ(scene.pool->ListOnePiceUsed.size(), 1u);
        EXPECT_EQ(scene.warnings, 1);
    }
    {
        // With no template there is nothing to copy: the result is null, and no entry may be added
        // to the used list.
        PoolScene bare(/*withTemplate=*/false);
        EXPECT_EQ(bare.pool->UseOnePiece(), nullptr);
        EXPECT_TRUE(bare.pool->ListOnePiceUsed.empty());
    }
}

TEST(PieceManager, GameOverColourReachesOnlyLentCells) {
    PoolScene scene;
    scene.pool->ColorGameOver = platform::Color::Rgba8(80, 80, 90);
    scene.pool->InitListOnePiece();
    CellList piece;
    scene.Borrow(piece);
    scene.Borrow(piece);
    scene.pool->GameOverColor();
    for (const auto& cell : piece) {
        EXPECT_EQ(cell->GetComponent<platform::Image>()->color, scene.pool->ColorGameOver);
    }
    // Lending takes cells from the end, so the front one was never lent and must stay white.
    EXPECT_EQ(scene.pool->ListOnePieceNotUsed.front()->GetComponent<platform::Image>()->color,
              platform::Color::White());
}

}  // namespace
}  // namespace plinkora
