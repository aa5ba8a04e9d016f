/*
 * Checks the text helpers of the cloud layer: form encoding, Base64 in both directions, the Basic
 * authorization header, the masking of log text and the rule for accepting a base address. Most
 * tests walk a table of inputs and expected results with EXPECT checks, which do not stop the
 * test, so one wrong row does not hide the rows after it. The tests share no state and need no
 * fixture or server.
 */
#include "cloud/encoding.h"

#include <gtest/gtest.h>

#include "cloud/log_mask.h"
#include "cloud/transport_policy.h"

namespace stallora::cloud {
namespace {

TEST(UrlEncode, EncodesEveryByteButLettersDigitsAndSpace) {
    struct Case {
        std::string in, out;
    };
    // A space becomes "+", so a real plus has to become "%2B" to stay distinct. Bytes are encoded
    // one at a time: the two bytes C3 A9 give two escapes. The explicit length 3 keeps the zero
    // byte, where a plain literal would end after "a".
    const Case cases[] = {
        {"", ""},
        {"a b", "a+b"},
        {"a.b", "a%2Eb"},
        {"\n", "%0D%0A"},
        {"a\r\nb", "a%0D%0D%0Ab"},  // an existing CR stays, the LF gains its own
        {"\xC3\xA9", "%C3%A9"},
        {"-_~@+%&=", "%2D%5F%7E%40%2B%25%26%3D"},
        {"Zz09", "Zz09"},
        {std::string("a\0b", 3), "a%00b"},
        {"\xFF", "%FF"},
    };
    for (const Case& c : cases) EXPECT_EQ(urlEncode(c.in), c.out) << c.in;
}

TEST(Base64, EncodesWithPadding) {
    struct Case {
        std::string in, out;
    };
    // One byte is 8 bits, so it needs two characters and two "=": "a" is 01100001, split into
    // 011000 (Y) and 010000 (Q).
    const Case cases[] = {
        {"", ""},
        {"a", "YQ=="},
        {"ab", "YWI="},
        {"abc", "YWJj"},
        {"abcd", "YWJjZA=="},
        {"\xFF\xFE\xFD", "//79"},
        {std::string("\0\0", 2), "AAA="},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(base64Encode(c.in), c.out);
        EXPECT_EQ(base64Decode(c.out), c.in);
    }
}

TEST(Base64, DecoderSkipsStrayCharactersAndShortTails) {
    struct Case {
        std::string in, out;
    };
    // Each accepted character adds 6 bits and only full bytes come out. "YQ" holds 12 bits, which
    // gives one byte and drops 4. Malformed input is not reported: "!!!" decodes to the same empty
    // text as "".
    const Case cases[] = {
        {"YW\nJj", "abc"},      // line breaks dropped
        {"Y W*J j", "abc"},     // any stray character dropped
        {"YWJj====", "abc"},    // "=" ignored wherever it stands
        {"Y=W=I", "ab"},        // even in the middle
        {"YQ", "a"},            // no padding needed
        {"Y", ""},              // 6 bits: less than a byte, dropped
        {"YWJjZ", "abc"},       // trailing 6 bits dropped
        {"!!!", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(base64Decode(c.in), c.out) << c.in;
}

TEST(BasicAuthHeader, IsBase64OfUserColonPassword) {
    EXPECT_EQ(basicAuthHeader("Aladdin", "open sesame"), "Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==");
    // The colon is encoded even when both parts are empty, and "Og==" is that single character.
    EXPECT_EQ(basicAuthHeader("", ""), "Basic Og==");
}

TEST(LogMask, HidesTokensAndPasswords) {
    struct Case {
        std::string in, out;
    };
    // The parameter name must match as a whole, so "my_password" keeps its value. Masking stops at
    // the next "&".
    const Case params[] = {
        {"auth_token=abc&mode=x", "auth_token=***&mode=x"},
        {"a=1&password=p%40ss", "a=1&password=***"},
        {"auth_token=&mode=x", "auth_token=&mode=x"},  // nothing to hide
        {"http://h/g/get.php?auth_token=abc&userId=7", "http://h/g/get.php?auth_token=***&userId=7"},
        {"my_password=x&xauth_token=y", "my_password=x&xauth_token=y"},
        {"done", "done"},
    };
    for (const Case& c : params) EXPECT_EQ(maskParams(c.in), c.out);
    EXPECT_EQ(maskBody(R"({"auth_token":"secret","x":1})"), R"({"auth_token":"***","x":1})");
    // "n" comes before "password" in the result because a masked body is written out again with
    // its keys sorted.
    EXPECT_EQ(maskBody(R"([{"password":"pw","n":[{"auth_token":"t"}]}])"),
              R"([{"n":[{"auth_token":"***"}],"password":"***"}])");
    EXPECT_EQ(maskBody(R"([ {"a": 1} ])"), R"([ {"a": 1} ])");  // untouched bodies keep their form
    // Too deep to walk: masked as text, never recursed into.
    const std::string deep = std::string(100'000, '[') + R"("auth_token=secret")" + std::string(100'000, ']');
    EXPECT_EQ(maskBody(deep).find("secret"), std::string::npos);
}

TEST(TransportPolicy, PlainHttpOnlyForLoopbackUnlessAllowed) {
    struct Case {
        std::string url;
        bool allowInsecure;
        bool accepted;
    };
    const Case cases[] = {
        {"https://cloud.example.com/g", false, true},
        {"HTTPS://cloud.example.com/g", false, true},
        {"http://127.0.0.1:8787/g", false, true},
        {"http://127.1.2.3/g", false, true},
        {"http://localhost:8787/g", false, true},
        {"http://[::1]:8787/g", false, true},
        {"http://cloud.example.com/g", false, false},
        {"http://cloud.example.com/g", true, true},
        {"http://127.0.0.1.evil.com/g", false, false},
        {"http://127.0.0.1@evil.com/g", false, false},
        {"http://128.0.0.1/g", false, false},
        {"http://127.0.0.256/g", false, false},
        {"cloud.example.com/g", true, false},
        {"ftp://127.0.0.1/g", true, false},
        {"", true, false},
        {"https:///g", false, false},
    };
    for (const Case& c : cases) {
        // An empty text means accepted; otherwise it is the reason, which is printed when the
        // check fails.
        const std::string refusal = checkBaseAddress(c.url, c.allowInsecure);
        EXPECT_EQ(refusal.empty(), c.accepted) << c.url << ": " << refusal;
    }
}

}  // namespace
}  // namespace stallora::cloud
