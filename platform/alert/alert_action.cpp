/*
 * Registers the script action "alert", which parses its first argument as a whole number and
 * passes it to answerAlert. The text returned is the action's result: empty on success, else the
 * reason.
 */
#include "platform/alert/alert_action.h"

#include "platform/alert/native_alert.h"

namespace stallora::platform::alert {

void addAlertAction(automation::ScriptActions& actions) {
    actions.add("alert", {1, 1, [](const automation::ScriptLine& line) -> std::string {
                              int index = 0;
                              if (!automation::parseWholeNumber(line.args[0], index))
                                  return "\"alert\" needs a button number (1 is the first button)";
                              return answerAlert(index);
                          }});
}

}  // namespace stallora::platform::alert
