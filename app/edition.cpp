// Holder of the edition flag.
#include "app/edition.h"

namespace stallora::app {

namespace {
bool zarvikFlag = false;
}

bool zarvik() { return zarvikFlag; }

void setZarvikEdition(bool isZarvik) { zarvikFlag = isZarvik; }

}  // namespace stallora::app
