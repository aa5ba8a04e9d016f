// The headless driver's "facebook login|cancel|error": answers the login in progress (or the
// next one) as the person in the sign-in dialog would.
#pragma once

#include "platform/automation/script.h"

namespace stallora::platform::services {

void addFacebookAction(automation::ScriptActions& actions);

}  // namespace stallora::platform::services
