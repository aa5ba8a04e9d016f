/*
 * Turns the settings record and the entered address and password into what the account screen
 * shows and allows, without saving or sending anything. The login state comes from the record and
 * decides how the fields look. checkSave and checkBonus return the first refusal they meet, or
 * None when every check passes. refusalAlert words such a refusal, while outcomeAlert words the
 * end that SaveChain or BonusChain reports. No state is kept between calls.
 */
#include "scenes/account/account_checks.h"

#include <algorithm>

#include "platform/controls/text_field.h"

namespace stallora::account {

namespace {

// Plain range tests on single bytes: the locale plays no part, and the bytes of a multi-byte UTF-8
// character fail them, so accented letters and Chinese characters are refused.
bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool isAddressChar(char c) { return isAsciiLetter(c) || isAsciiDigit(c) || c == '.' || c == '-' || c == '_' || c == '%'; }
bool isPasswordChar(char c) { return isAsciiLetter(c) || isAsciiDigit(c) || c == '-' || c == '.' || c == '_'; }

// True for an empty text as well, so callers rule that out first: emailMatches by its position
// checks, checkSave by its length checks.
template <typename Pred>
bool allOf(std::string_view s, Pred pred) {
    return std::all_of(s.begin(), s.end(), pred);
}

constexpr std::size_t kShortestAsked = 4;     // below this the alert names the range
constexpr std::size_t kLongestRefused = 100;  // from this on the alert names the limit
constexpr std::size_t kShortestPassword = 5;
constexpr std::size_t kLongestPassword = 10;

}  // namespace

// Facebook is asked first, so a record with both a Facebook name and an address counts as a
// Facebook login.
LoginState loginState(const game::Record& settings) {
    if (!game::recordText(settings, "fbusername").empty()) return LoginState::Facebook;
    if (!game::recordText(settings, "email").empty()) return LoginState::Email;
    return LoginState::None;
}

std::string loginStateText(LoginState state, const SetupTexts& texts) {
    switch (state) {
        case LoginState::Facebook: return texts.created + " (" + kFacebookWord + ")";
        case LoginState::Email: return texts.created + " (" + texts.email + ")";
        case LoginState::None: break;
    }
    return texts.noLogin;
}

FieldsLook fieldsLook(const game::Record& settings, const SetupTexts& texts) {
    FieldsLook look;
    if (loginState(settings) == LoginState::Facebook) {
        // Nothing to enter: the account is Facebook's.
        look.email = texts.notApplicable;
        look.emailEditable = false;
        look.password = texts.notApplicable;
        look.passwordMasked = false;
        look.passwordEditable = false;
        look.saveShown = false;
        return look;
    }
    look.email = game::recordText(settings, "email");
    // A saved address locks this field and also removes the save button below, so an address
    // without an account could not be corrected here. SaveChain puts the earlier values back for
    // that reason.
    look.emailEditable = look.email.empty();
    look.password = game::recordText(settings, "password");
    look.passwordEditable = look.password.empty();
    look.saveShown = look.email.empty();
    return look;
}

bool emailMatches(const std::string& email) {
    std::string_view s = email;
    std::size_t at = s.find('@');
    if (at == std::string_view::npos || at == 0) return false;
    // The last part holds letters only, so its "." is the last one of the text.
    std::size_t dot = s.rfind('.');
    if (dot == std::string_view::npos || dot < at + 2 || dot + 1 == s.size()) return false;
    // A second at sign falls into one of these parts and is refused there.
    return allOf(s.substr(0, at), isAddressChar) && allOf(s.substr(at + 1, dot - at - 1), isAddressChar) &&
           allOf(s.substr(dot + 1), isAsciiLetter);
}

SaveRefusal checkSave(bool networkReachable, const std::string& email, const std::string& password) {
    if (!networkReachable) return SaveRefusal::NoNetwork;
    if (!emailMatches(email)) return SaveRefusal::BadEmail;
    std::size_t length = platform::controls::utf8Length(password);
    if (length == 0) return SaveRefusal::EmptyPassword;
    if (length < kShortestAsked) return SaveRefusal::PasswordTooShort;
    if (length >= kLongestRefused) return SaveRefusal::PasswordTooLong;
    // A password of 11 to 99 characters ends here, and so does one of fitting length with a
    // character outside the set, such as "abc+def".
    if (length < kShortestPassword || length > kLongestPassword || !allOf(password, isPasswordChar))
        return SaveRefusal::BadPassword;
    return SaveRefusal::None;
}

BonusRefusal checkBonus(bool networkReachable, const game::Record& settings) {
    if (!networkReachable) return BonusRefusal::NoNetwork;
    if (game::recordText(settings, "userId").empty()) return BonusRefusal::NoLogin;
    // BonusChain sets this mark when the credits are granted and also when the server answers
    // "erro", so either way the bonus is not asked for again.
    if (game::recordBool(settings, "bonus_10000")) return BonusRefusal::AlreadyTaken;
    return BonusRefusal::None;
}

AlertText refusalAlert(SaveRefusal refusal, const SetupTexts& texts) {
    switch (refusal) {
        case SaveRefusal::NoNetwork: return {texts.error, texts.noNetwork};
        case SaveRefusal::BadEmail: return {texts.error, texts.emailError};
        case SaveRefusal::PasswordTooShort: return {texts.passwordError, texts.password + " (4 - 10)"};
        case SaveRefusal::PasswordTooLong: return {texts.passwordError, texts.password + " (<100)"};
        // These take the general password message below. None would get it too, so call this only
        // with a real refusal.
        case SaveRefusal::EmptyPassword:
        case SaveRefusal::BadPassword:
        case SaveRefusal::None: break;
    }
    return {texts.error, texts.passwordError};
}

AlertText refusalAlert(BonusRefusal refusal, const SetupTexts& texts) {
    switch (refusal) {
        case BonusRefusal::NoNetwork: return {texts.error, texts.noNetwork};
        case BonusRefusal::NoLogin: return {texts.error, texts.noLogin};
        case BonusRefusal::AlreadyTaken:
        case BonusRefusal::None: break;
    }
    return {texts.error, texts.bonusTaken};
}

std::optional<AlertText> outcomeAlert(const SaveEnd& end, const SetupTexts& texts) {
    switch (end.outcome) {
        case SaveOutcome::RequestFailed: return AlertText{"", texts.error};
        case SaveOutcome::Refused: return AlertText{texts.error, texts.passwordError};
        case SaveOutcome::ServiceRefused: return AlertText{texts.error, end.serviceText};
        case SaveOutcome::Restored: return AlertText{"", texts.ok};
        case SaveOutcome::RestoreRefused: return AlertText{texts.error, texts.backupLower};
        case SaveOutcome::AccountCreated: return AlertText{"", texts.accountCreated};
        case SaveOutcome::AccountCreatedBackupLater: return AlertText{"", texts.accountCreatedBackupLater};
        // These two give no alert: the caller receives nullopt and has to cope with an end that
        // has no message.
        case SaveOutcome::Unanswered:
        case SaveOutcome::NoProfile: break;
    }
    return std::nullopt;
}

std::optional<AlertText> outcomeAlert(BonusOutcome outcome, const SetupTexts& texts) {
    switch (outcome) {
        case BonusOutcome::Granted: return AlertText{"", texts.ok};
        case BonusOutcome::AlreadyTaken: return AlertText{texts.error, texts.bonusTaken};
        case BonusOutcome::Unanswered:
        case BonusOutcome::NoProfile: break;
    }
    return std::nullopt;
}

}  // namespace stallora::account
