/*
 * Stores a row and a column as given, without range checks.
 */
#include "engine/Position.h"

namespace GameTessaroCore {

Position::Position(int r, int c) : row(r), column(c) {}

}  // namespace GameTessaroCore
