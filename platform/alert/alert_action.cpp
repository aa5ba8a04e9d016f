#include "platform/alert/alert_action.h"

#include <charconv>

#include "platform/alert/native_alert.h"

namespace stallora::platform::alert {

void addAlertAction(automation::ScriptActions& actions) {
    actions.add("alert", {1, 1, [](const automation::ScriptLine& line) -> std::string {
                              const std::string& word = line.args[0];
                              int index = 0;
                              auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), index);
                              if (ec != std::errc() || end != word.data() + word.size())
                                  return "\"alert\" needs a button number (1 is the first button)";
                              return answerAlert(index);
                          }});
}

}  // namespace stallora::platform::alert
