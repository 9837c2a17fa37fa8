#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "tools/CliArguments.h"

// plinkora-cli: its commands, each with its options, read through the shared command line.
class CliProgram {
public:
    // args are the words after the program's name. Prints the command's JSON object, the help
    // or the version on out and a failure as one line on err; returns the exit status (0 done,
    // 1 an internal error, 2 bad input).
    static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

    // The options given to the command args name first, checked as Run checks them. Throws
    // UsageError; an empty set for a request for help or the version.
    static CliArguments Arguments(const std::vector<std::string>& args);

    // The board and its score, which most commands take.
    static const CliOption kBoard;
    static const CliOption kScore;
};
