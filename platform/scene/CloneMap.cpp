/*
 * Looks up copies, casting const away so an unmapped original can be returned too.
 */
#include "platform/scene/CloneMap.h"

namespace platform {

Object* CloneMap::Map(const Object* original) const {
    auto it = map_.find(original);
    return it != map_.end() ? it->second : const_cast<Object*>(original);
}

}  // namespace platform
