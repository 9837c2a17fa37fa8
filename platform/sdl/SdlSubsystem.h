#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Holds SDL subsystems (SDL_INIT_VIDEO, SDL_INIT_AUDIO, ...) initialised for its lifetime.
// SDL counts initialisations per subsystem; the last guard to go also shuts SDL down,
// so nothing SDL allocated outlives the back ends.
class SdlSubsystem {
public:
    explicit SdlSubsystem(std::uint32_t flags);
    ~SdlSubsystem();
    SdlSubsystem(const SdlSubsystem&) = delete;
    SdlSubsystem& operator=(const SdlSubsystem&) = delete;

    // False when SDL refused; error() says why, for the caller's log line.
    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }

private:
    std::uint32_t flags_;
    bool ok_ = false;
    std::string error_;
};

}  // namespace platform
