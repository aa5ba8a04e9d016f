/*
 * Answers a token request through a chain of checks (method, key, form, fields, id, name), where
 * the first to fail returns its own status and a JSON "error"; signing happens only after the last
 * one passes.
 */
#include "server/facebook_stand_in.h"

#include "platform/services/facebook_token.h"
#include "server/api_call.h"
#include "server/profile_fields.h"

namespace stallora::server {

namespace {

ApiReply refusal(int status, const std::string& reason) { return jsonReply(status, {{"error", reason}}); }

// The first match wins when a field is repeated. The pointer leads into `params`, so it is good
// only while that list lives unchanged.
const std::string* field(const Params& params, std::string_view name) {
    for (const auto& [key, value] : params) {
        if (key == name) return &value;
    }
    return nullptr;
}

}  // namespace

ApiReply issueStandInToken(const ApiRequest& request, const std::string& tokenKey, std::int64_t nowMs) {
    if (request.method != "POST") return refusal(405, "POST the id and name");
    if (tokenKey.empty()) return refusal(503, "no facebook.tokenKey in the service's configuration");
    auto params = parseForm(request.body);
    if (!params) return refusal(400, "malformed parameters");
    const std::string* id = field(*params, "id");
    const std::string* name = field(*params, "name");
    if (!id || !name || id->empty() || name->empty()) return refusal(400, "id and name are needed");
    // The token carries the id in the clear and both end up in a registration: short, printable.
    if (id->size() > 40 || !isWord(*id, 40, isNameChar)) return refusal(400, "the id is letters and digits");
    // The UTF-8 check must stay first: the two calls after it decode the text on the assumption
    // that it is valid.
    if (!isValidUtf8(*name) || characterCount(*name) > kMaxNameCharacters || !isShowableName(*name)) {
        return refusal(400, "the name cannot be shown");
    }
    // Milliseconds become whole seconds before the lifetime is added: nowMs 5'900 gives 5 + 3600 =
    // 3605.
    const std::int64_t expires = nowMs / 1000 + kStandInTokenLifetimeSeconds;
    return jsonReply(200, {{"access_token", platform::services::signFacebookToken(tokenKey, *id, *name, expires)},
                           {"token_type", "bearer"},
                           {"expires_in", kStandInTokenLifetimeSeconds}});
}

}  // namespace stallora::server
