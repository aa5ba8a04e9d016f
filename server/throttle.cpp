/*
 * Holds the throttle's decisions apart from their storage: a scope selects its rule from the
 * policy, and that rule, a stored count and the current time give the wait. The clock and the
 * count both come from the caller.
 */
#include "server/throttle.h"

namespace stallora::server {

const char* scopeName(ThrottleScope scope) {
    switch (scope) {
        case ThrottleScope::AccountAddressFailures: return "account-address-failures";
        case ThrottleScope::AccountFailures: return "account-failures";
        case ThrottleScope::AddressFailures: return "address-failures";
        case ThrottleScope::AddressRegistrations: return "address-registrations";
        case ThrottleScope::AddressLogins: return "address-logins";
    }
    return "unknown";
}

const ThrottleRule& ruleFor(const ThrottlePolicy& policy, ThrottleScope scope) {
    switch (scope) {
        case ThrottleScope::AccountAddressFailures: return policy.accountAddressFailures;
        case ThrottleScope::AccountFailures: return policy.accountFailures;
        case ThrottleScope::AddressFailures: return policy.addressFailures;
        case ThrottleScope::AddressRegistrations: return policy.addressRegistrations;
        case ThrottleScope::AddressLogins: break;
    }
    return policy.addressLogins;
}

std::optional<std::int64_t> throttleWaitMs(const ThrottleRule& rule,
                                           const std::optional<ThrottleCount>& counted,
                                           std::int64_t nowMs) {
    if (!counted) return std::nullopt;
    std::int64_t windowEnd = counted->windowStartMs + rule.windowMs;
    // The window's end is exclusive, so a wait is at least 1 ms. With limit 5, windowMs 900000 and
    // a start at 1000, a count of 4 may try; a count of 5 at 601000 waits 300000.
    if (nowMs >= windowEnd || counted->count < rule.limit) return std::nullopt;
    return windowEnd - nowMs;
}

}  // namespace stallora::server
