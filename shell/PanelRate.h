#pragma once

#include <vector>

#include "platform/Cloneable.h"
#include "platform/Handle.h"
#include "platform/Image.h"
#include "platform/Routine.h"

namespace plinkora {

// The rating panel: touching a star lights the stars up to it, stops the panel being
// offered again, and half a second later closes it, opening the store page first when the
// fifth star was touched.
class PanelRate : public platform::Cloneable<PanelRate> {
public:
    static constexpr int kTopStar = 4;

    std::vector<platform::Handle<platform::Image>> buttonStar;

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
