// Keeps secrets out of the client's debug log: the values of auth_token and password are
// masked in parameter texts, URLs and JSON bodies.
#pragma once

#include <string>

namespace stallora::cloud {

inline constexpr const char* kMask = "***";

// "a=1&auth_token=xyz&password=p" -> "a=1&auth_token=***&password=***" (also after a "?").
std::string maskParams(const std::string& text);
// A JSON body has those fields masked at any depth; any other text is masked as parameters.
std::string maskBody(const std::string& body);

}  // namespace stallora::cloud
