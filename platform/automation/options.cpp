/*
 * Turns the words of the command line into LaunchOptions and builds the help text that describes
 * them. parseOptions() goes through the words once, from left to right, and stops at the first it
 * cannot use, leaving the reason in `error`. It prints nothing and starts nothing: help and
 * version are just flags for the caller to act on. The list in usage() is written by hand beside
 * the chain of comparisons, so a new option needs an entry in both.
 */
#include "platform/automation/options.h"

#include "platform/automation/script.h"
#include "platform/device.h"

namespace stallora::platform::automation {

// `args` must not include the program's own name, which would be refused as an unknown option. An
// option given twice keeps its last value. `out` is filled along the way, so after a false it
// holds whatever came before the bad word.
bool parseOptions(const std::vector<std::string>& args, LaunchOptions& out, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Steps `i` onto the value so that the loop's own step then passes it: with "--seed 5",
        // `i` goes from 0 to 1 here and to 2 in the loop. The next word is taken whatever it looks
        // like, a leading dash included. `a` still refers to the option, so messages name the
        // right word.
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            into = args[++i];
            // An empty folder or file name would quietly mean the current folder, or nothing.
            if (into.empty()) {
                error = a + " needs a value, not an empty one";
                return false;
            }
            return true;
        };
        std::string v;
        if (a == "--headless") {
            out.headless = true;
        } else if (a == "--fullscreen") {
            out.fullscreen = true;
        } else if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--version") {
            out.version = true;
        } else if (a == "--documents") {
            if (!value(out.documents)) return false;
        } else if (a == "--config") {
            if (!value(out.config)) return false;
        } else if (a == "--script") {
            if (!value(out.script)) return false;
        } else if (a == "--record") {
            if (!value(out.record)) return false;
        } else if (a == "--assets") {
            if (!value(out.assets)) return false;
        } else if (a == "--device") {
            if (!value(out.device)) return false;
            // The name alone does not tell whether it came from the command line, so that is noted
            // separately.
            out.deviceGiven = true;
            if (!findDeviceProfile(out.device)) {
                error = "unknown device \"" + out.device + "\" (profiles: " + deviceProfileNames() + ")";
                return false;
            }
        } else if (a == "--seed") {
            std::uint64_t seed = 0;
            if (!value(v)) return false;
            if (!parseWholeNumber(v, seed)) {
                error = "--seed needs a whole number, not \"" + v + "\"";
                return false;
            }
            out.seed = seed;
        } else if (a == "--run-ms") {
            Millis ms = 0;
            if (!value(v)) return false;
            // Zero is accepted; a negative number parses but is refused.
            if (!parseWholeNumber(v, ms) || ms < 0) {
                error = "--run-ms needs a whole number of milliseconds, not \"" + v + "\"";
                return false;
            }
            out.runMs = ms;
        } else if (a == "--picture-threads") {
            int threads = 0;
            if (!value(v)) return false;
            if (!parseWholeNumber(v, threads) || threads < 1 || threads > 16) {
                error = "--picture-threads needs a number of threads from 1 to 16, not \"" + v + "\"";
                return false;
            }
            out.pictureThreads = threads;
        } else {
            // Words are compared whole, so "--seed=5" ends up here, as does a stray word that
            // follows no option.
            error = "unknown option \"" + a + "\"";
            return false;
        }
    }
    return true;
}

std::string usage(const std::string& program) {
    // Also the source of the manual page (help2man): "Usage:" first, then one option a line.
    return "Usage: " + program + " [OPTION]...\n"
           "Plays Stallora, a game about a street-food stall, in a window, or headless for checks.\n"
           "\n"
           "  --headless       no window; offscreen drawing; silent audio; time runs flat out\n"
           "  --documents DIR  folder of the saved records\n"
           "  --config FILE    configuration\n"
           "  --device NAME    device profile: " + deviceProfileNames() + "\n"
           "  --seed N         random seed\n"
           "  --run-ms N       stop after N ms of game time\n"
           "  --script FILE    timed input, one line each: \"<ms> <action> <args>\"\n"
           "  --record FILE    write the session's input as such a script, to play it again with\n"
           "                   --headless --script FILE (text typed into password fields is kept as *)\n"
           "  --assets DIR     pictures and sounds searched here before the build's own\n"
           "  --picture-threads N\n"
           "                   threads that make pictures ahead (default: a few, by the cores)\n"
           "  --fullscreen     the window covers the desktop (F11 toggles it; F3 shows frame figures)\n"
           "  --version        print the version and stop\n"
           "  --help           print this text and stop\n";
}

}  // namespace stallora::platform::automation
