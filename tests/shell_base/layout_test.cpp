/*
 * Checks how a FixedObject turns the main scene's canvas and board flags into the process-wide
 * cell sizes, and how other components size themselves from the result. The scene tests register a
 * builder under one scene name, load it and run a frame before they read the statics or the
 * components. The static size functions are also called directly, with no scene, so the arithmetic
 * is checked apart from the wiring.
 */
#include <gtest/gtest.h>

#include "board/SquareController.h"
#include "gameplay/PieceController.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/SceneManager.h"
#include "shell_base/BoundSize.h"
#include "shell_base/FixedObject.h"
#include "shell_base/SettingScreen.h"

namespace plinkora {
namespace {

// The statics are process-wide: every test starts from "no main scene loaded yet".
struct LayoutFixture : ::testing::Test {
    platform::Runtime runtime;
    void SetUp() override {
        // A size left by an earlier test would otherwise leak into scenes that set neither flag,
        // since those keep whatever MaxSquare already holds.
        SquareController::MaxSquare = 0;
        PieceController::SizeOnePiecese = 0;
        PieceController::sizeScalePiecese = 0;
    }
    // The builder writes to a local through a reference, so the scene must be built before this
    // returns. The flags and the canvas are assigned after AddComponent, so the layout has to read
    // them later than the component's creation.
    FixedObject* MainScene(bool eight, bool ten, platform::Vec2 canvas) {
        FixedObject* fixed = nullptr;
        platform::SceneManager::Register("Kestrel", [&](platform::Scene&) {
            fixed = platform::GameObject::Create("Canvas")->AddComponent<FixedObject>();
            fixed->Block8x8 = eight;
            fixed->Block10x10 = ten;
            fixed->CanvasGame = canvas;
        });
        platform::SceneManager::LoadScene("Kestrel");
        runtime.Frame();
        return fixed;
    }
};

// One canvas, its cells per side and the expected cell size S, a whole number so that exact float
// comparison holds.
struct Worked {
    float w;
    float h;
    int n;
    float S;
};

class CellSizes : public LayoutFixture, public ::testing::WithParamInterface<Worked> {};

TEST_P(CellSizes, FollowTheWorkedValues) {
    const Worked& c = GetParam();
    MainScene(c.n == 8, c.n == 10, {c.w, c.h});
    EXPECT_EQ(SquareController::MaxSquare, c.n);
    EXPECT_EQ(PieceController::SizeOnePiecese, c.S);
    EXPECT_EQ(PieceController::sizeScalePiecese, 0.5f);
    EXPECT_EQ(FixedObject::CellSize(c.w, c.h, c.n), c.S);
}

// The rows fit the smaller of 90 % of the width and 40 % of the height, divided by n, cut to a
// whole number and raised to at least 50. For 1080 x 1920 and n = 10 that is min(97, 76) = 76.
INSTANTIATE_TEST_SUITE_P(FixedObject, CellSizes,
                         ::testing::Values(Worked{1080, 1920, 8, 96}, Worked{1080, 1920, 10, 76},
                                           Worked{720, 1280, 8, 64}, Worked{720, 1280, 10, 51},
                                           Worked{1440, 2560, 10, 102},
                                           Worked{600, 800, 8,
                                                  50},  // c = min(67, 40) = 40, raised to 50
                                           Worked{1000, 2400, 8, 112},  // 900 / 8 = 112, not 112.5
                                           Worked{100, 100, 10, 50}));

// Landscape: N cells take 80 % of the 1080-unit height, unless the column beside the board
// would be left narrower than its 980 units; never below 50.
TEST(LandscapeCellSize, FillsTheHeightAndKeepsTheSideColumn) {
    struct Case {
        float w, h;
        int n;
        float S;
    };
    // At 1920 wide the height decides: 864 / 10 gives 86. At 1620 the side column leaves 640, so
    // 64; at 1200 it leaves 220, so 22 is raised to 50. Zero cells give 0, not the minimum.
    for (const Case& c :
         {Case{1920, 1080, 10, 86}, Case{1920, 1080, 8, 108}, Case{2285, 1080, 10, 86},
          Case{1620, 1080, 10, 64}, Case{1620, 1080, 8, 80}, Case{1200, 1080, 10, 50},
          Case{1920, 1080, 0, 0}}) {
        EXPECT_EQ(FixedObject::LandscapeCellSize(c.w, c.h, c.n), c.S)
            << c.w << " x " << c.h << ", n = " << c.n;
    }
}

// Ten cells share 768 units, so 76; had the 8x8 flag won, the size would be 96.
TEST_F(LayoutFixture, BothFlagsChooseTheTenByTenBoard) {
    MainScene(true, true, {1080, 1920});
    EXPECT_EQ(SquareController::MaxSquare, 10);
    EXPECT_EQ(PieceController::SizeOnePiecese, 76);
}

// The cell size is still recomputed from the kept count, 512 / 8 = 64, while the scale keeps its
// 0.7 instead of becoming 0.5.
TEST_F(LayoutFixture, NeitherFlagKeepsThePreviousSize) {
    SquareController::MaxSquare = 8;
    PieceController::sizeScalePiecese = 0.7f;
    MainScene(false, false, {720, 1280});
    EXPECT_EQ(SquareController::MaxSquare, 8);
    EXPECT_EQ(PieceController::sizeScalePiecese, 0.7f);
    EXPECT_EQ(PieceController::SizeOnePiecese, 64);
}

// With a count of 0 there is nothing to divide by, and the minimum of 50 is not applied either.
TEST_F(LayoutFixture, NeitherFlagBeforeAnyBoardLeavesTheCellSizeUnset) {
    MainScene(false, false, {1080, 1920});
    EXPECT_EQ(SquareController::MaxSquare, 0);
    EXPECT_EQ(PieceController::SizeOnePiecese, 0);
}

// The expected 96 is what 1080 x 1920 gives for 8 cells.
TEST_F(LayoutFixture, UnusableCanvasFallsBackToTheReferenceCanvas) {
    MainScene(true, false, {-5, 1e30f});
    EXPECT_EQ(PieceController::SizeOnePiecese, 96);
}

TEST_F(LayoutFixture, SizesAreSetBeforeAnyStartOfTheScene) {
    struct Reader : platform::Cloneable<Reader> {
        // Stays at -1 if Start never runs, while 0 would mean that it ran before the layout.
        float seen = -1;
        void Start() override { seen = PieceController::SizeOnePiecese; }
    };
    Reader* reader = nullptr;
    platform::SceneManager::Register("Kestrel", [&](platform::Scene&) {
        // The reader comes first in the hierarchy; the layout still wins.
        reader = platform::GameObject::Create("Game")->AddComponent<Reader>();
        auto* fixed = platform::GameObject::Create("Canvas")->AddComponent<FixedObject>();
        fixed->Block8x8 = true;
    });
    platform::SceneManager::LoadScene("Kestrel");
    runtime.Frame();
    EXPECT_EQ(reader->seen, 96);
}

// The frame spans the 8 cells plus SizeBound counted in cells: 96 * (8 + 0.5) = 816.
TEST_F(LayoutFixture, BoundSizeFramesTheBoardWithItsMargin) {
    MainScene(true, false, {1080, 1920});
    platform::GameObject* frame = platform::GameObject::Create("Bound");
    frame->AddComponent<BoundSize>()->SizeBound = 0.5f;
    runtime.Frame();
    EXPECT_EQ(frame->size, (platform::Vec2{816, 816}));
}

struct PanelCase {
    float canvasWidth;
    float scale;
};

class ButtonPanels : public LayoutFixture, public ::testing::WithParamInterface<PanelCase> {};

// The limit itself is not shrunk: 700 keeps scale 1 and 699 gets 0.8. The scale is uniform, so all
// three axes are compared.
TEST_P(ButtonPanels, ShrinkOnlyBelowSevenHundredUnits) {
    platform::SceneManager::Register("Kestrel", [](platform::Scene&) {
        auto* fixed = platform::GameObject::Create("Canvas")->AddComponent<FixedObject>();
        fixed->Block10x10 = true;
        fixed->CanvasGame = {GetParam().canvasWidth, 1280};
        platform::GameObject* panel = platform::GameObject::Create("PnButtonHome");
        auto* setting = platform::GameObject::Create("Setting")->AddComponent<SettingScreen>();
        setting->PnButtonHome = panel;
        setting->fixedObj = fixed;
    });
    platform::SceneManager::LoadScene("Kestrel");
    runtime.Frame();
    const platform::Vec3 s = platform::GameObject::Find("PnButtonHome")->localScale;
    EXPECT_EQ(s, (platform::Vec3{GetParam().scale, GetParam().scale, GetParam().scale}));
}

INSTANTIATE_TEST_SUITE_P(SettingScreen, ButtonPanels,
                         ::testing::Values(PanelCase{700, 1}, PanelCase{699, 0.8f},
                                           PanelCase{1080, 1}, PanelCase{600, 0.8f}));

}  // namespace
}  // namespace plinkora
