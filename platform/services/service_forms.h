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

// Says on the console that a stand-in in its scripted form waits for the script's answer: which
// line gives it, and the form line that shows the desktop's dialog instead, so that a headless run
// that seems to hang tells the person driving it why.
void sayWaitingForScript(const std::string& service, const std::string& what, const std::string& answer,
                         const std::string& otherAnswers, const std::string& dialog);

}  // namespace stallora::platform::services
