// Lines broken to fit a box, and where a text's ink lands, with a font whose every character
// is as wide as 0.6 of its pixel size (so widths are easy to reckon by hand).
#include <gtest/gtest.h>

#include <string>

#include "platform/routines/SimulatedClock.h"
#include "platform/scene/DrawList.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Renderer.h"
#include "platform/scene/Runtime.h"
#include "platform/system/Bound.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/TextLayout.h"
#include "platform/widgets/TextMetrics.h"

namespace platform {
namespace {

struct EvenFont final : TextMetrics {
    int measured = 0;
    Vec2 Measure(std::string_view text, int pixelSize, bool bold) override {
        ++measured;
        std::size_t widest = 0;
        std::size_t line = 0;
        int lines = 1;
        for (char c : text) {
            if (c == '\n') {
                ++lines;
                line = 0;
                continue;
            }
            widest = std::max(widest, ++line);
        }
        const float em = static_cast<float>(pixelSize) * (bold ? 0.7f : 0.6f);
        return {em * static_cast<float>(widest), static_cast<float>(pixelSize * lines)};
    }
};

class WrappedText : public ::testing::Test {
protected:
    EvenFont font;

private:
    Binding<TextMetrics> bound_{&font};
};

TEST(TextLayout, DrawnPixelSizeFollowsTheWindowButNeverGoesBelowSixteen) {
    struct Case {
        float fontSize;
        float scale;
        int pixels;
    };
    const Case cases[] = {
        {40, 1.0f, 40}, {40, 0.5f, 20}, {36, 1.0f / 3, 16}, {20, 0.5f, 16},
        {33, 0.5f, 17}, {1, 0.25f, 0},  {600, 1.0f, 0},     {-40, 1.0f, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.fontSize) + " at " + std::to_string(c.scale));
        EXPECT_EQ(TextLayout::PixelSize(c.fontSize, c.scale), c.pixels);
    }
}

TEST_F(WrappedText, WrapBreaksAtSpacesToFitTheBoxAtTheDrawnSize) {
    // At 20 pixels a character is 12 wide: a box of 120 pixels holds ten.
    struct Case {
        const char* text;
        float width;
        float scale;
        const char* lines;
    };
    const Case cases[] = {
        {"short", 60, 1.0f, "short"},
        {"Reward earned close it", 120, 1.0f, "Reward\nearned\nclose it"},
        {"one two three four", 240, 0.5f, "one two\nthree four"},
        // A word wider than the box keeps a line of its own.
        {"a extraordinarily b", 120, 1.0f, "a\nextraordinarily\nb"},
        // Breaks of its own stay, each paragraph wrapped by itself.
        {"aaaa bbbb cccc\ndd", 120, 1.0f, "aaaa bbbb\ncccc\ndd"},
        {"several   spaces here", 120, 1.0f, "several\nspaces\nhere"},
        // A separator is where a line breaks first; each clause then breaks by itself.
        {"Reward \xC2\xB7 close it", 120, 1.0f, "Reward \xC2\xB7\nclose it"},
        {"ab \xC2\xB7 cd \xC2\xB7 efgh ijkl", 132, 1.0f, "ab \xC2\xB7 cd \xC2\xB7\nefgh ijkl"},
        {"a \xC2\xB7 bbbb cccc dddd", 120, 1.0f, "a \xC2\xB7\nbbbb cccc\ndddd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TextLayout::Wrap(c.text, c.width, 20, c.scale, false, font), c.lines);
    }
}

TEST_F(WrappedText, InkSitsWhereTheAlignmentPutsItInTheBox) {
    DrawItem item;
    item.kind = DrawItem::Kind::Text;
    item.text = "abcd";  // 4 x 0.6 x 20 = 48 pixels, 96 units at half scale
    item.fontSize = 40;
    item.center = {100, 50};
    item.size = {300, 60};
    struct Case {
        TextAlign align;
        float xMin;
    };
    for (const Case& c :
         {Case{TextAlign::Left, -50}, Case{TextAlign::Center, 52}, Case{TextAlign::Right, 154}}) {
        item.align = c.align;
        const TextLayout::Rect ink = TextLayout::Ink(item, 0.5f, &font);
        EXPECT_FLOAT_EQ(ink.xMin, c.xMin);
        EXPECT_FLOAT_EQ(ink.xMax, c.xMin + 96);
        EXPECT_FLOAT_EQ(ink.yMin, 30);
        EXPECT_FLOAT_EQ(ink.yMax, 70);
    }
    // Nothing to measure with: the box itself.
    const TextLayout::Rect box = TextLayout::Ink(item, 0.5f, nullptr);
    EXPECT_FLOAT_EQ(box.xMin, -50);
    EXPECT_FLOAT_EQ(box.yMax, 80);
}

// A renderer showing the canvas at a third of its size, like a 360 x 640 window.
struct SmallWindow final : Renderer {
    bool Upload(const PictureBook&) override { return true; }
    void Render(const DrawList&) override {}
    bool SaveScreenshot(const std::string&) override { return false; }
    Vec2 WindowToCanvas(Vec2 pixels) const override { return pixels; }
    Vec2 WindowExtent() const override { return {1080, 1920}; }
    float PixelScale() const override { return 1.0f / 3; }
    void SetCanvas(Vec2) override {}
};

TEST_F(WrappedText, AWrappingTextIsDrawnInLinesThatFitItsWorldBoxAndMeasuredOnce) {
    SmallWindow window;
    SimulatedClock clock;
    Runtime runtime(nullptr, &window, nullptr, clock);
    GameObject* panel = GameObject::Create("panel");
    panel->SetLocalScale(0.75f);
    GameObject* label = GameObject::Create("label", panel);
    // 400 units at 0.75 and a third: 100 pixels, ten characters of a 16-pixel font.
    label->size = {400, 200};
    Text* text = label->AddComponent<Text>("No web browser here to open the page.", 30);
    Text* plain = GameObject::Create("plain")->AddComponent<Text>("No web browser here", 30);
    plain->gameObject().size = {100, 50};
    auto texts = [&] {
        DrawList list;
        runtime.BuildDrawList(list);
        std::vector<std::string> out;
        for (const DrawItem& item : list)
            out.emplace_back(item.text);
        return out;
    };
    EXPECT_EQ(texts(), (std::vector<std::string>{"No web browser here to open the page.",
                                                 "No web browser here"}));
    text->wrap = true;
    EXPECT_EQ(texts(), (std::vector<std::string>{"No web\nbrowser\nhere to\nopen the\npage.",
                                                 "No web browser here"}));
    // Drawn again unchanged, it is not measured again.
    const int measured = font.measured;
    texts();
    EXPECT_EQ(font.measured, measured);
    // New words are broken afresh; the component keeps them whole.
    text->text = "Thanks!";
    EXPECT_EQ(texts()[0], "Thanks!");
    EXPECT_EQ(text->text, "Thanks!");
}

}  // namespace
}  // namespace platform
