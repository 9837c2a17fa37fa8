/*
 * Turns a touch on a star into an instant response and a delayed close. OnClickRate lights the
 * stars, changes the note and stores the opt-out at once, then leaves the rest to RateThenClose,
 * whose id is kept in pending_. NeverShow stores the same opt-out and closes without a delay.
 */
#include "shell/PanelRate.h"

#include <string>

#include "platform/routines/Wait.h"
#include "platform/scene/CloneMap.h"
#include "platform/scene/GameObject.h"
#include "platform/system/UrlOpener.h"
#include "services/DataManager.h"
#include "shell_base/AppLinks.h"

namespace plinkora {

void PanelRate::SetView(int index) {
    for (std::size_t i = 0; i < buttonStar.size(); ++i) {
        if (platform::Image* star = buttonStar[i].get()) {
            // The index counts from zero, so 2 lights the first three stars. The cast keeps the
            // comparison signed: an index of -1 fades them all.
            star->color = static_cast<int>(i) <= index ? platform::Color::White() : kUnlit;
        }
    }
}

void PanelRate::OnEnable() {
    // Puts the ask back, since an earlier touch may have left the thanks in the note.
    if (note) note->text = kAsk;
}

void PanelRate::OnClickRate(int index) {
    SetView(index);
    if (note) note->text = kThanks;
    DataManager::CanShowRate(false);
    if (pending_ != 0) StopRoutine(pending_);
    pending_ = StartRoutine(RateThenClose(index));
}

platform::Routine PanelRate::RateThenClose(int index) {
    co_await platform::WaitForSecondsRealtime(0.5f);
    // From here the routine finishes without another wait, so its id is dropped and a later touch
    // has nothing to stop.
    pending_ = 0;
    if (index == kTopStar) {
        platform::UrlOpener::OpenURL(std::string(AppLinks::StorePagePrefix) +
                                     std::string(AppLinks::PackageIdentifier));
    }
    Close();
}

void PanelRate::Close() {
    gameObject().SetActive(false);
}

void PanelRate::NeverShow() {
    DataManager::CanShowRate(false);
    Close();
}

void PanelRate::RemapReferences(const platform::CloneMap& map) {
    for (auto& star : buttonStar)
        map.Remap(star);
    map.Remap(note);
}

}  // namespace plinkora
