// Slows down guessing and floods, with nothing that sleeps: each kind of attempt is counted per
// key in a fixed window, and a key that has used up its window's allowance is refused until the
// window ends. Passwords are counted against the account and address together (a guesser locks
// out only the address it guesses from, never the owner elsewhere), against the address alone,
// and their failures against the account as a whole, whose limit stops only addresses that have
// failed on it: a right password from an address that has not failed still gets through. A
// success clears only its own pair's count, so signing in to one's own account between guesses at
// another's buys nothing, and people behind one address do not lock each other out. The counts
// live in the database, so every replica sees the same.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace stallora::server {

struct ThrottleRule {
    int limit;                // attempts allowed in one window
    std::int64_t windowMs;
};

struct ThrottlePolicy {
    ThrottleRule accountAddressFailures{5, 15 * 60'000}; // passwords for one e-mail address from one address
    ThrottleRule accountFailures{50, 15 * 60'000};       // wrong passwords for one e-mail address, anywhere
    ThrottleRule addressFailures{50, 15 * 60'000};       // wrong passwords, unknown user ids, one address
    ThrottleRule addressRegistrations{30, 60 * 60'000};  // new accounts made from one address
    ThrottleRule addressLogins{600, 60'000};             // logins from one address (a few per player and start)
};

enum class ThrottleScope {
    AccountAddressFailures,  // key: accountAddressKey()
    AccountFailures,
    AddressFailures,
    AddressRegistrations,
    AddressLogins,
};
// The key of an account and an address together.
inline std::string accountAddressKey(const std::string& email, const std::string& address) {
    return address + " " + email;
}
// How the scope is written in the database.
const char* scopeName(ThrottleScope scope);
const ThrottleRule& ruleFor(const ThrottlePolicy& policy, ThrottleScope scope);

struct ThrottleCount {
    std::int64_t windowStartMs = 0;
    std::int64_t count = 0;
};

// How long the key must still wait, or nothing when it may try.
std::optional<std::int64_t> throttleWaitMs(const ThrottleRule& rule,
                                           const std::optional<ThrottleCount>& counted,
                                           std::int64_t nowMs);

}  // namespace stallora::server
