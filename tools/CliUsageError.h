#pragma once

#include <stdexcept>

// Bad command-line input: its message is the one line the user sees on stderr (exit status 2).
class CliUsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
