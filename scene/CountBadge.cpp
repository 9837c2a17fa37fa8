/*
 * Each update enables the badge's own image according to whether the linked count text is empty;
 * cloning remaps that link.
 */
#include "scene/CountBadge.h"

#include "platform/scene/GameObject.h"
#include "platform/widgets/Image.h"

namespace plinkora {

void CountBadge::Update() {
    platform::Image* disc = GetComponent<platform::Image>();
    if (disc && count) disc->SetEnabled(!count->text.empty());
}

void CountBadge::RemapReferences(const platform::CloneMap& map) {
    map.Remap(count);
}

}  // namespace plinkora
