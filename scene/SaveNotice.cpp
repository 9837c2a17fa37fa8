#include "scene/SaveNotice.h"

#include <string>

#include "platform/prefs/Prefs.h"
#include "platform/scene/CloneMap.h"
#include "platform/scene/GameObject.h"

namespace plinkora {

void SaveNotice::Update() {
    if (!label || !card) return;
    const std::string problem = platform::Prefs::SaveProblem();
    const bool show = !problem.empty();
    platform::GameObject& shown = card->gameObject();
    if (show) {
        label->text = kPrefix + problem;
        // Looked up only while the notice shows, which a working store never does.
        shown.drawOnTop = platform::GameObject::Find("AdOverlay") == nullptr;
    }
    if (shown.activeSelf() != show) shown.SetActive(show);
}

void SaveNotice::RemapReferences(const platform::CloneMap& map) {
    map.Remap(card);
    map.Remap(label);
}

}  // namespace plinkora
