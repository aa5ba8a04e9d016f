// Passwords, session tokens and the service keys: argon2id hashing, random tokens, digests for
// storage, and comparisons that take the same time whatever the input.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace stallora::server {

enum class HashCost { Interactive, Minimum };  // Minimum only for tests

// Throws when libsodium cannot start (no entropy source).
void initSecrets();

std::string hashPassword(std::string_view password, HashCost cost = HashCost::Interactive);
bool verifyPassword(const std::string& hash, std::string_view password);

// Lowercase hex of `bytes` random bytes.
std::string randomHex(std::size_t bytes);
// What the database keeps of a session token: its BLAKE2b digest in hex.
std::string tokenDigest(std::string_view token);

// How the request log names an account: "acct:" and 12 hex digits of a digest of its user id
// (the id itself signs in, so it is never logged); the administration commands take it as USER.
std::string accountLogTag(std::string_view userId);
bool isAccountLogTag(std::string_view text);
// Equal-time comparison of two texts of any length.
bool sameSecret(std::string_view a, std::string_view b);

// A secret kept only as its digest, for equal-time comparisons with many texts: each costs one
// digest of the text.
class KnownSecret {
public:
    explicit KnownSecret(std::string_view secret);
    bool matches(std::string_view text) const;

private:
    std::array<unsigned char, 32> digest_{};
};

// The "Basic ..." header value for a user name and password, as HTTP clients write it.
std::string basicAuthHeader(std::string_view user, std::string_view password);

// The user name and password of an "Authorization: Basic ..." header value.
std::optional<std::pair<std::string, std::string>> parseBasicAuth(std::string_view header);

}  // namespace stallora::server
