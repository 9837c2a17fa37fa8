#pragma once

#include <string>
#include <string_view>

namespace platform {

// Messages on stderr quote what the user gave (arguments, file names, script text): control
// characters become '?', so that each message stays one line and cannot move the terminal.
std::string OneLine(std::string_view text);

}  // namespace platform
