#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "tools/CliArguments.h"

// plinkora-cli: its commands, each with its options, read through the shared command line.
// One program reads any number of command lines, each as if it were the first.
class CliProgram {
public:
    CliProgram();
    ~CliProgram();
    CliProgram(const CliProgram&) = delete;
    CliProgram& operator=(const CliProgram&) = delete;

    // args are the words after the program's name. Prints the command's JSON object, the help
    // or the version on out and a failure as one line on err; returns the exit status (0 done,
    // 1 an internal error, 2 bad input).
    int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

    // The options given to the command args name first, checked as Run checks them. Throws
    // UsageError; an empty set for a request for help or the version.
    CliArguments Arguments(const std::vector<std::string>& args);

    // The board and its score, which most commands take.
    static const CliOption kBoard;
    static const CliOption kScore;

private:
    struct Line;
    std::unique_ptr<Line> line_;
};
