#pragma once

#include "platform/motion/Animation.h"
#include "platform/routines/Routine.h"
#include "platform/scene/Cloneable.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Math.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Sprite.h"

namespace plinkora {

// One board cell. Free: its image is fully transparent and the background layer shows
// through. Occupied (IsBlock): its image shows a piece picture in white.
//
// The image (with the "Eat" clip player) sits on a child object, because Reset zeroes that
// object's local position and the grid layout places the cell object itself.
class OneSquare : public platform::Cloneable<OneSquare> {
public:
    platform::Sprite color1;
    platform::Sprite colorNight;
    platform::Sprite ColorDay;
    bool IsBlock = false;
    int numberColor = 0;
    platform::Sprite spNUll;
    platform::Handle<platform::GameObject> chil;
    platform::Color colorGameOver = platform::Color::Rgba8(120, 128, 148);
    platform::Sprite colorBoomSquare;
    platform::Handle<platform::Image> image;
    platform::Handle<platform::Animation> animation;
    // Shown by a cell of a cleared line from the clear until its clip takes it away, in the
    // day and the night theme.
    platform::Sprite spFlash;
    platform::Sprite spFlashNight;

    // A cell template under parent: the cell object "SquarePr" with a hidden first child
    // "chil" (the bomb's fly-away copy) and the child "Image" carrying the image and the
    // "Eat" clip. Images do not catch the pointer.
    static OneSquare& CreateTemplate(platform::GameObject& parent);

    void RemapReferences(const platform::CloneMap& map) override;

    // color1 = night sprite when the theme is night ("FirstNightDays" 1), else the day sprite.
    void InitColor();
    // Reads the theme key into the flag every cell's InitColor uses. The board view calls it
    // when it builds its cells and when the theme changes, so a preview, which resets every
    // cell, never reads the store per cell.
    static void ReadTheme();
    static bool NightTheme() { return night_; }
    void SetStartColor();
    void Reset();
    // Shows saved picture IMnumber (< 0: nothing); an index beyond the picture list wraps
    // around it, so a damaged store still shows a real piece picture.
    void SetStartGameSpriteSquare(int IMnumber);
    void ChangeSprite(platform::Sprite sprite);
    void gameOverColor();
    // The bomb's target: an occupied cell keeps its picture at the bomb's alpha, a free one
    // lights faintly so the whole area shows on an empty board; setColorNoBoom undoes both.
    void setColorBoom();
    void setColorNoBoom();
    void AnimationEat();
    // The alternative clear effect: swell (unless first), shrink away, then reset.
    void EatAnimation(bool first);
    // The bomb's fly-away: a copy of the cell's last picture in chil tumbles off and fades
    // while the cell itself is already free. Run by the board.
    platform::Routine SetEatBomAnimation();

private:
    platform::Routine EatAnimationSteps();

    static inline bool night_ = false;
    // A free cell lit as part of the bomb's target.
    bool lit_ = false;
};

}  // namespace plinkora
