/*
 * Keeps each request twice: in a permanent log, and in a waiting queue until it is answered or
 * failed. Either outcome moves the oldest match to a ready queue, and only poll() runs completions
 * from there, so none runs inside the call that settles it.
 */
#include "platform/net/scripted_http_client.h"

namespace stallora::platform::net {

void ScriptedHttpClient::send(HttpRequest request, HttpCompletion completion) {
    // Copied first, because the next line moves the request away.
    sent_.push_back(request);
    waiting_.push_back({std::move(request), std::move(completion)});
}

std::vector<HttpRequest> ScriptedHttpClient::waiting() const {
    std::vector<HttpRequest> out;
    for (const auto& w : waiting_) out.push_back(w.request);
    return out;
}

bool ScriptedHttpClient::finish(const std::string& urlPart, HttpResult result) {
    for (auto it = waiting_.begin(); it != waiting_.end(); ++it) {
        if (it->request.url.find(urlPart) == std::string::npos) continue;
        ready_.emplace_back(std::move(result), std::move(it->completion));
        waiting_.erase(it);
        return true;
    }
    return false;
}

bool ScriptedHttpClient::answer(const std::string& urlPart, std::string body, long status) {
    HttpResult r;
    r.body = std::move(body);
    r.status = status;
    return finish(urlPart, std::move(r));
}

bool ScriptedHttpClient::fail(const std::string& urlPart, std::string error) {
    HttpResult r;
    r.error = error.empty() ? "network failure" : std::move(error);
    return finish(urlPart, std::move(r));
}

void ScriptedHttpClient::poll() {
    deliverRefusals();
    // Taken out before any completion runs: one that settles another request adds to ready_
    // without disturbing this loop, and that answer waits for the next poll.
    auto batch = std::move(ready_);
    ready_.clear();
    for (auto& [result, completion] : batch) {
        if (completion) completion(result);
    }
}

}  // namespace stallora::platform::net
