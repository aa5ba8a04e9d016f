// The touches of the whole-level script (tests/cooking/whole_level.script) for other scripts:
// every touch and tap line, `later` milliseconds later (after a loading scene, say).
#pragma once

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace stallora::cooking::testing {

inline std::string wholeLevelTouches(long later) {
    std::ifstream in(std::string(STALLORA_SOURCE_DIR) + "/tests/cooking/whole_level.script", std::ios::binary);
    std::ostringstream out;
    static const std::regex touch(R"((\d+) ((touch-begin|touch-move|touch-end|tap) .*))");
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (std::regex_match(line, m, touch)) out << std::stol(m[1]) + later << ' ' << m[2] << '\n';
    }
    return out.str();
}

}  // namespace stallora::cooking::testing
