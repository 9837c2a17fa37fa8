#include "scene/SaveNotice.h"

#include <string>

#include "platform/i18n/Translations.h"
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
        if (label->text != kPrefix + problem) {
            label->Compose([problem] {
                using platform::Translations;
                // TRANSLATORS: {0} why the store takes no writes ("the disk is full", ...).
                return Translations::Fill(Translations::Tr("Not being saved: {0}"),
                                          {Translations::Tr(problem)});
            });
        }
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
