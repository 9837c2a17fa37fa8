#pragma once

#include <functional>
#include <string>

#include "platform/routines/Routine.h"
#include "platform/scene/Cloneable.h"
#include "platform/scene/Handle.h"
#include "platform/widgets/Text.h"

namespace platform {

// A full-screen advert of the local ad network, above the game and taking every touch: a
// house advert card, a countdown, and the close button `AdClose` from the start. A rewarded
// advert earns its reward when its countdown completes (closing earlier is a skip) and then
// waits for AdClose; the others close by themselves when their countdown ends. The shade
// covers the whole window; card and close control fit the canvas. Escape presses AdClose
// and reaches nothing below the advert.
class AdOverlay : public Cloneable<AdOverlay> {
public:
    enum class Kind { Interstitial, Rewarded, AppOpen };

    // Builds the overlay (object "AdOverlay", kept across scene loads) and starts its
    // countdown; onEarned runs when a rewarded countdown completes, onClosed on AdClose.
    static AdOverlay* Open(Kind kind, const std::string& card, double countdownSeconds,
                           std::function<void()> onEarned, std::function<void()> onClosed);
    // The overlay on screen, or null.
    static AdOverlay* Current();

    void Start() override;
    bool HandlesKeys() const override { return true; }
    bool OnKey(Key key) override;
    void Close();
    bool earned() const { return earned_; }

private:
    Routine Countdown();

    Kind kind_ = Kind::Interstitial;
    double countdown_ = 0.0;
    std::function<void()> onEarned_;
    std::function<void()> onClosed_;
    Handle<Text> countdownText_;
    bool earned_ = false;
    bool closed_ = false;
};

}  // namespace platform
