#pragma once

#include <cstdint>
#include <vector>

#include "platform/Cloneable.h"
#include "platform/Handle.h"
#include "platform/Image.h"
#include "platform/Random.h"
#include "platform/Routine.h"
#include "platform/Sprite.h"

namespace plinkora {

// The board of the opening scene until the game takes its place: N×N empty cells in the
// grid the layout component sized, a few of which light up in piece colours and fade back.
// It needs a GridLayoutGroup on its object and starts after the layout component has set
// the board side and cell size.
class DemoBoard : public platform::Cloneable<DemoBoard> {
public:
    platform::Sprite emptyCell;
    std::vector<platform::Sprite> pieceCells;
    // The same seed lights the same cells in every run, so headless runs repeat exactly.
    std::uint32_t seed = 1;

    void Start() override;
    int cellCount() const { return static_cast<int>(cells_.size()); }

private:
    platform::Routine LightCells();
    platform::Routine FadeBack(platform::Handle<platform::Image> cell);

    std::vector<platform::Handle<platform::Image>> cells_;
    platform::Random random_;
};

}  // namespace plinkora
