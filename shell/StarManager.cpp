/*
 * Runs an endless routine that decides how many stars to light and draws a size and delay for
 * each; StartController carries out the animation.
 */
#include "shell/StarManager.h"

#include "platform/routines/Wait.h"
#include "platform/scene/CloneMap.h"
#include "platform/system/Random.h"

namespace plinkora {

void StarManager::Start() {
    StartRoutine(Twinkle());
}

platform::Routine StarManager::Twinkle() {
    platform::Random& random = platform::Random::Effects();
    for (;;) {
        co_await platform::WaitForSeconds(4.0f);
        NumberStar = random.Range(0, 4);
        // NumberStar is the last index to light, not a count: 0 lights one star and 3 lights four,
        // while a shorter list ends the loop sooner.
        for (int i = 0; i <= NumberStar && i < static_cast<int>(StarList.size()); ++i) {
            const float size = random.Range(0.4f, 1.2f);
            const float delay = random.Range(0.1f, 1.0f);
            if (StartController* star = StarList[static_cast<std::size_t>(i)].get()) {
                star->Light(size, delay);
            }
        }
    }
}

void StarManager::RemapReferences(const platform::CloneMap& map) {
    for (auto& star : StarList)
        map.Remap(star);
}

}  // namespace plinkora
