/*
 * Signs and checks tokens made of an id, an expiry and a keyed hash, joined by dots. The name is
 * hashed but not carried in the token, so the checking side must supply the same name. Both
 * directions build the hash through the same helper, which keeps the message layout identical.
 */
#include "platform/services/facebook_token.h"

#include <sodium.h>

#include <stdexcept>

namespace stallora::platform::services {

namespace {

std::string mac(std::string_view key, std::string_view id, std::string_view name,
                std::int64_t expiresSeconds) {
    // sodium_init returns 1 when the library is already set up, so calling it for each hash is
    // fine and only a negative result is a failure.
    if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
    // Fields joined by a line feed, which none of them can hold.
    std::string message = std::string(id) + "\n" + std::string(name) + "\n" + std::to_string(expiresSeconds);
    unsigned char out[crypto_auth_hmacsha256_BYTES];
    crypto_auth_hmacsha256_state state;
    crypto_auth_hmacsha256_init(&state, reinterpret_cast<const unsigned char*>(key.data()), key.size());
    crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(message.data()),
                                  message.size());
    crypto_auth_hmacsha256_final(&state, out);
    // The 32 hash bytes become 43 characters, and the length macro also counts the closing null
    // that the return below relies on.
    char text[sodium_base64_ENCODED_LEN(sizeof out, sodium_base64_VARIANT_URLSAFE_NO_PADDING)];
    sodium_bin2base64(text, sizeof text, out, sizeof out, sodium_base64_VARIANT_URLSAFE_NO_PADDING);
    return text;
}

}  // namespace

std::string signFacebookToken(std::string_view key, std::string_view id, std::string_view name,
                              std::int64_t expiresSeconds) {
    return std::string(id) + "." + std::to_string(expiresSeconds) + "." + mac(key, id, name, expiresSeconds);
}

bool facebookTokenValid(std::string_view key, std::string_view token, std::string_view name,
                        std::int64_t nowSeconds) {
    // The id ends at the first dot, so an id that holds a dot itself would be split in the wrong
    // place.
    auto first = token.find('.');
    auto second = first == std::string_view::npos ? first : token.find('.', first + 1);
    if (second == std::string_view::npos || key.empty()) return false;
    std::string_view id = token.substr(0, first);
    std::string_view expiry = token.substr(first + 1, second - first - 1);
    // At most 12 digits keeps the value at or below 999999999999, so the sum below cannot overflow
    // 64 bits.
    if (id.empty() || expiry.empty() || expiry.size() > 12) return false;
    std::int64_t expires = 0;
    for (char c : expiry) {
        if (c < '0' || c > '9') return false;
        expires = expires * 10 + (c - '0');
    }
    // A token whose expiry equals the current second already counts as expired.
    if (expires <= nowSeconds) return false;
    std::string expected = mac(key, id, name, expires);
    std::string_view given = token.substr(second + 1);
    // sodium_memcmp reads the same number of bytes from both sides, so the sizes must be compared
    // first. Its running time does not depend on where the bytes differ.
    return given.size() == expected.size() &&
           sodium_memcmp(given.data(), expected.data(), expected.size()) == 0;
}

}  // namespace stallora::platform::services
