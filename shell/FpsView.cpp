#include "shell/FpsView.h"

#include <cmath>

#include "platform/i18n/Translations.h"
#include "platform/routines/Time.h"
#include "platform/routines/Wait.h"
#include "platform/scene/GameObject.h"
#include "platform/widgets/Text.h"

namespace plinkora {

void FpsView::Start() {
    gameObject().SetAsLastSibling();
    StartRoutine(Measure());
}

platform::Routine FpsView::Measure() {
    for (;;) {
        if (platform::Time::timeScale() != 1.0f) {
            label = platform::N_("Pause");
            co_await platform::WaitForSecondsRealtime(0.5f);
            continue;
        }
        // Real time, so that a stopped game clock still lets the readout say so.
        co_await platform::WaitForSecondsRealtime(0.1f);
        const float frame = platform::Time::unscaledDeltaTime();
        count = frame > 0.0f ? 1.0f / frame : 0.0f;
        label = "FPS :" + std::to_string(static_cast<long>(std::nearbyint(count)));
        co_await platform::WaitForSecondsRealtime(0.5f);
    }
}

void FpsView::Update() {
    if (auto* text = GetComponent<platform::Text>()) {
        text->text = label;
        // The count and its tag are a readout's, the same in every language.
        text->translate = !label.starts_with("FPS");
    }
}

}  // namespace plinkora
