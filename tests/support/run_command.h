#pragma once
// Runs a shell command (the real nilo binary) and keeps what it printed on stdout and its exit code.
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace testsupport {

struct CommandResult {
    std::string output;
    int exitCode = -1;
    // The last non-empty line: for nilo --headless, the run's JSON result.
    std::string LastLine() const {
        size_t end = output.find_last_not_of('\n');
        if (end == std::string::npos) return {};
        size_t start = output.rfind('\n', end);
        return output.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1) + 1);
    }
};

inline CommandResult RunCommand(const std::string& command) {
    CommandResult r;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    while (fgets(buf, sizeof buf, p)) r.output += buf;
    const int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace testsupport
