// The headless driver's "alert N": presses button N (from 1) of the front-most open alert.
#pragma once

#include "platform/automation/script.h"

namespace stallora::platform::alert {

void addAlertAction(automation::ScriptActions& actions);

}  // namespace stallora::platform::alert
