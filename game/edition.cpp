// The edition flag lives with the other global flags.
#include "game/edition.h"

#include "game/globals.h"

namespace stallora::game {

bool zarvik() { return globals().zarvik; }

void setZarvikEdition(bool isZarvik) { globals().zarvik = isZarvik; }

}  // namespace stallora::game
