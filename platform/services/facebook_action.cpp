/*
 * Turns one word of a script line into a LoginAnswer and passes it straight to the run's Facebook
 * client. An unknown word returns the error text before the client is reached, so its state stays
 * as it was.
 */
#include "platform/services/facebook_action.h"

#include "platform/services/facebook.h"

namespace stallora::platform::services {

void addFacebookAction(automation::ScriptActions& actions) {
    actions.add("facebook", {1, 1, [](const automation::ScriptLine& line) -> std::string {
                                 const std::string& word = line.args[0];
                                 LoginAnswer answer;
                                 if (word == "login") answer = LoginAnswer::Login;
                                 else if (word == "cancel") answer = LoginAnswer::Cancel;
                                 else if (word == "error") answer = LoginAnswer::Error;
                                 else return "\"facebook\" needs login, cancel or error";
                                 // With no user given, answerLogin falls back to its default, the
                                 // scripted user.
                                 facebook().answerLogin(answer);
                                 return "";
                             }});
}

}  // namespace stallora::platform::services
