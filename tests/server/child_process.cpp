#include "child_process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

extern char** environ;

namespace stallora::server::testing {

namespace {

// Spawns with standard output and error on a pipe; returns the read end.
pid_t spawn(const std::vector<std::string>& args, int* readEnd) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<char*> argv;
    std::string binary = cloudBinary();
    argv.push_back(binary.data());
    std::vector<std::string> copy = args;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        throw std::runtime_error("cannot start " + binary);
    }
    *readEnd = fds[0];
    return pid;
}

// Reads one line (blocking); false at the end of the output.
bool readLine(int fd, std::string* line) {
    line->clear();
    char c;
    while (read(fd, &c, 1) == 1) {
        if (c == '\n') return true;
        *line += c;
    }
    return !line->empty();
}

int waitFor(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return -WTERMSIG(status);
    return -1;
}

}  // namespace

std::string cloudBinary() { return std::string(STALLORA_BINARY_DIR) + "/server/stallora-cloud"; }

ProgramResult runProgram(const std::vector<std::string>& args) {
    int fd = -1;
    pid_t pid = spawn(args, &fd);
    ProgramResult result;
    char buffer[4096];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0) result.output.append(buffer, n);
    close(fd);
    result.exitCode = waitFor(pid);
    return result;
}

CloudProcess::CloudProcess(const std::string& configPath, const std::string& dbPath) {
    std::vector<std::string> args = {"--config", configPath, "--port", "0"};
    if (!dbPath.empty()) args.insert(args.end(), {"--db", dbPath});
    pid_ = spawn(args, &out_);
    std::string line;
    const std::string marker = "stallora-cloud: serving http://127.0.0.1:";
    while (readLine(out_, &line)) {
        if (line.rfind(marker, 0) == 0) {
            port_ = std::stoi(line.substr(marker.size()));
            servingLine_ = line;
            return;
        }
    }
    throw std::runtime_error("stallora-cloud did not start: " + line);
}

CloudProcess::~CloudProcess() {
    if (pid_ > 0) signalAndWait(SIGKILL);
    if (out_ >= 0) close(out_);
}

int CloudProcess::signalAndWait(int signal) {
    if (pid_ <= 0) return -1;
    kill(pid_, signal);
    int status = waitFor(pid_);
    pid_ = -1;
    return status;
}

std::string CloudProcess::restOfOutput() {
    std::string all, line;
    while (readLine(out_, &line)) all += line + "\n";
    return all;
}

}  // namespace stallora::server::testing
