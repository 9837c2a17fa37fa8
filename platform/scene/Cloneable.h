#pragma once

#include <memory>

#include "platform/scene/Component.h"

namespace platform {

// Writes Clone for a component: `class Star : public platform::Cloneable<Star> {...};`,
// or `Cloneable<PieceHoldController, PieceController>` to derive from another component.
// The copy is made by Derived's copy constructor, so every field is copied as it is.
template <class Derived, class Base = Component>
class Cloneable : public Base {
public:
    using Base::Base;

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace platform
