#pragma once

#include "platform/cli/OneLine.h"

namespace plinkora {

// The game's messages quote what the user gave the way its command line does.
using platform::OneLine;

}  // namespace plinkora
