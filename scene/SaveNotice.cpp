#include "scene/SaveNotice.h"

#include <string>

#include "platform/i18n/Translations.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/CloneMap.h"
#include "platform/scene/GameObject.h"

namespace plinkora {

void SaveNotice::Update() {
    if (!label) return;
    const std::string problem = platform::Prefs::SaveProblem();
    const bool show = !problem.empty();
    if (show && label->text != kPrefix + problem) {
        label->Compose([problem] {
            using platform::Translations;
            // TRANSLATORS: {0} why the store takes no writes ("the disk is full", ...).
            return Translations::Fill(Translations::Tr("Not being saved: {0}"),
                                      {Translations::Tr(problem)});
        });
    }
    if (label->gameObject().activeSelf() != show) label->gameObject().SetActive(show);
}

void SaveNotice::RemapReferences(const platform::CloneMap& map) {
    map.Remap(label);
}

}  // namespace plinkora
