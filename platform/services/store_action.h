// The headless driver's "store purchased|restored [PRODUCT]", "store cancelled" and
// "store failed [TEXT]": answers the pending purchase (or the next one) as the person in the
// test store's dialog would. PRODUCT defaults to the product asked for; TEXT is the failure's
// error text (none: a failure without text).
#pragma once

#include "platform/automation/script.h"

namespace stallora::platform::services {

void addStoreAction(automation::ScriptActions& actions);

}  // namespace stallora::platform::services
