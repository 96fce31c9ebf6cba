// Running one of the project's executables from a test, as a user would: its own process, no shell,
// no display, everything it prints kept.
#pragma once

#include <string>
#include <vector>

namespace vesk::test {

struct ProgramRun {
    int exitStatus = -1;  // -1 when it did not exit normally
    std::string output;   // stdout and stderr, interleaved as written
};

// Runs argv[0] with the arguments argv[1..] and DISPLAY unset; `path`, when given, replaces PATH.
ProgramRun runProgram(std::vector<std::string> argv, const char* path = nullptr);

}  // namespace vesk::test
