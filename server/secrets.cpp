#include "server/secrets.h"

#include <sodium.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <cctype>
#include <stdexcept>
#include <vector>

namespace stallora::server {

namespace {

std::string toHex(const unsigned char* data, std::size_t size) {
    std::string hex(size * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), data, size);
    hex.pop_back();
    return hex;
}

std::array<unsigned char, crypto_generichash_BYTES> digest(std::string_view text) {
    std::array<unsigned char, crypto_generichash_BYTES> out{};
    crypto_generichash(out.data(), out.size(), reinterpret_cast<const unsigned char*>(text.data()),
                       text.size(), nullptr, 0);
    return out;
}

}  // namespace

void initSecrets() {
    if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
}

std::string hashPassword(std::string_view password, HashCost cost) {
    char out[crypto_pwhash_STRBYTES];
    auto ops = cost == HashCost::Interactive ? crypto_pwhash_OPSLIMIT_INTERACTIVE
                                             : crypto_pwhash_OPSLIMIT_MIN;
    auto mem = cost == HashCost::Interactive ? crypto_pwhash_MEMLIMIT_INTERACTIVE
                                             : crypto_pwhash_MEMLIMIT_MIN;
    if (crypto_pwhash_str_alg(out, password.data(), password.size(), ops, mem,
                              crypto_pwhash_ALG_ARGON2ID13) != 0) {
        throw std::runtime_error("out of memory while hashing a password");
    }
    return out;
}

bool verifyPassword(const std::string& hash, std::string_view password) {
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

std::string randomHex(std::size_t bytes) {
    std::vector<unsigned char> raw(bytes);
    randombytes_buf(raw.data(), raw.size());
    std::string hex = toHex(raw.data(), raw.size());
    sodium_memzero(raw.data(), raw.size());
    return hex;
}

std::string tokenDigest(std::string_view token) {
    auto d = digest(token);
    return toHex(d.data(), d.size());
}

bool sameSecret(std::string_view a, std::string_view b) {
    // Digests have one length, so neither the length nor the first differing byte shows.
    auto da = digest(a);
    auto db = digest(b);
    return sodium_memcmp(da.data(), db.data(), da.size()) == 0;
}

static_assert(crypto_generichash_BYTES == std::tuple_size_v<decltype(digest(""))>);

KnownSecret::KnownSecret(std::string_view secret) {
    auto d = digest(secret);
    std::copy(d.begin(), d.end(), digest_.begin());
}

bool KnownSecret::matches(std::string_view text) const {
    auto d = digest(text);
    return d.size() == digest_.size() && sodium_memcmp(d.data(), digest_.data(), d.size()) == 0;
}

std::string basicAuthHeader(std::string_view user, std::string_view password) {
    std::string plain = std::string(user) + ":" + std::string(password);
    std::string encoded(sodium_base64_ENCODED_LEN(plain.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(encoded.data(), encoded.size(), reinterpret_cast<const unsigned char*>(plain.data()),
                      plain.size(), sodium_base64_VARIANT_ORIGINAL);
    encoded.resize(std::strlen(encoded.c_str()));
    sodium_memzero(plain.data(), plain.size());
    return "Basic " + encoded;
}

std::optional<std::pair<std::string, std::string>> parseBasicAuth(std::string_view header) {
    constexpr std::string_view scheme = "Basic ";
    if (header.size() <= scheme.size() || header.size() > 1024) return std::nullopt;
    for (std::size_t i = 0; i < scheme.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(header[i])) !=
            std::tolower(static_cast<unsigned char>(scheme[i]))) {
            return std::nullopt;
        }
    }
    std::string_view encoded = header.substr(scheme.size());
    std::vector<unsigned char> decoded(encoded.size());
    std::size_t length = 0;
    if (sodium_base642bin(decoded.data(), decoded.size(), encoded.data(), encoded.size(), nullptr,
                          &length, nullptr, sodium_base64_VARIANT_ORIGINAL) != 0) {
        return std::nullopt;
    }
    std::string text(decoded.begin(), decoded.begin() + static_cast<std::ptrdiff_t>(length));
    auto colon = text.find(':');
    if (colon == std::string::npos) return std::nullopt;
    return std::make_pair(text.substr(0, colon), text.substr(colon + 1));
}

std::string accountLogTag(std::string_view userId) { return "acct:" + tokenDigest(userId).substr(0, 12); }

bool isAccountLogTag(std::string_view text) {
    if (text.size() != 17 || text.rfind("acct:", 0) != 0) return false;
    for (char c : text.substr(5)) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

}  // namespace stallora::server
