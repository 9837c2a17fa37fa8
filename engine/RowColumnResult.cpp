/*
 * Starts with both lists empty, which stands for no full line.
 */
#include "engine/RowColumnResult.h"

namespace GameTessaroCore {

RowColumnResult::RowColumnResult() = default;

}  // namespace GameTessaroCore
