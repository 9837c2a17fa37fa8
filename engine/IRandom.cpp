/*
 * Defines the destructor through which any random source can be destroyed.
 */
#include "engine/IRandom.h"

namespace GameTessaroCore {

IRandom::~IRandom() = default;

}  // namespace GameTessaroCore
