#pragma once

#include "platform/Cloneable.h"
#include "platform/Handle.h"
#include "platform/Text.h"

namespace plinkora {

// The disc behind an item's count: shown only while the count text says something.
class CountBadge : public platform::Cloneable<CountBadge> {
public:
    platform::Handle<platform::Text> count;

    void Update() override;
    void RemapReferences(const platform::CloneMap& map) override;
};

}  // namespace plinkora
