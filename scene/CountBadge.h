#pragma once

#include "platform/scene/Cloneable.h"
#include "platform/scene/Handle.h"
#include "platform/widgets/Text.h"

namespace plinkora {

// The disc behind an item's count: shown only while the count text says something.
class CountBadge : public platform::Cloneable<CountBadge> {
public:
    platform::Handle<platform::Text> count;

    void Update() override;
    void RemapReferences(const platform::CloneMap& map) override;
};

}  // namespace plinkora
