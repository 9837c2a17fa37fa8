/*
 * Builds and retints the grid of plain images that lies behind the board's cells. InitImage clones
 * the template once per cell at scale 0, and the board's intro later grows the images through
 * AppearMatrix. After that only sprite and tint change, for the whole grid through ChangeSprite or
 * for one cell through ChangeSpriteImage. spriteDefault ties these together: InitImage and
 * ChangeTheme set it, and a single restored cell goes back to it.
 */
#include "board/InitImageSquareBG.h"

#include "board/BoardContext.h"
#include "board/SquareController.h"
#include "platform/system/Bound.h"
#include "platform/system/Log.h"
#include "platform/widgets/GridLayoutGroup.h"
#include "shell_base/BoardLayout.h"

namespace plinkora {

using platform::Image;

Image& InitImageSquareBG::CreateTemplate(platform::GameObject& parent) {
    platform::GameObject* object = platform::GameObject::Create("ImSquare", &parent);
    Image* image = object->AddComponent<Image>();
    image->raycastTarget = false;
    return *image;
}

void InitImageSquareBG::Awake() {
    // The first layer to wake keeps the registration; a later one does not displace it.
    if (!InitImageSquareBGIns) InitImageSquareBGIns = this;
}

void InitImageSquareBG::RemapReferences(const platform::CloneMap& map) {
    map.Remap(ImSquare);
    for (auto& row : MatrixxImage) {
        for (auto& image : row)
            map.Remap(image);
    }
}

Image* InitImageSquareBG::At(int row, int col) const {
    // The limit is the array size, not the current side, so a cell beyond Side() passes this test
    // and yields null from its empty handle.
    if (row < 0 || col < 0 || row >= kMaxSide || col >= kMaxSide) return nullptr;
    return MatrixxImage[row][col].get();
}

void InitImageSquareBG::InitImage(platform::Sprite c) {
    spriteDefault = c;
    const int n = SquareController::Side();
    // Two units less than the pitch, matching the size the board gives its own cells.
    const float side = BoardLayout::cellSize - 2.0f;
    auto* grid = GetComponent<platform::GridLayoutGroup>();
    if (grid) {
        grid->constraintCount = n;
        grid->cellSize = {side, side};
    }
    // A second build replaces the first instead of doubling the laid-out grid.
    for (auto& row : MatrixxImage) {
        for (auto& image : row) {
            if (image) platform::Object::Destroy(&image->gameObject());
            image.Reset();
        }
    }
    if (!ImSquare) {
        platform::Log::Error("InitImageSquareBG: no background image template (ImSquare)");
        return;
    }
    for (int row = 0; row < n; ++row) {
        for (int col = 0; col < n; ++col) {
            Image* image = platform::Object::Instantiate(*ImSquare, &gameObject());
            MatrixxImage[row][col] = image;
            // The image stays invisible until AppearMatrix grows it to full size.
            image->gameObject().SetLocalScale(0.0f);
            image->sprite = c;
            image->color = ColorNomal;
        }
    }
    if (grid) grid->Layout();
}

// Puts the layer back to its hidden start so that an intro can be played again; the sprites are
// kept.
void InitImageSquareBG::InitScaleRelay() {
    const int n = SquareController::Side();
    for (int row = 0; row < n; ++row) {
        for (int col = 0; col < n; ++col) {
            Image* image = At(row, col);
            if (!image) continue;
            image->gameObject().SetLocalScale(0.0f);
            image->color = ColorNomal;
        }
    }
}

// Leaves spriteDefault alone, so a cell restored later by ChangeSpriteImage still takes the
// theme's sprite and not c.
void InitImageSquareBG::ChangeSprite(platform::Sprite c) {
    const int n = SquareController::Side();
    for (int row = 0; row < n; ++row) {
        for (int col = 0; col < n; ++col) {
            Image* image = At(row, col);
            if (!image) continue;
            image->sprite = c;
            image->color = ColorNomal;
        }
    }
}

void InitImageSquareBG::ChangeTheme(platform::Sprite c) {
    spriteDefault = c;
    ChangeSprite(c);
}

void InitImageSquareBG::ChangeColorImage(platform::Sprite c) {
    ChangeSprite(c);
}

void InitImageSquareBG::ChangeSpriteImage(int col, int row, bool choose) {
    Image* image = At(row, col);
    if (!image) return;
    if (choose) {
        image->sprite = spriteDefault;
        image->color = ColorNomal;
        return;
    }
    // With no context bound the old sprite stays, and the tint alone marks the preview.
    if (const BoardContext* context = platform::Bound<BoardContext>())
        image->sprite = context->PreviewPicture();
    image->color = ColorChose;
}

}  // namespace plinkora
