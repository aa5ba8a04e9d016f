// The account screen's rules, apart from its view: the login state, what the fields show and
// whether they can be edited, the checks of a save and of the bonus in their order, and the
// alert each refusal or outcome shows.
#pragma once

#include <optional>
#include <string>

#include "game/records.h"
#include "scenes/account/account_texts.h"

namespace stallora::account {

// How the progress is backed up, worked out once when the screen is built.
enum class LoginState { Facebook, Email, None };
LoginState loginState(const game::Record& settings);
// "Created (Facebook)", "Created (Email)" or "No login", in the screen's language.
std::string loginStateText(LoginState state, const SetupTexts& texts);

// What the two fields show and allow, and whether the save button is there.
struct FieldsLook {
    std::string email;
    bool emailEditable = true;
    std::string password;     // the field's text (shown masked when passwordMasked)
    bool passwordMasked = true;
    bool passwordEditable = true;
    bool saveShown = true;
};
FieldsLook fieldsLook(const game::Record& settings, const SetupTexts& texts);

// The whole text: letters, digits, ".", "-", "_" or "%" (at least one), an at sign, the same
// (at least one), then "." and letters up to the end. No "+", no space.
bool emailMatches(const std::string& email);

// The checks of a save, in their order; the first that fails stops the save.
enum class SaveRefusal { None, NoNetwork, BadEmail, EmptyPassword, PasswordTooShort, PasswordTooLong, BadPassword };
SaveRefusal checkSave(bool networkReachable, const std::string& email, const std::string& password);

// The checks of the bonus, in their order.
enum class BonusRefusal { None, NoNetwork, NoLogin, AlreadyTaken };
BonusRefusal checkBonus(bool networkReachable, const game::Record& settings);

// How a save's chain ended.
enum class SaveOutcome {
    RequestFailed,   // the registration got no answer
    Refused,         // "erro": the e-mail address is known and the password does not match
    ServiceRefused,  // "fail: " and the service's reason (too many attempts, busy): shown as it is
    Unanswered,      // a registration answer that is none of these
    Restored,        // the server's progress is now on this phone
    RestoreRefused,  // the local total is higher: nothing restored, the credentials cleared
    NoProfile,       // the profile request failed or held no profile
    AccountCreated,  // a new account took this phone's progress, and it is backed up
    AccountCreatedBackupLater,  // a new account took it; its backup failed, the next start sends it
};
struct SaveEnd {
    SaveOutcome outcome = SaveOutcome::Unanswered;
    std::string serviceText;  // the service's reason (ServiceRefused)
};
// How the bonus chain ended.
enum class BonusOutcome { Granted, AlreadyTaken, Unanswered, NoProfile };

struct AlertText {
    std::string title;
    std::string message;
    bool operator==(const AlertText&) const = default;
};
AlertText refusalAlert(SaveRefusal refusal, const SetupTexts& texts);
AlertText refusalAlert(BonusRefusal refusal, const SetupTexts& texts);
std::optional<AlertText> outcomeAlert(const SaveEnd& end, const SetupTexts& texts);
std::optional<AlertText> outcomeAlert(BonusOutcome outcome, const SetupTexts& texts);

// The credits the bonus adds, once per account.
inline constexpr long long kBonusCredits = 10000;

}  // namespace stallora::account
