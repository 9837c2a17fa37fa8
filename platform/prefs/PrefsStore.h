#pragma once

#include <string>

#include "platform/prefs/PrefsBackend.h"

namespace platform {

// A game's store as the frame loop runs it: the values and rows of PrefsBackend, committed
// once a frame, one instance per store. SQLite on the desktop; memory for tests and hosts
// that keep nothing.
class PrefsStore : public PrefsBackend {
public:
    // Writes what changed since the last commit as one whole: it lands entirely or not at
    // all. False when it could not; the changes stay to be tried again, and SaveProblem says
    // why meanwhile.
    virtual bool Commit() = 0;
    // Another running game holds the store: it was neither read nor may be written.
    virtual bool inUse() const = 0;
    // False when the values live in memory only, whatever the store meant to do.
    virtual bool durable() const = 0;
    // The stored values were read (none to read counts, for a new store).
    virtual bool loaded() const = 0;
    // Changes this run made that are not stored.
    virtual bool unsaved() const = 0;
    // Where the store lives (a file's path), for the lines a player or a log reads.
    virtual std::string Describe() const = 0;
};

}  // namespace platform
