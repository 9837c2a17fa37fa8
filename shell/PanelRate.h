#pragma once

#include <vector>

#include "platform/i18n/Translations.h"
#include "platform/routines/Routine.h"
#include "platform/scene/Cloneable.h"
#include "platform/scene/Handle.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"

namespace plinkora {

// The rating panel: touching a star lights the stars up to it (the others stay in sight,
// faded), thanks the player, stops the panel being offered again, and half a second later
// closes it, opening the store page first when the fifth star was touched.
class PanelRate : public platform::Cloneable<PanelRate> {
public:
    static constexpr int kTopStar = 4;
    // A star not picked: its own picture, faded, so it still reads as a star on either
    // theme's panel.
    static constexpr platform::Color kUnlit = platform::Color::White().WithAlpha(0.3f);
    static constexpr const char* kAsk = platform::N_("Tap a star to rate it.");
    static constexpr const char* kThanks = platform::N_("Thanks for rating!");

    std::vector<platform::Handle<platform::Image>> buttonStar;
    // The line under the title: the ask, then the thanks.
    platform::Handle<platform::Text> note;

    void OnEnable() override;
    void RemapReferences(const platform::CloneMap& map) override;

    void OnClickRate(int index);
    void SetView(int index);
    void Close();
    void NeverShow();
    platform::Routine RateThenClose(int index);

private:
    // A second touch within the half second replaces the first, so the store opens once.
    platform::RoutineId pending_ = 0;
};

}  // namespace plinkora
