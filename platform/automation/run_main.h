// The game's main loop as a library call: parses the command line, makes the runtime (a window,
// or offscreen for --headless), lets the game set itself up, then runs, with a script if given.
#pragma once

#include <functional>

#include "platform/automation/driver.h"
#include "platform/automation/options.h"
#include "platform/runtime.h"

namespace stallora::platform::automation {

// What the game's start-up receives: the runtime, the parsed options (documents folder, config,
// seed ...) and the driver, where it registers its flags and extra script actions.
struct Launch {
    Runtime& runtime;
    const LaunchOptions& options;
    Driver& driver;
};

// The start-up registers scenes, flags and actions and asks for the first scene. Returning false
// ends the run with exit status 1 (it should have said why on the console).
using SetupFunction = std::function<bool(Launch&)>;

// Returns the process exit status: 0 after a normal end, 2 for bad options or a failing script.
int runMain(int argc, char** argv, const SetupFunction& setup);
// The same with the options already parsed (tests use it).
int runLaunch(const LaunchOptions& options, const SetupFunction& setup);

}  // namespace stallora::platform::automation
