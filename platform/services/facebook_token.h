// The access token of a Facebook stand-in sign-in, and its check. It stands for Facebook's own
// token check: the token names the Facebook id and an expiry and carries an HMAC-SHA256 over the
// id, the name the player registers under and the expiry, with a key that only the cloud
// service's own configuration holds: the service's stand-in issuer signs (development only) and
// its registration checks. The game never signs; it only asks the issuer (platform/services/
// facebook.h). The login name below is all the game side uses of this header.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace stallora::platform::services {

// "<id>.<expiry in Unix seconds>.<base64url HMAC>".
std::string signFacebookToken(std::string_view key, std::string_view id, std::string_view name,
                              std::int64_t expiresSeconds);

// Signed with `key` for `name`, and not yet expired at `nowSeconds`.
bool facebookTokenValid(std::string_view key, std::string_view token, std::string_view name,
                        std::int64_t nowSeconds);

// The name a Facebook player registers under: the Facebook user name, else the id.
inline std::string facebookLoginName(const std::string& id, const std::string& username) {
    return username.empty() ? id : username;
}

}  // namespace stallora::platform::services
