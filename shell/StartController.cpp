/*
 * Plays one twinkle per Light call, in a routine of its own: place, wait, grow, shrink to nothing.
 */
#include "shell/StartController.h"

#include "platform/motion/Tweens.h"
#include "platform/routines/Wait.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/GameObject.h"
#include "platform/system/Random.h"

namespace plinkora {

// The halving is done in whole units: a width of 1081 would give 540 - 100 = 440.
StartController::StartController()
    : maxX(static_cast<float>(static_cast<int>(platform::kCanvasWidth) / 2 - 100)),
      maxY(static_cast<float>(static_cast<int>(platform::kCanvasHeight) / 2 - 10)) {}

void StartController::Light(float size, float delay) {
    StartRoutine(LightRoutine(size, delay));
}

platform::Routine StartController::LightRoutine(float size, float delay) {
    platform::Random& random = platform::Random::Effects();
    const float x = random.Range(-maxX, maxX);
    const float y = random.Range(0.0f, maxY);
    gameObject().localPosition = {x, y, 0.0f};
    co_await platform::WaitForSeconds(delay);
    platform::DoScale(&gameObject(), size, 0.6f);
    // Lets the growth finish before the shrink begins. With StarManager's longest delay, a twinkle
    // takes 1 + 0.6 + 0.4 = 2 s, well within its 4 s round.
    co_await platform::WaitForSeconds(0.6f);
    platform::DoScale(&gameObject(), 0.0f, 0.4f);
}

}  // namespace plinkora
