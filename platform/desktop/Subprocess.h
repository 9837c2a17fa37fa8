#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

// Runs a program with an argument vector (looked up in PATH, never through a shell), its
// input and output on /dev/null, and waits at most timeoutMs for it; the exit status, or
// nothing when it could not start, was killed by a signal or ran too long (then killed).
class Subprocess {
public:
    static std::optional<int> Run(const std::vector<std::string>& argv, int timeoutMs);
};

}  // namespace platform
