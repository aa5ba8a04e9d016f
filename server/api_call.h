// One decoded request on its way through the calls, and the small helpers they share for
// reading parameters and building answers. Private to the Api's own files.
#pragma once

#include <atomic>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "server/api.h"

namespace stallora::server {

// Thrown by the helpers below when a request must be refused; the call's step turns it into the
// answer, so nothing runs after a refusal. The game reads "erro" in two places only (a known
// e-mail address with another password; a bonus already granted): every other refusal starts
// with "fail", which the game takes for a failed attempt.
struct Refusal {
    int status;
    std::string reason;
    bool erro = false;
    int retryAfterSeconds = 0;  // sent as Retry-After when above 0
};
Refusal erroRefusal(int status, std::string reason);
Refusal tooManyAttempts(std::int64_t waitMs);

struct Api::Call {
    ApiRequest request;
    Params params;
    std::string mode;
    bool asJson = false;  // login answers a JSON object, refusals included
    mutable std::string account;  // whose session the call carries, once it is known (the log's)
    ApiDone done;

    const std::string* find(std::string_view name) const;
    // The parameter, or nothing when it was not sent.
    std::optional<std::string> text(std::string_view name) const;
    // Sent and not empty, else a refusal.
    std::string requiredText(std::string_view name) const;
    // Sent and not empty, else nothing: the game sends "" for a field it does not have.
    std::optional<std::string> nonEmptyText(std::string_view name) const;
    std::optional<std::int64_t> number(std::string_view name) const;
    std::int64_t requiredNumber(std::string_view name) const;
    // A number, refused outside min..max.
    std::optional<std::int64_t> numberWithin(std::string_view name, std::int64_t min, std::int64_t max) const;

    void answer(ApiReply reply);
    void refuse(const Refusal& refusal);
    // Runs one step of the call: a Refusal or any error thrown by it becomes the answer.
    template <typename F>
    void step(F&& work) {
        try {
            work();
        } catch (const Refusal& refusal) {
            refuse(refusal);
        } catch (const std::exception& e) {
            failed(e.what());
        } catch (...) {
            failed("unknown error");
        }
    }
    // A write's completion: its error, if any, ends the call; else `then` runs as a step.
    template <typename F>
    void afterWrite(std::exception_ptr error, F&& then) {
        step([&] {
            if (error) std::rethrow_exception(error);
            then();
        });
    }

private:
    void failed(const char* what);
    std::atomic<bool> answered_{false};
};

ApiReply textReply(int status, std::string body);
ApiReply jsonReply(int status, const nlohmann::ordered_json& body);
// "done: ..." answers; the game reads what follows the sixth character of a registration.
ApiReply doneReply(const std::string& detail);

}  // namespace stallora::server
