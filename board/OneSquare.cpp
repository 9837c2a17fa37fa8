/*
 * Controls how one board cell looks: its theme sprite, the picture of an occupied cell, the bomb's
 * highlight and the clear effects. IsBlock steers most of it. SetStartColor is the way back to the
 * empty look, but it leaves an occupied cell's picture alone, so the board clears IsBlock before
 * calling it. The night flag is shared by all cells, so ReadTheme has to run before InitColor
 * picks a sprite.
 */
#include "board/OneSquare.h"

#include <cmath>
#include <string>

#include "board/BoardContext.h"
#include "platform/motion/Tweens.h"
#include "platform/prefs/Prefs.h"
#include "platform/routines/Wait.h"
#include "platform/system/Bound.h"
#include "platform/system/Log.h"
#include "platform/system/Random.h"
#include "shell_base/SoundController.h"

namespace plinkora {

using platform::Color;
using platform::GameObject;

OneSquare& OneSquare::CreateTemplate(GameObject& parent) {
    GameObject* cell = GameObject::Create("SquarePr", &parent);
    OneSquare* square = cell->AddComponent<OneSquare>();

    GameObject* flyAway = GameObject::Create("chil", cell);
    flyAway->AddComponent<platform::Image>()->raycastTarget = false;
    flyAway->SetActive(false);

    GameObject* picture = GameObject::Create("Image", cell);
    platform::Image* image = picture->AddComponent<platform::Image>();
    image->raycastTarget = false;
    // Transparent is the look of a free cell, so a fresh clone starts out free.
    image->color = Color::Clear();
    platform::Animation* clips = picture->AddComponent<platform::Animation>();
    clips->AddClip("Eat", platform::AnimationClip::Eat());

    // These handles point at the template's own children; RemapReferences is what moves them over
    // to a clone's children.
    square->chil = flyAway;
    square->image = image;
    square->animation = clips;
    return *square;
}

void OneSquare::RemapReferences(const platform::CloneMap& map) {
    map.Remap(chil);
    map.Remap(image);
    map.Remap(animation);
}

// color1 is not put on the cell's own image. The board takes it from cell (0, 0) and hands it to
// the background layer.
void OneSquare::InitColor() {
    color1 = night_ ? colorNight : ColorDay;
}

void OneSquare::ReadTheme() {
    // An absent key reads as 0, which means the day theme, as does any value other than 1.
    night_ = platform::Prefs::GetInt("FirstNightDays", 0) == 1;
}

void OneSquare::SetStartColor() {
    InitColor();
    // The check comes after InitColor because the board reads color1 from cell (0, 0) even while
    // that cell is occupied.
    if (IsBlock) return;
    Reset();
    if (image) image->color = Color::Clear();
}

void OneSquare::Reset() {
    lit_ = false;
    // The clip is stopped before colour, rotation and position are written, so that it cannot go
    // on animating over them.
    if (animation && animation->IsPlaying()) animation->Stop();
    if (!image) return;
    image->color = Color::Clear();
    GameObject& carrier = image->gameObject();
    carrier.localRotation = 0.0f;
    carrier.localPosition = {};
}

void OneSquare::SetStartGameSpriteSquare(int IMnumber) {
    const BoardContext* context = platform::Bound<BoardContext>();
    const std::vector<platform::Sprite>* list = context ? context->CellPictures() : nullptr;
    // -1 is what the board stores for a free cell. Returning before IsBlock is touched leaves such
    // a cell free.
    if (IMnumber < 0 || !list) return;
    const std::vector<platform::Sprite>& pictures = *list;
    platform::Sprite sprite;
    if (pictures.empty()) {
        // This branch also keeps the modulo below from dividing by zero; the sprite stays a
        // default one.
        platform::Log::Warning("OneSquare: no piece pictures; saved cell shown as a plain tile");
    } else if (IMnumber >= static_cast<int>(pictures.size())) {
        // A damaged store: wrap onto the list so the cell keeps a real, stable picture.
        const int wrapped = IMnumber % static_cast<int>(pictures.size());
        // With 8 pictures a saved 19 becomes 19 % 8 = 3, the same on every load.
        platform::Log::Warning("OneSquare: saved picture " + std::to_string(IMnumber) +
                               " beyond the " + std::to_string(pictures.size()) +
                               " pictures, showing picture " + std::to_string(wrapped));
        sprite = pictures[wrapped];
    } else {
        sprite = pictures[IMnumber];
    }
    // Set even when no picture was found, since the placement tests go by IsBlock and not by the
    // sprite.
    IsBlock = true;
    lit_ = false;
    // Kept apart from the image so that the bomb's fly-away still has the picture after the image
    // has been reset.
    colorBoomSquare = sprite;
    if (!image) return;
    image->sprite = sprite;
    image->color = Color::White();
}

// Does not mark the cell as occupied; checkMatrixBlock sets IsBlock before it calls this.
void OneSquare::ChangeSprite(platform::Sprite sprite) {
    lit_ = false;
    colorBoomSquare = sprite;
    if (!image) return;
    image->sprite = sprite;
    image->color = Color::White();
}

// The tint creeps in over one second, so ContinueSquareColor has to stop the tween before it can
// put white back.
void OneSquare::gameOverColor() {
    platform::DoColor(image, colorGameOver, 1.0f);
}

void OneSquare::setColorBoom() {
    if (!image) return;
    if (IsBlock) {
        image->color.a = 0.4f;
        return;
    }
    // A night theme without a valid night sprite falls back to the day one.
    const platform::Sprite glow = night_ && spFlashNight.valid() ? spFlashNight : spFlash;
    if (!glow.valid()) return;
    lit_ = true;
    image->sprite = glow;
    image->color = Color::White().WithAlpha(0.45f);
}

// Undoes only what setColorBoom did. A free cell that was never lit is left as it is, because it
// may still be showing the effect of a cleared line.
void OneSquare::setColorNoBoom() {
    if (!image) return;
    if (IsBlock) {
        image->color.a = 1.0f;
    } else if (lit_) {
        image->color = Color::Clear();
    }
    lit_ = false;
}

void OneSquare::AnimationEat() {
    if (animation) animation->Play("Eat");
}

// The first cell skips the swell but still waits the same 0.08 s, so all cells shrink in step.
void OneSquare::EatAnimation(bool first) {
    if (!first) platform::DoScale(gameObject(), 1.2f, 0.08f);
    StartRoutine(EatAnimationSteps());
}

platform::Routine OneSquare::EatAnimationSteps() {
    co_await platform::WaitForSeconds(0.08f);
    platform::DoScale(gameObject(), 0.0f, 0.25f);
    co_await platform::WaitForSeconds(0.25f);
    if (SoundController::SoundControlerIns) SoundController::SoundControlerIns->PlayEatSound();
    // The scale returns to 1 after 0.08 + 0.25 = 0.33 s. SetStartColor then empties the image,
    // unless the cell has been filled again in the meantime.
    gameObject().SetLocalScale(1.0f);
    SetStartColor();
}

platform::Routine OneSquare::SetEatBomAnimation() {
    platform::GameObject* copy = chil.get();
    platform::Image* picture = copy ? copy->GetComponent<platform::Image>() : nullptr;
    if (!copy || !picture) co_return;
    copy->SetActive(true);
    picture->sprite = colorBoomSquare;
    picture->color = Color::White();
    // Effects have their own stream, so a bomb never shifts a seeded game's draws.
    platform::Random& random = platform::Random::Effects();
    const int d = random.Range(70, 100);
    const int e = random.Range(-2, 2);
    const float f = e <= 0 ? -1.0f : 1.0f;
    constexpr float kFlight = 0.7f;
    // The copy rises to one side and then drops. With d = 80 and f = 1 it goes from (0, 0) through
    // (80, 150) to (130, -400).
    platform::DoPath(*copy,
                     {platform::Vec3{0, 0, 0}, platform::Vec3{f * d, 150, 0},
                      platform::Vec3{f * (d + 50), -400, 0}},
                     kFlight, platform::PathSpace::Local);
    // The turn takes the shorter way round to its angle.
    const float angle = f * static_cast<float>(random.Range(180, 360));
    const float from = copy->localRotation;
    // For an angle of 270 from 0 the remainder is -90, so the copy turns a quarter back instead of
    // three quarters forward.
    platform::DoRotate(*copy, from + std::remainder(angle - from, 360.0f), kFlight);
    platform::DoBlendableColor(picture, Color{1, 1, 1, 0}, kFlight);
    platform::DoScale(*copy, random.Range(0.5f, 1.0f), kFlight);
    co_await platform::WaitForSeconds(kFlight);
    // The copy may have been destroyed during the wait, so the handle is tested again before use.
    if (!chil) co_return;
    // The tweens' last step would land after the reset in this same frame.
    platform::DoKill(*chil);
    chil->localPosition = {};
    chil->SetActive(false);
}

}  // namespace plinkora
