// The rating panel's look: the stars a player did not pick stay in sight, and the line under
// the title thanks the player once a star is touched.
#include <gtest/gtest.h>

#include "platform/prefs/PrefsScope.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"
#include "platform/system/RecordingUrlOpener.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "shell/PanelRate.h"

namespace plinkora {
namespace {

using platform::Color;
using platform::GameObject;

// The light a star's picture gives off with its tint, by its tint's colour and strength.
double Shown(Color tint) {
    return (0.2126 * tint.r + 0.7152 * tint.g + 0.0722 * tint.b) * tint.a;
}

TEST(RatePanelLook, StarsNotPickedFadeButNeverTurnBlack) {
    platform::Runtime runtime;
    platform::PrefsScope prefs;
    platform::RecordingUrlOpener urls;
    GameObject* panel = GameObject::Create("PanelRate");
    panel->SetActive(false);
    auto* rate = panel->AddComponent<PanelRate>();
    for (int i = 0; i < 5; ++i) {
        rate->buttonStar.emplace_back(
            GameObject::Create("buttonStar", panel)->AddComponent<platform::Image>());
    }
    rate->note = GameObject::Create("RateNote", panel)->AddComponent<platform::Text>();
    panel->SetActive(true);
    runtime.Frame();
    EXPECT_EQ(rate->note->text, PanelRate::kAsk);

    rate->OnClickRate(1);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const Color tint = rate->buttonStar[static_cast<std::size_t>(i)]->color;
        if (i <= 1) {
            EXPECT_EQ(tint, Color::White());
            continue;
        }
        // Its own colours, fainter: not a black silhouette, and plainly less than a lit one.
        EXPECT_EQ(tint.r, 1.0f);
        EXPECT_EQ(tint.g, 1.0f);
        EXPECT_EQ(tint.b, 1.0f);
        EXPECT_GT(Shown(tint), 0.15);
        EXPECT_LT(Shown(tint), 0.5 * Shown(Color::White()));
    }
    EXPECT_EQ(rate->note->text, PanelRate::kThanks);
    // Opened again, it asks again.
    panel->SetActive(false);
    panel->SetActive(true);
    EXPECT_EQ(rate->note->text, PanelRate::kAsk);
}

}  // namespace
}  // namespace plinkora
