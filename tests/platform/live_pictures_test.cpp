#include "platform/system/LivePictures.h"

#include <gtest/gtest.h>

#include "platform/scene/Renderer.h"

namespace platform {
namespace {

class CountingRenderer final : public Renderer {
public:
    // Refuses a book holding a picture wider than maxWidth, as an atlas that is full does.
    bool Upload(const PictureBook& book) override {
        // Counted before the width check, so refused uploads count too.
        ++uploads;
        sizes = book.size();
        for (int i = 0; i < book.size(); ++i) {
            if (book.Get(Sprite{i}).width > maxWidth) return false;
        }
        return true;
    }
    void Render(const DrawList&) override {}
    bool SaveScreenshot(const std::string&) override { return false; }
    Vec2 WindowToCanvas(Vec2 pixels) const override { return pixels; }
    Vec2 WindowExtent() const override { return {}; }
    void SetCanvas(Vec2) override {}

    int uploads = 0;
    int sizes = 0;
    int maxWidth = 1000;
};

TEST(LivePictures, APictureKeepsItsSpriteAndTheBookGoesUpOncePerChangedFrame) {
    PictureBook book;
    const Sprite base = book.Add("cell", Pixmap(4, 4));
    CountingRenderer renderer;
    LivePictures pictures(book, &renderer);

    const Sprite first = pictures.Put("promotion", Pixmap(8, 8));
    const Sprite again = pictures.Put("promotion", Pixmap(16, 2));
    EXPECT_EQ(first, again);
    EXPECT_NE(first, base);
    // The second Put under the same name replaces the picture in place, leaving just "cell" and
    // "promotion".
    EXPECT_EQ(book.size(), 2);
    EXPECT_EQ(book.Get(first).width, 16);
    EXPECT_EQ(book.Get(base).width, 4);
    pictures.Flush();
    // Nothing has changed since the first Flush, so this one must not upload.
    pictures.Flush();
    EXPECT_EQ(renderer.uploads, 1);
    EXPECT_EQ(renderer.sizes, 2);

    pictures.Put("other", Pixmap(2, 2));
    EXPECT_TRUE(pictures.pending());
    pictures.Flush();
    EXPECT_EQ(renderer.uploads, 2);
    EXPECT_EQ(renderer.sizes, 3);
}

TEST(LivePictures, PicturesThatNoLongerFitGiveWayAndTheGameKeepsItsOwn) {
    PictureBook book;
    const Sprite base = book.Add("cell", Pixmap(4, 4));
    CountingRenderer renderer;
    renderer.maxWidth = 100;
    LivePictures pictures(book, &renderer);
    const Sprite small = pictures.Put("small", Pixmap(8, 8));
    const Sprite wide = pictures.Put("wide", Pixmap(500, 8));
    pictures.Flush();
    // The first upload is refused because 500 exceeds 100; the second passes once the live
    // pictures have width 0. The small one is emptied too, although it would have fitted.
    EXPECT_EQ(renderer.uploads, 2);
    EXPECT_EQ(book.Get(wide).width, 0);
    EXPECT_EQ(book.Get(small).width, 0);
    EXPECT_EQ(book.Get(base).width, 4);
}

}  // namespace
}  // namespace platform
