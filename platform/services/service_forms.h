// "form store|facebook desktop|scripted": which form a stand-in service answers in (the desktop's
// dialogs, or the script's answers). A recording of the session starts with the forms it had, so
// that its replay, headless, shows the same dialogs and the recorded touches answer them.
#pragma once

#include <string>

#include "platform/automation/script.h"

namespace stallora::platform::services {

void addServiceFormAction(automation::ScriptActions& actions);
// The line that sets a service's form as it is now ("form store desktop"); `service` is "store"
// or "facebook".
std::string serviceFormLine(const std::string& service);

}  // namespace stallora::platform::services
