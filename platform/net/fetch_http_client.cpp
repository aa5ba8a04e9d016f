/*
 * Runs requests through Emscripten's fetch and holds their results until the game asks for them.
 * `send` registers a Transfer in `transfers_` and starts the fetch; the browser later calls
 * `onDone`, which copies the answer out and has `finish` move the completion to `finished_`.
 * `poll` then runs the queued completions, so game code is not entered from a browser callback.
 */
#include "platform/net/fetch_http_client.h"

#include <emscripten/fetch.h>

#include <cstring>
#include <string>
#include <vector>

namespace stallora::platform::net {

namespace {
constexpr std::size_t kMaxBodyBytes = 8u << 20;
}  // namespace

// The fetch gets raw pointers to the headers and body kept here, so the Transfer stays in the map
// until the fetch has ended.
struct FetchHttpClient::Transfer {
    FetchHttpClient* owner = nullptr;
    HttpRequest request;
    HttpCompletion completion;
    std::vector<std::string> headerStore;   // "Name", "value" pairs the fetch points into
    std::vector<const char*> headerPointers;
    emscripten_fetch_t* fetch = nullptr;
};

namespace {
FetchHttpClient::Transfer* transferOf(emscripten_fetch_t* fetch) {
    return static_cast<FetchHttpClient::Transfer*>(fetch->userData);
}

HttpResult resultOf(emscripten_fetch_t* fetch) {
    HttpResult result;
    result.status = fetch->status;
    // A status of 0 is a network failure (refused, offline, timed out); any other status is an
    // answer, whatever its code, as with the desktop client.
    if (fetch->status == 0) {
        result.error = "network error";
    } else if (std::size_t(fetch->numBytes) > kMaxBodyBytes) {
        result.error = "answer too large";
        // Set back to 0 so that an oversized answer looks like a network failure, with an error
        // and no body. A body of exactly 8 MiB still passes.
        result.status = 0;
    } else {
        result.body.assign(fetch->data, std::size_t(fetch->numBytes));
    }
    return result;
}

// Handles success and error alike. The result is copied before the close, which frees the fetch's
// data, and `fetch` is cleared so that the closed handle is not kept.
void onDone(emscripten_fetch_t* fetch) {
    auto* transfer = transferOf(fetch);
    HttpResult result = resultOf(fetch);
    transfer->fetch = nullptr;
    emscripten_fetch_close(fetch);
    transfer->owner->finish(transfer, std::move(result));
}
}  // namespace

FetchHttpClient::FetchHttpClient() = default;

FetchHttpClient::~FetchHttpClient() {
    for (auto& [key, transfer] : transfers_)
        if (transfer->fetch) emscripten_fetch_close(transfer->fetch);  // cancels it
}

void FetchHttpClient::send(HttpRequest request, HttpCompletion completion) {
    auto transfer = std::make_unique<Transfer>();
    transfer->owner = this;
    transfer->request = std::move(request);
    transfer->completion = std::move(completion);
    for (const auto& header : transfer->request.headers) {
        auto colon = header.find(':');
        if (colon == std::string::npos) continue;
        std::string value = header.substr(colon + 1);
        // "Accept: text/plain" gives "Accept" and "text/plain"; a value of spaces alone becomes
        // empty, as erasing up to npos removes it all.
        value.erase(0, value.find_first_not_of(' '));
        transfer->headerStore.push_back(header.substr(0, colon));
        transfer->headerStore.push_back(value);
    }
    // Pointers are taken once the store is complete, because a growing vector moves its strings
    // and would leave earlier pointers dangling. The null entry ends the list.
    for (const auto& part : transfer->headerStore) transfer->headerPointers.push_back(part.c_str());
    transfer->headerPointers.push_back(nullptr);

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    // Copies at most one byte less than the buffer holds; attr_init zeroed the rest, so the name
    // stays terminated.
    std::strncpy(attr.requestMethod, transfer->request.method.c_str(), sizeof(attr.requestMethod) - 1);
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = unsigned(kTotalTimeoutMs);
    attr.requestHeaders = transfer->headerPointers.data();
    if (transfer->request.body) {
        attr.requestData = transfer->request.body->data();
        attr.requestDataSize = transfer->request.body->size();
    }
    attr.userData = transfer.get();
    attr.onsuccess = onDone;
    attr.onerror = onDone;
    Transfer* key = transfer.get();
    // Registered before the fetch starts, so that `finish` can find it; `key` keeps the address
    // after the unique_ptr has moved.
    transfers_.emplace(key, std::move(transfer));
    key->fetch = emscripten_fetch(&attr, key->request.url.c_str());
}

void FetchHttpClient::finish(Transfer* transfer, HttpResult result) {
    auto it = transfers_.find(transfer);
    if (it == transfers_.end()) return;
    // `pending` counts both containers, so the request stays pending until `poll` takes it from
    // the queue.
    finished_.emplace_back(std::move(it->second->completion), std::move(result));
    transfers_.erase(it);
}

void FetchHttpClient::poll() {
    deliverRefusals();
    // Only those finished before this poll: a completion that sends again waits for the next one.
    auto batch = std::move(finished_);
    finished_.clear();
    for (auto& [completion, result] : batch)
        if (completion) completion(result);
}

}  // namespace stallora::platform::net
