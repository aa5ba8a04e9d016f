// The run's global flags the cooking level reads and writes (`level`, `score`, `sound`, the two
// font names) and its random source, reached through one small adapter.
#pragma once

#include <string>

#include "platform/random.h"

namespace stallora::cooking {

struct LevelGlobals {
    int level = 1;
    long long score = 0;
    bool sound = true;
    std::string numberFontName = "JotiOne-Regular";
    std::string textFontName = "PermanentMarker";
};

LevelGlobals& globals();
// The run's random source; tests put a scripted one in its place (nullptr restores the default).
platform::Random& levelRandom();
void setLevelRandom(platform::Random* random);

}  // namespace stallora::cooking
