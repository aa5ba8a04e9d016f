// The stand-in for Facebook's token issuer, run by the service only under the development switch
// --facebook-stand-in: after the game's Facebook stand-in has signed a person in (its dialog or
// a script's "facebook login"), it asks here for the access token of that Facebook id and name.
// The token is signed with the key that only the service's own configuration holds, so nothing a
// player downloads can make one. A real deployment has no such issuer: it checks the access token
// with Facebook itself (server/README.md).
#pragma once

#include <cstdint>

#include "server/api.h"

namespace stallora::server {

inline constexpr const char* kFacebookStandInPath = "/facebook-stand-in/token";
inline constexpr std::int64_t kStandInTokenLifetimeSeconds = 60 * 60;

// POST with the form fields "id" and "name": {"access_token": ..., "token_type": "bearer",
// "expires_in": 3600}; a refusal otherwise.
ApiReply issueStandInToken(const ApiRequest& request, const std::string& tokenKey, std::int64_t nowMs);

}  // namespace stallora::server
