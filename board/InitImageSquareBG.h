#pragma once

#include <array>

#include "platform/scene/Cloneable.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Math.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Sprite.h"

namespace plinkora {

// The board's background layer: one plain image per cell under the cell layer, showing the
// theme's empty-cell sprite and, under a dragged piece, the drop preview. Laid out by the
// GridLayoutGroup on the same object with the board's pitch.
class InitImageSquareBG : public platform::Cloneable<InitImageSquareBG> {
public:
    static constexpr int kMaxSide = 10;

    static inline platform::Handle<InitImageSquareBG> InitImageSquareBGIns;

    platform::Handle<platform::Image> ImSquare;
    std::array<std::array<platform::Handle<platform::Image>, kMaxSide>, kMaxSide> MatrixxImage;
    // Scene colours: the normal tint and the tint under the drop preview.
    platform::Color ColorNomal = platform::Color::White();
    platform::Color ColorChose = platform::Color::White().WithAlpha(0.55f);
    platform::Sprite spriteDefault;

    // A background image template under parent ("ImSquare"); it does not catch the pointer.
    static platform::Image& CreateTemplate(platform::GameObject& parent);

    // Registers the layer before the board view starts.
    void Awake() override;
    void RemapReferences(const platform::CloneMap& map) override;

    void InitImage(platform::Sprite c);
    void InitScaleRelay();
    void ChangeSprite(platform::Sprite c);
    // A theme change: every image and the sprite a restored image goes back to take the
    // theme's empty-cell sprite, so a cell committed later never shows the old theme.
    void ChangeTheme(platform::Sprite c);
    void ChangeColorImage(platform::Sprite c);
    // Column first: the image at [row][col]; choose false shows the preview, true restores.
    void ChangeSpriteImage(int col, int row, bool choose);

private:
    platform::Image* At(int row, int col) const;
};

}  // namespace plinkora
