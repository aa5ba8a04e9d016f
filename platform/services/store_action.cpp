/*
 * Lets a script line answer a store purchase through the same answerPurchase call whatever the
 * outcome. The registered action reads the first argument as the outcome, fills a PurchaseAnswer
 * from the rest of the line and hands it to the run's store. A line it cannot accept returns a
 * message before the store is touched, and an empty string means the answer was passed on.
 */
#include "platform/services/store_action.h"

#include "platform/services/store.h"

namespace stallora::platform::services {

namespace {
// Everything after the first word, as typed.
std::string afterFirstWord(const std::string& rest) {
    // The text must begin with the word itself, since a leading blank would count as the word's
    // end. "failed card  expired" gives "card  expired"; "failed" alone or followed only by blanks
    // gives "".
    std::size_t end = rest.find_first_of(" \t");
    if (end == std::string::npos) return "";
    std::size_t start = rest.find_first_not_of(" \t", end);
    return start == std::string::npos ? "" : rest.substr(start);
}
}  // namespace

void addStoreAction(automation::ScriptActions& actions) {
    actions.add("store", {1, -1, [](const automation::ScriptLine& line) -> std::string {
                              const std::string& word = line.args[0];
                              PurchaseAnswer answer;
                              if (word == "purchased" || word == "restored") {
                                  // The count includes the outcome word, so two arguments mean one
                                  // product.
                                  if (line.args.size() > 2) return "\"store " + word + "\" takes at most one product";
                                  answer.outcome = word == "purchased" ? PurchaseOutcome::Purchased
                                                                       : PurchaseOutcome::Restored;
                                  if (line.args.size() == 2) answer.product = line.args[1];
                              } else if (word == "cancelled") {
                                  if (line.args.size() > 1) return "\"store cancelled\" takes nothing more";
                                  answer.outcome = PurchaseOutcome::Cancelled;
                              } else if (word == "failed") {
                                  answer.outcome = PurchaseOutcome::Failed;
                                  // Taken from the raw rest of the line, not from args, so the
                                  // blanks inside the error text survive.
                                  answer.errorText = afterFirstWord(line.rest);
                              } else {
                                  return "\"store\" needs purchased, restored, cancelled or failed";
                              }
                              store().answerPurchase(answer);
                              return "";
                          }});
}

}  // namespace stallora::platform::services
