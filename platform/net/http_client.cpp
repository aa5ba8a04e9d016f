/*
 * Queues failures for requests that are never sent, and builds the game's one client: fetch in the
 * browser, libcurl elsewhere, wrapped in the pacing client that both accessors return.
 */
#include "platform/net/http_client.h"

#include <memory>

#include "platform/net/paced_http_client.h"

#ifdef __EMSCRIPTEN__
#include "platform/net/fetch_http_client.h"
#else
#include "platform/net/curl_http_client.h"
#endif

namespace stallora::platform::net {

void HttpClient::failLater(std::string error, HttpCompletion completion) {
    refusals_.emplace_back(std::move(error), std::move(completion));
}

void HttpClient::deliverRefusals() {
    // Only those queued before this poll: a completion that refuses again waits for the next one.
    auto batch = std::move(refusals_);
    // A moved-from deque has no guaranteed content, so it is emptied explicitly.
    refusals_.clear();
    for (auto& [error, completion] : batch) {
        HttpResult result;
        result.error = error;
        if (completion) completion(result);
    }
}

PacedHttpClient& pacedHttpClient() {
#ifdef __EMSCRIPTEN__
    static FetchHttpClient client;
#else
    static CurlHttpClient client;
#endif
    // Constructed after the client it wraps, hence destroyed before it.
    static PacedHttpClient paced(client);
    return paced;
}

HttpClient& sharedHttpClient() { return pacedHttpClient(); }

}  // namespace stallora::platform::net
