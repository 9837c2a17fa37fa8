#pragma once

#include <stdexcept>

namespace platform {

// Bad command-line input: its message is the one line the user sees on stderr after the
// program's name (exit status 2).
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace platform
