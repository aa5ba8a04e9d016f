// Command-line option lookup.
#include "app/command_line.h"

namespace stallora::app {

std::optional<std::string> optionValue(int argc, const char* const* argv, std::string_view flag) {
    std::optional<std::string> value;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == flag && i + 1 < argc) {
            // Stepping i past the value keeps it from being read as a flag itself. A flag that is
            // the last argument has no value and is ignored, as is "--config=".
            value = argv[++i];
        } else if (arg.size() > flag.size() + 1 && arg.substr(0, flag.size()) == flag && arg[flag.size()] == '=') {
            value = std::string(arg.substr(flag.size() + 1));
        }
    }
    return value;
}

}  // namespace stallora::app
