// One decoded request as the call handlers see it, and the small helpers they share for reading
// parameters and building answers. Private to the Api's own files.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "server/api.h"

namespace stallora::server {

// Thrown by the helpers below when a request must be refused; Api::handle turns it into the
// answer, so no handler writes anything after a refusal.
struct Refusal {
    int status;
    std::string reason;
};

struct Api::Call {
    const ApiRequest& request;
    Params params;
    std::string mode;

    const std::string* find(std::string_view name) const;
    // The parameter, or nothing when it was not sent.
    std::optional<std::string> text(std::string_view name) const;
    // Sent and not empty, else a refusal.
    std::string requiredText(std::string_view name) const;
    // Sent and not empty, else nothing: the game sends "" for a field it does not have.
    std::optional<std::string> nonEmptyText(std::string_view name) const;
    std::optional<std::int64_t> number(std::string_view name) const;
    std::int64_t requiredNumber(std::string_view name) const;
};

ApiReply textReply(int status, std::string body);
ApiReply jsonReply(int status, const nlohmann::ordered_json& body);
// "done: ..." answers; the game reads what follows the sixth character of a registration.
ApiReply doneReply(const std::string& detail);

}  // namespace stallora::server
