/*
 * Lets a script line choose whether the store and the Facebook client answer by dialog or by
 * script, and puts that choice into words for a recording or the console. The action checks its
 * two words with readForm and then calls setForm on the service named. The other two functions
 * only read or print and change nothing.
 */
#include "platform/services/service_forms.h"

#include "platform/log.h"
#include "platform/services/facebook.h"
#include "platform/services/store.h"

namespace stallora::platform::services {

namespace {
// Returns the problem, or an empty text when the line is fine. It reads two arguments without
// checking their number, so it relies on the 2, 2 given at registration.
std::string readForm(const automation::ScriptLine& line) {
    const std::string& service = line.args[0];
    const std::string& form = line.args[1];
    if (service != "store" && service != "facebook") return "\"form\" names the service store or facebook";
    if (form != "desktop" && form != "scripted") return "\"form\" takes desktop or scripted";
    return "";
}
}  // namespace

void addServiceFormAction(automation::ScriptActions& actions) {
    actions.add("form", {2, 2,
                         [](const automation::ScriptLine& line) -> std::string {
                             // The branch below takes anything but "store" as facebook, so a wrong
                             // name must be stopped here.
                             if (std::string problem = readForm(line); !problem.empty()) return problem;
                             bool desktop = line.args[1] == "desktop";
                             if (line.args[0] == "store")
                                 store().setForm(desktop ? StoreForm::Desktop : StoreForm::Scripted);
                             else
                                 facebook().setForm(desktop ? FacebookForm::Desktop : FacebookForm::Scripted);
                             return "";
                         },
                         readForm});
}

// Asks form(), so a default is written out too: without a window and with nothing set, facebook
// gives "form facebook scripted".
std::string serviceFormLine(const std::string& service) {
    bool desktop = service == "store" ? store().form() == StoreForm::Desktop
                                      : facebook().form() == FacebookForm::Desktop;
    return "form " + service + (desktop ? " desktop" : " scripted");
}

void sayWaitingForScript(const std::string& service, const std::string& what, const std::string& answer,
                         const std::string& otherAnswers, const std::string& dialog) {
    std::string name = service == "store" ? "Store" : "Facebook";
    consoleLine(name + ": " + what + " waits for the script's answer, a line \"<ms> " + service + " " + answer +
                "\" (or " + otherAnswers + "); a line \"0 form " + service + " desktop\" shows " + dialog +
                " instead");
}

}  // namespace stallora::platform::services
