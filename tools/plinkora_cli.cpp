// plinkora-cli: the puzzle engine from the command line (analysis, self-play, speed).
#include <iostream>
#include <string>
#include <vector>

#include "tools/CliProgram.h"

int main(int argc, char** argv) {
    CliProgram program;
    return program.Run(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
