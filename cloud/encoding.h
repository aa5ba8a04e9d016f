// The text encodings of the cloud service's wire: form encoding, Base64 and the Basic
// authorization value.
#pragma once

#include <string>
#include <string_view>

namespace stallora::cloud {

// Form encoding: a line feed becomes CR LF, every byte but ASCII letters, digits and the space
// becomes %XX (uppercase hex), then every space becomes "+".
std::string urlEncode(std::string_view text);

// Standard Base64 (A-Z a-z 0-9 + /, "=" padding).
std::string base64Encode(std::string_view bytes);
// Lenient decoder: drops every character outside the alphabet, ignores "=", and drops a
// trailing group of fewer than 8 bits.
std::string base64Decode(std::string_view text);

// "Basic " + Base64(user + ":" + password).
std::string basicAuthHeader(std::string_view user, std::string_view password);

}  // namespace stallora::cloud
