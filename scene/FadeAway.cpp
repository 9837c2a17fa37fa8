/*
 * Plays a swell and fade whenever the object is enabled, then deactivates it, so showing it again
 * replays the burst.
 */
#include "scene/FadeAway.h"

#include "platform/motion/Tweens.h"
#include "platform/routines/Wait.h"
#include "platform/scene/GameObject.h"
#include "platform/widgets/Image.h"

namespace plinkora {

void FadeAway::OnEnable() {
    StartRoutine(Burst());
}

platform::Routine FadeAway::Burst() {
    platform::GameObject& object = gameObject();
    platform::Image* image = GetComponent<platform::Image>();
    // Ends tweens left from an earlier showing, which would otherwise pull against the start
    // values set next.
    platform::DoKill(object);
    object.SetLocalScale(0.6f);
    platform::DoScale(object, 1.3f, seconds);
    if (image) {
        platform::DoKill(image);
        image->color.a = 1.0f;
        platform::DoColor(image, image->color.WithAlpha(0.0f), seconds);
    }
    co_await platform::WaitForSeconds(seconds);
    object.SetActive(false);
}

}  // namespace plinkora
