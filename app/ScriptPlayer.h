#pragma once

#include <ostream>
#include <string>

#include "app/FrameDriver.h"
#include "app/Script.h"

namespace plinkora {

// Plays a script's steps in order on the running app; "dump" steps print the state as one
// JSON line on out.
class ScriptPlayer {
public:
    ScriptPlayer(FrameDriver& driver, std::ostream& out) : driver_(driver), out_(out) {}

    // True once every step has been played; false with a message in error at the first
    // step that failed (or when the app stopped first). script and error must outlive it.
    FrameTask<bool> Play(const Script& script, std::string& error);

private:
    FrameTask<bool> PlayStep(const ScriptStep& step, std::string& error);

    FrameDriver& driver_;
    std::ostream& out_;
};

}  // namespace plinkora
