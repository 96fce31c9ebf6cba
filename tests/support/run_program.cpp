/*
 * Runs a program in a forked child and collects its exit status and printed text. Output goes to a
 * temporary file, not a pipe, so the child cannot block on a full pipe while the parent sits in
 * waitpid.
 */
#include "tests/support/run_program.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace vesk::test {

ProgramRun runProgram(std::vector<std::string> argv, const char* path) {
    char logName[] = "/tmp/vesk-program-XXXXXX";
    const int logFd = mkstemp(logName);
    ProgramRun run;
    if (logFd < 0) return run;
    std::vector<char*> cargv;
    for (std::string& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);

    const pid_t child = fork();
    if (child == 0) {
        dup2(logFd, STDOUT_FILENO);
        dup2(logFd, STDERR_FILENO);
        unsetenv("DISPLAY");  // the tools need none
        if (path) setenv("PATH", path, 1);
        execv(cargv[0], cargv.data());
        // Reached only when execv fails; _exit keeps the child from flushing stdio buffers copied
        // from the test process.
        _exit(127);
    }
    close(logFd);
    int status = 0;
    if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) run.exitStatus = WEXITSTATUS(status);
    std::ifstream in(logName);
    std::stringstream text;
    text << in.rdbuf();
    run.output = text.str();
    std::remove(logName);
    return run;
}

}  // namespace vesk::test
