#pragma once

#include "gameplay/PieceController.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Math.h"
#include "platform/widgets/Image.h"

namespace plinkora {

// A tray piece that can be marked as held: an indicator image shows whether holding is
// possible, and the piece's own image takes the pointer only while it is held.
class PieceHoldController : public platform::Cloneable<PieceHoldController, PieceController> {
public:
    bool isHold = false;
    bool canHold = false;
    platform::Handle<platform::Image> imageHold;
    platform::Color colorHold = platform::Color::Rgba8(255, 214, 92);
    platform::Color colorNormal = platform::Color::White();

    void RemapReferences(const platform::CloneMap& map) override;

    void SetHold(bool isHold);
    void SetCanHold(bool canHold);
};

}  // namespace plinkora
