/*
 * Holds one set of flags and one random source for the whole process; a chosen source is only
 * borrowed and must outlive its use.
 */
#include "scenes/cooking/level_globals.h"

namespace stallora::cooking {

namespace {
platform::Random* chosenRandom = nullptr;
}

LevelGlobals& globals() {
    static LevelGlobals flags;
    return flags;
}

platform::Random& levelRandom() {
    static platform::Random seeded{0};
    return chosenRandom ? *chosenRandom : seeded;
}

void setLevelRandom(platform::Random* random) { chosenRandom = random; }

}  // namespace stallora::cooking
