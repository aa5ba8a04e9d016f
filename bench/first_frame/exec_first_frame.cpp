// Starts a program and reports how long it took from exec to its first frame on the screen, and
// the longest of its first ten turns, as the program itself says on standard output with
// STALLORA_FRAME_LOG set ("frame-log first-shown NS" on the steady clock, then "frame-log turn
// N MS"). The program is stopped once it has said all that.
// Usage: bench_exec_first_frame PROGRAM [ARG...]   prints "first_frame_ms X longest_turn_ms Y"
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: bench_exec_first_frame PROGRAM [ARG...]\n", stderr);
        return 2;
    }
    int out[2];
    if (pipe(out) != 0) return 1;
    setenv("STALLORA_FRAME_LOG", "1", 1);
    auto started = std::chrono::steady_clock::now();
    pid_t child = fork();
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    close(out[1]);
    FILE* lines = fdopen(out[0], "r");
    long long shownNs = -1;
    int turns = 0;
    double longest = 0;
    char line[512];
    while (turns < 10 && std::fgets(line, sizeof line, lines)) {
        long long ns = 0;
        int n = 0;
        double ms = 0;
        if (std::sscanf(line, "frame-log first-shown %lld", &ns) == 1) shownNs = ns;
        else if (std::sscanf(line, "frame-log turn %d %lf", &n, &ms) == 2) ++turns, longest = ms > longest ? ms : longest;
    }
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    if (shownNs < 0) {
        std::fprintf(stderr, "%s: no first frame reported\n", argv[1]);
        return 1;
    }
    long long startNs = std::chrono::duration_cast<std::chrono::nanoseconds>(started.time_since_epoch()).count();
    std::printf("first_frame_ms %.1f longest_turn_ms %.1f\n", double(shownNs - startNs) / 1e6, longest);
    return 0;
}
