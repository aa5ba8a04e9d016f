// The headless driver reads the input as a script, with every action and flag the game itself
// registers at start-up. Whatever it is: reading never crashes; a script it takes has its lines
// in order of time, each naming a known action with an accepted number of words; and the lines
// that only move the stage (touches, keys, text) run on it without trouble. Lines that write
// files (screenshot, dump) or change scenes are only read, never run: their paths come from the
// input.
#include <cstdlib>
#include <set>
#include <string>

#include "app/startup.h"
#include "fuzz/sandbox.h"
#include "fuzz/targets.h"
#include "platform/automation/driver.h"
#include "platform/runtime.h"

namespace stallora::fuzz {

namespace {

struct Game {
    Game() {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    platform::Runtime runtime{{.device = "iphone"}};
    platform::automation::LaunchOptions options;
    platform::automation::Driver driver{runtime};
    platform::automation::Launch launch{runtime, options, driver};
    bool started = app::startUp(launch);
};

bool movesTheStageOnly(const std::string& action) {
    static const std::set<std::string> safe = {"tap", "touch-begin", "touch-move", "touch-end", "key", "text"};
    return safe.count(action) != 0;
}

}  // namespace

int headlessScript(const std::uint8_t* data, std::size_t size) {
    sandbox();
    // Never destroyed: the platform's own statics may go first at exit, and a run ends by exit.
    static Game& game = *new Game;
    require(game.started, "the game starts");
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<platform::automation::ScriptLine> lines;
    std::string error;
    if (!platform::automation::parseScript(text, "fuzz.txt", game.driver.actions, lines, error)) {
        require(error.rfind("fuzz.txt:", 0) == 0, "a refusal names the file and line");
        return 0;
    }
    platform::Millis last = 0;
    for (const auto& line : lines) {
        require(line.time >= last, "lines in order of time");
        last = line.time;
        const auto* known = game.driver.actions.find(line.action);
        require(known != nullptr, "only known actions");
        const int n = static_cast<int>(line.args.size());
        require(n >= known->minArgs && (known->maxArgs < 0 || n <= known->maxArgs), "an accepted number of words");
        if (movesTheStageOnly(line.action)) {
            std::string problem = known->handler(line);
            require(!known->check || problem.empty(), "a line its check took runs");
        }
    }
    game.runtime.step(16);
    return 0;
}

}  // namespace stallora::fuzz
