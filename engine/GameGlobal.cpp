/*
 * Holds the evaluation counter that concurrent deals add to, starting at 0.
 */
#include "engine/GameGlobal.h"

namespace GameTessaroCore {

std::atomic<std::uint64_t> GameGlobal::EvalCount{0};

}  // namespace GameTessaroCore
