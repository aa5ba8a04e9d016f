// Runs build/server/stallora-cloud as a real child process: to be killed mid-write, stopped
// by a signal, or asked for its administration commands.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace stallora::server::testing {

std::string cloudBinary();

struct ProgramResult {
    int exitCode = -1;
    std::string output;  // standard output and standard error together
};
// Runs to the end and collects what it printed.
ProgramResult runProgram(const std::vector<std::string>& args);

class CloudProcess {
public:
    // Starts the service on a port of its own choosing and waits for its "serving" line; an
    // empty dbPath leaves the database to the configuration and the defaults.
    CloudProcess(const std::string& configPath, const std::string& dbPath);
    ~CloudProcess();
    CloudProcess(const CloudProcess&) = delete;
    CloudProcess& operator=(const CloudProcess&) = delete;

    int port() const { return port_; }
    // The line that said where it serves.
    const std::string& servingLine() const { return servingLine_; }
    // Sends the signal and waits for the process to end; the exit status, or -signal.
    int signalAndWait(int signal);
    // Everything printed after the "serving" line, up to the end of the process.
    std::string restOfOutput();

private:
    pid_t pid_ = -1;
    int out_ = -1;
    int port_ = 0;
    std::string servingLine_;
};

}  // namespace stallora::server::testing
