/*
 * Drives a simulated block-puzzle board through line clears and checks the cell state, saved keys,
 * log order and animation timing that follow. A line-clear test typically writes a starting
 * position with SaveBoard, calls Build, then drops a piece through Commit or holds one over the
 * board through Preview, and steps the scene frame by frame. Both helpers call CheckPosition
 * before checkMatrixBlock, whose boolean argument separates a real drop from a preview. ClipStarts
 * numbers frames from the moment it is built. Times in seconds turn into frame numbers at 60
 * frames a second.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "BoardScene.h"

namespace plinkora::testing {
namespace {

using platform::Prefs;
using Rows = std::vector<std::string>;
using Cell = std::pair<int, int>;

// The frames (0 = the frame of the commit) in which each cell's "Eat" clip started or
// restarted.
class ClipStarts {
public:
    // Samples at once, so a clip already playing at construction is recorded as started at frame 0
    // even if it began earlier.
    explicit ClipStarts(BoardScene& scene) : scene_(scene) { Sample(); }

    // frame_ carries on across calls, so Run(23) followed by Run(1) ends at frame 24. Sampling
    // after every single frame gives each start its exact frame number.
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            scene_.Frames(1);
            ++frame_;
            Sample();
        }
    }

    const std::map<Cell, std::vector<int>>& starts() const { return starts_; }

private:
    void Sample() {
        const int n = scene_.side();
        for (int r = 0; r < n; ++r) {
            for (int c = 0; c < n; ++c) {
                const platform::Animation& clip = *scene_.cell(r, c).animation;
                State& state = states_[{r, c}];
                // A clip counts as started when it was idle at the last sample, or when its time
                // went backwards while it kept playing. The second case catches a clip played
                // again before it ended.
                const bool restarted =
                    clip.IsPlaying() && (!state.playing || clip.clipTime() < state.time);
                if (restarted) starts_[{r, c}].push_back(frame_);
                // Stored only after the comparison, which needs the values of the previous sample.
                state = {clip.IsPlaying(), clip.clipTime()};
            }
        }
    }

    struct State {
        bool playing = false;
        float time = 0.0f;
    };

    BoardScene& scene_;
    int frame_ = 0;
    std::map<Cell, State> states_;
    std::map<Cell, std::vector<int>> starts_;
};

// ASSERT_TRUE returns from this helper alone, so a refused position records a failure, skips the
// drop and lets the calling test go on. The picture number serves twice: it selects the sprite to
// show and is the value saved for the cell.
void Commit(BoardScene& scene, const Matrix& piece, int row, int col, int picture) {
    ASSERT_TRUE(scene.board->CheckPosition(
        scene.At(static_cast<float>(row), static_cast<float>(col)), piece));
    scene.board->checkMatrixBlock(piece, BoardScene::Picture(picture), true, picture);
}

// Index of the first matching line, or -1 when there is none. A missing line therefore sorts
// before a found one, so an order check also needs to see that the earlier index is at least 0.
std::ptrdiff_t LogIndex(const BoardScene& scene, const std::string& line) {
    const auto it = std::find_if(scene.log.begin(), scene.log.end(),
                                 [&line](const auto& entry) { return entry.line == line; });
    return it == scene.log.end() ? -1 : it - scene.log.begin();
}

TEST(LineClear, OneRowAndOneColumnFreeTheirCellsAndPlayFromBothEnds) {
    BoardScene scene(8);
    scene.SaveBoard({"3.1.....", "..1.....", "..1.....", "..1.....", "..1.....", "11.11111",
                     "..1.....", "..1....6"});
    scene.Build();

    Commit(scene, OneCell(), 5, 2, 4);

    EXPECT_EQ(scene.board->ListCollumWin, std::vector<int>{2});
    EXPECT_EQ(scene.board->ListRowWin, std::vector<int>{5});
    const auto column = LogIndex(scene, "Win Column: 2");
    const auto row = LogIndex(scene, "Win Row: 5");
    ASSERT_GE(column, 0);
    EXPECT_GT(row, column) << "the column is cleared before the row";
    const Rows left = {"3.......", "........", "........", "........",
                       "........", "........", "........", ".......6"};
    EXPECT_EQ(scene.SavedKeys(), left) << "all 2N - 1 cells of both lines read -1";
    EXPECT_EQ(scene.Occupancy(),
              scene.Rows([&](int r, int c) { return left[r][c] == '.' ? '.' : '#'; }));

    ClipStarts clips(scene);
    clips.Run(40);
    // Down the column one cell per 0.05 s (3 frames); along the row one cell per frame.
    std::map<Cell, std::vector<int>> expected;
    for (int a = 0; a < 8; ++a)
        expected[{a, 2}].push_back(3 * a);
    for (int k = 0; k < 8; ++k)
        expected[{5, k}].push_back(k);
    // The crossing belongs to both lines: the row reaches column 2 at frame 2 and the column
    // reaches row 5 at frame 3 × 5 = 15. It is assigned afresh because the loops above pushed 15
    // before 2, while the recorder lists frames in rising order.
    expected[{5, 2}] = {2, 15};
    EXPECT_EQ(clips.starts(), expected);
}

TEST(LineClear, TwoColumnsClearInTheOrderTheirLastCellsWerePlaced) {
    BoardScene scene(8);
    scene.SaveBoard({"....11..", "....11..", "....11..", "....1...", ".....1..", "....11..",
                     "....11..", "....11.."});
    scene.Build();
    // Row-major order places (3, 5) before (4, 4): column 5 is full first.
    const Matrix step = PieceMatrix({".....", ".....", "...#.", "..#..", "....."});

    // The centre of the 5 × 5 matrix, index (2, 2), lands on the given position. With (3, 4) the
    // mark at (2, 3) fills (3, 5) and the mark at (3, 2) fills (4, 4), the only gaps in columns 5
    // and 4.
    Commit(scene, step, 3, 4, 2);

    EXPECT_EQ(scene.board->ListCollumWin, (std::vector<int>{5, 4}));
    EXPECT_TRUE(scene.board->ListRowWin.empty());
    EXPECT_LT(LogIndex(scene, "Win Column: 5"), LogIndex(scene, "Win Column: 4"));
    EXPECT_GE(LogIndex(scene, "Win Column: 5"), 0);
    EXPECT_EQ(scene.SavedKeys(), Rows(8, "........"));
    EXPECT_EQ(scene.board->runningRoutines(), 2);
}

TEST(LineClear, ADropThatCompletesNoLineFreesNothing) {
    BoardScene scene(8);
    scene.SaveBoard({"1111111.", "", "", "", "", "", "", "......."});
    scene.Build();
    const auto before = Prefs::Entries();

    Commit(scene, OneCell(), 1, 7, 3);

    EXPECT_TRUE(scene.board->ListCollumWin.empty());
    EXPECT_TRUE(scene.board->ListRowWin.empty());
    EXPECT_EQ(scene.board->runningRoutines(), 0);
    const auto after = Prefs::Entries();
    int changed = 0;
    // Entries are compared index by index, so this depends on the drop overwriting the key of its
    // cell rather than adding one. Exactly one entry may differ: that of cell (1, 7), which now
    // holds picture 3.
    for (std::size_t i = 0; i < after.size(); ++i)
        changed += after[i] != before[i];
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(Prefs::GetInt(SquareController::CellKey(1, 7)), 3);
}

TEST(LineClear, ColumnEffectTakesFiveHundredthsOfASecondPerCell) {
    for (int n : {8, 10}) {
        BoardScene scene(n);
        Rows saved(n, std::string(n, '.'));
        for (int r = 0; r < n - 1; ++r)
            saved[r][3] = '1';
        scene.SaveBoard(saved);
        scene.Build();

        Commit(scene, OneCell(), n - 1, 3, 1);
        ClipStarts clips(scene);
        // 0.4 s on 8 × 8 and 0.5 s on 10 × 10, at 60 frames a second.
        const int frames = 3 * n;
        // One frame short of the end the routine still runs, although the last cell's clip has
        // started at 3 × (n - 1): frame 21 of 24 for n = 8, frame 27 of 30 for n = 10. The routine
        // also waits out the last cell's 0.05 s.
        clips.Run(frames - 1);
        EXPECT_EQ(scene.board->runningRoutines(), 1) << "N = " << n;
        clips.Run(1);
        EXPECT_EQ(scene.board->runningRoutines(), 0) << "N = " << n;
        EXPECT_EQ(clips.starts().at({n - 1, 3}), std::vector<int>{3 * (n - 1)});
    }
}

TEST(LineClear, NextPreviewStopsRunningClipsWhileTheEffectGoesOn) {
    BoardScene scene(8);
    scene.SaveBoard(
        {"...1....", "...1....", "...1....", "...1....", "...1....", "...1....", "...1...."});
    scene.Build();
    Commit(scene, OneCell(), 7, 3, 1);
    scene.Frames(4);
    ASSERT_TRUE(scene.cell(0, 3).animation->IsPlaying());
    ASSERT_TRUE(scene.cell(1, 3).animation->IsPlaying());

    ASSERT_TRUE(scene.board->CheckPosition(scene.At(0, 0), OneCell()));
    scene.board->checkMatrixBlock(OneCell(), BoardScene::PreviewSprite(), false, 0);

    for (int r = 0; r < 8; ++r) {
        EXPECT_FALSE(scene.cell(r, 3).animation->IsPlaying()) << "row " << r;
        EXPECT_EQ(scene.cellImage(r, 3).color, platform::Color::Clear()) << "row " << r;
    }
    // This makes 6 frames since the drop. Row 2 starts on its turn, 3 × 2 = 6, in spite of the
    // preview, while row 3 is not due before frame 9.
    scene.Frames(2);
    EXPECT_TRUE(scene.cell(2, 3).animation->IsPlaying());
    EXPECT_FALSE(scene.cell(3, 3).animation->IsPlaying());
}

// Previews at any moment of a column's effect (each frame, every other frame, once early,
// once late): the clip still starting on cells a preview has emptied must never show them,
// and every freed cell ends fully transparent.
TEST(LineClear, PreviewsDuringTheEffectNeverShowAFreedCell) {
    for (const int every : {1, 2, 7, 20}) {
        SCOPED_TRACE(every);
        BoardScene scene(8);
        scene.SaveBoard(
            {"...1....", "...1....", "...1....", "...1....", "...1....", "...1....", "...1...."});
        scene.Build();
        Commit(scene, OneCell(), 7, 3, 1);
        for (int frame = 1; frame <= 40; ++frame) {
            if (frame % every == 0) {
                scene.board->CheckPosition(scene.At(0, 0), OneCell());
                scene.board->checkMatrixBlock(OneCell(), BoardScene::PreviewSprite(), false, 0);
            }
            scene.Frames(1);
            for (int r = 0; r < 8; ++r) {
                const platform::Color color = scene.cellImage(r, 3).color;
                // A visible cell must be bright: opaque white passes, opaque black fails, and
                // black at alpha 0 passes because it cannot be seen.
                const bool dark = color.r < 0.5f && color.g < 0.5f && color.b < 0.5f;
                ASSERT_FALSE(dark && color.a > 0.0f) << "frame " << frame << " row " << r;
            }
        }
        for (int r = 0; r < 8; ++r)
            EXPECT_EQ(scene.cellImage(r, 3).color.a, 0.0f) << "row " << r;
    }
}

// Which cells show the held piece's picture ('H'), their own ('o') or nothing ('.').
Rows Highlight(const BoardScene& scene) {
    return scene.Rows([&scene](int r, int c) {
        const OneSquare& cell = scene.cell(r, c);
        // Occupancy decides first, so the gap under a held piece stays '.' even while the piece is
        // previewed there; row 7 then reads "HHH.HHHH".
        if (!cell.IsBlock) return '.';
        return cell.image->sprite == BoardScene::PreviewSprite() ? 'H' : 'o';
    });
}

// The false argument leaves the cells unoccupied, which lets a test preview one spot repeatedly
// and still commit there.
void Preview(BoardScene& scene, const Matrix& piece, float row, float col) {
    ASSERT_TRUE(scene.board->CheckPosition(scene.At(row, col), piece));
    scene.board->checkMatrixBlock(piece, BoardScene::PreviewSprite(), false, 0);
}

// While a held piece would complete lines, their cells show its picture; moving it on, a
// failed test and the drop itself put every cell's own picture back.
TEST(LineClear, AHeldPieceLightsTheLinesItWouldComplete) {
    BoardScene scene(8);
    scene.SaveBoard({"...1....", "...1....", "...1....", "...1....", "...1....", "...1....",
                     "...1....", "111.1111"});
    scene.Build();
    const Matrix cell = OneCell();

    Preview(scene, cell, 7, 3);
    EXPECT_EQ(Highlight(scene), (Rows{"...H....", "...H....", "...H....", "...H....", "...H....",
                                      "...H....", "...H....", "HHH.HHHH"}));
    Preview(scene, cell, 0, 0);
    EXPECT_EQ(Highlight(scene), (Rows{"...o....", "...o....", "...o....", "...o....", "...o....",
                                      "...o....", "...o....", "ooo.oooo"}));
    EXPECT_EQ(scene.cellImage(7, 0).sprite, BoardScene::Picture(1));

    Preview(scene, cell, 7, 3);
    // Cell (7, 4) is occupied. The failing CheckPosition has to restore the pictures by itself, as
    // no checkMatrixBlock call follows it.
    EXPECT_FALSE(scene.board->CheckPosition(scene.At(7, 4), cell));
    EXPECT_EQ(Highlight(scene)[7], "ooo.oooo");

    Preview(scene, cell, 7, 3);
    Commit(scene, cell, 7, 3, 2);
    for (int c = 0; c < 8; ++c)
        EXPECT_NE(scene.cellImage(7, c).sprite, BoardScene::PreviewSprite()) << c;
}

// A clear's cells light up together at once and keep that look until their clip takes them.
TEST(LineClear, ClearedCellsFlashUntilTheirClipRuns) {
    BoardScene scene(8);
    scene.SaveBoard({"", "", "", "", "", "", "", "1111111."});
    scene.Build();
    Commit(scene, OneCell(), 7, 7, 2);
    const platform::Sprite flash = scene.cell(7, 0).spFlash;
    ASSERT_TRUE(flash.valid());
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(scene.cellImage(7, c).sprite, flash) << c;
    scene.Frames(40);
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(scene.cellImage(7, c).color.a, 0.0f) << c;
}

TEST(LineClear, PraiseNamesClearsOfTwoOrMoreLines) {
    const std::vector<std::pair<int, const char*>> cases = {{0, nullptr},    {1, nullptr},
                                                            {2, "Great!"},   {3, "Excellent!"},
                                                            {4, "Amazing!"}, {6, "Amazing!"}};
    for (const auto& [lines, word] : cases) {
        const char* praise = SquareController::PraiseFor(lines);
        // PraiseFor gives null for fewer than two lines, and building a std::string from null is
        // undefined, so null is mapped to an empty string on both sides.
        EXPECT_EQ(praise ? std::string(praise) : "", word ? std::string(word) : "") << lines;
    }
}

// The word floats over the "+n" of a row and a column cleared together, and not over one line.
TEST(LineClear, APraiseWordRisesOverADoubleClear) {
    for (const bool twoLines : {true, false}) {
        SCOPED_TRACE(twoLines);
        BoardScene scene(8);
        if (twoLines) {
            scene.SaveBoard({"...1....", "...1....", "...1....", "...1....", "...1....", "...1....",
                             "...1....", "111.1111"});
        } else {
            scene.SaveBoard({"", "", "", "", "", "", "", "111.1111"});
        }
        scene.Build();
        platform::Text* praise = scene.board->tx_Praise.get();
        ASSERT_NE(praise, nullptr);
        Commit(scene, OneCell(), 7, 3, 2);
        scene.board->DelayTextEat(scene.cell(7, 3).gameObject().position());
        scene.Frames(15);
        EXPECT_EQ(praise->text, twoLines ? "Great!" : "");
        EXPECT_EQ(praise->color.a > 0.5f, twoLines);
        if (twoLines) {
            EXPECT_GT(praise->gameObject().position().y,
                      scene.board->tx_ScoreEat->gameObject().position().y);
        }
        scene.Frames(60);
        EXPECT_EQ(praise->color.a, 0.0f);
    }
}

TEST(LineClear, APieceDroppedOnAClearedCellBeforeItsEffectStaysShown) {
    BoardScene scene(8);
    scene.SaveBoard(
        {"...1....", "...1....", "...1....", "...1....", "...1....", "...1....", "...1...."});
    scene.Build();
    Commit(scene, OneCell(), 7, 3, 1);
    scene.Frames(5);

    // Row 6 of the column is reached at frame 18; the next drop lands there first.
    Commit(scene, OneCell(), 6, 3, 2);
    // The recorder starts 5 frames into the column's effect, so its numbers are 5 lower: row 7,
    // due at frame 21, appears as 16, and row 6, due at 18, would have appeared as 13.
    ClipStarts clips(scene);
    clips.Run(40);

    EXPECT_TRUE(scene.cell(6, 3).IsBlock);
    EXPECT_EQ(scene.cellImage(6, 3).color, platform::Color::White());
    EXPECT_EQ(scene.cellImage(6, 3).sprite, BoardScene::Picture(2));
    EXPECT_EQ(clips.starts().count({6, 3}), 0u);
    EXPECT_EQ(clips.starts().at({7, 3}), std::vector<int>{16}) << "the effect went on below";
}

TEST(LineClear, AlternativeCellEffectSwellsUnlessFirstThenShrinksAndResets) {
    for (bool first : {false, true}) {
        BoardScene scene(8);
        scene.SaveBoard({"4"});
        scene.Build();
        scene.board->ResetColor();
        OneSquare& cell = scene.cell(0, 0);
        cell.image->color = platform::Color::White();
        platform::GameObject& object = cell.gameObject();

        cell.EatAnimation(first);
        float largest = 0.0f;
        // Four frames are 0.067 s, still inside the first 0.08 s, so the peak of the swell is
        // looked for here. With first set, the scale must not exceed 1.
        for (int frame = 1; frame <= 4; ++frame) {
            scene.Frames(1);
            largest = std::max(largest, object.localScale.x);
        }
        if (first) {
            EXPECT_FLOAT_EQ(largest, 1.0f);
        } else {
            EXPECT_GT(largest, 1.15f);
        }
        scene.Frames(15);
        EXPECT_FLOAT_EQ(object.localScale.x, 0.0f) << "shrunk away after 0.08 + 0.25 s";
        // By frame 20 (4 + 15 + 1) the scale is back at 1 while the colour is clear, so the cell
        // has its full size again without being visible.
        scene.Frames(1);
        EXPECT_FLOAT_EQ(object.localScale.x, 1.0f) << "first = " << first;
        EXPECT_EQ(cell.image->color, platform::Color::Clear()) << "the freed cell is reset";
    }
}

// Alpha limits for one frame, both inclusive, counted from the DelayTextEat call. Entries must
// come in rising frame order, because the loop steps forward by the difference to the previous
// one.
struct TextFrame {
    int frame;
    float minAlpha;
    float maxAlpha;
};

TEST(FloatingScoreText, ShowsTheBonusRisesThreeCellsAndFadesOut) {
    BoardScene scene(8);
    scene.Build();
    scene.score->ScoreBonus = 18;
    const platform::Vec3 at = scene.At(5, 2);
    const float top = at.y + 3 * scene.pitch();

    scene.board->DelayTextEat(at);

    EXPECT_EQ(scene.scoreText->text, "+18");
    EXPECT_EQ(scene.scoreText->gameObject().position(), at);
    // In 0.2 s to alpha 1, held until the 0.4 s wait ends, then out in 0.5 s.
    const std::vector<TextFrame> frames = {
        {11, 0.5f, 0.999f}, {12, 1.0f, 1.0f},  {23, 1.0f, 1.0f},
        {24, 0.9f, 0.999f}, {52, 0.0f, 0.01f}, {53, 0.0f, 0.0f},
    };
    int frame = 0;
    for (const TextFrame& item : frames) {
        // Alpha reaches 1 after 12 frames (0.2 s). The fade first shows at frame 24 (0.4 s) and
        // lasts 30 frames (0.5 s), so it ends at 23 + 30 = 53.
        scene.Frames(item.frame - frame);
        frame = item.frame;
        const float alpha = scene.scoreText->color.a;
        EXPECT_GE(alpha, item.minAlpha) << "frame " << frame;
        EXPECT_LE(alpha, item.maxAlpha) << "frame " << frame;
    }
    // The rise takes 60 frames and so outlasts the fade, which was over at frame 53. At frame 59
    // the text is still below top; at 60 it arrives and the routine ends.
    scene.Frames(59 - frame);
    EXPECT_LT(scene.scoreText->gameObject().position().y, top);
    scene.Frames(1);
    EXPECT_FLOAT_EQ(scene.scoreText->gameObject().position().y, top);
    EXPECT_FLOAT_EQ(scene.scoreText->gameObject().position().x, at.x);
    EXPECT_EQ(scene.board->runningRoutines(), 0);
}

}  // namespace
}  // namespace plinkora::testing
