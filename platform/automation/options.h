// The command line of both game binaries (headless driver and desktop alike).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"

namespace stallora::platform::automation {

struct LaunchOptions {
    bool headless = false;             // --headless
    std::string documents;             // --documents DIR (saved records)
    std::string config;                // --config FILE
    std::string device = "iphone";     // --device NAME
    bool deviceGiven = false;          // --device was on the command line (a script's own yields)
    std::optional<std::uint64_t> seed; // --seed N
    std::optional<Millis> runMs;       // --run-ms N
    std::string script;                // --script FILE
    std::string record;                // --record FILE (the session's input, as a script)
    std::string program = "stallora";  // the binary's name, for messages and recordings
    std::string assets;                // --assets DIR (searched before the build's assets)
    int pictureThreads = 0;            // --picture-threads N (0: a few, by the machine's cores)
    bool fullscreen = false;           // --fullscreen (a window over the whole desktop)
    bool help = false;                 // --help
    bool version = false;              // --version
};

// Parses the arguments after the program name. On a bad or unknown argument returns false with
// a message naming it.
bool parseOptions(const std::vector<std::string>& args, LaunchOptions& out, std::string& error);
std::string usage(const std::string& program);

}  // namespace stallora::platform::automation
