// The edition flag lives with the other global flags.
#include "app/edition.h"

#include "app/globals.h"

namespace stallora::app {

bool zarvik() { return globals().zarvik; }

void setZarvikEdition(bool isZarvik) { globals().zarvik = isZarvik; }

}  // namespace stallora::app
