/*
 * Runs HTTP requests through one libcurl multi handle without a thread of its own: `send` sets a
 * request up, and `poll` moves the bytes. Each request lives in a Transfer that `transfers_` owns
 * under its easy handle, and libcurl writes the body and the error text straight into it. `poll`
 * takes ended transfers out of the map, then turns each into a result for its completion, or
 * passes it through `start` again when it is a redirect within the same origin. Nothing here is
 * locked, so calls belong on one thread.
 */
#include "platform/net/curl_http_client.h"

#include <curl/curl.h>

#include <vector>

namespace stallora::platform::net {

namespace {

struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

// The local static makes curl_global_init run once, before the first handle exists, however many
// clients are built.
void ensureCurlGlobal() {
    static CurlGlobal global;
}

// Scheme, host and port of a URL ("http://a:80/x" and "http://a/x" are the same origin).
std::string originOf(const std::string& url) {
    CURLU* u = curl_url();
    std::string origin;
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char* scheme = nullptr;
        char* host = nullptr;
        char* port = nullptr;
        if (curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
            curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
            curl_url_get(u, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK) {
            origin = std::string(scheme) + "://" + host + ":" + port;
        }
        // curl_free accepts null, so parts that were not fetched because an earlier one failed
        // need no check.
        curl_free(scheme);
        curl_free(host);
        curl_free(port);
    }
    curl_url_cleanup(u);
    return origin;
}

}  // namespace

// One request through all its redirect hops, with the completion that ends it. libcurl keeps raw
// pointers to this object and its error buffer, so it must not change address: the unique_ptr may
// move, the Transfer may not.
struct CurlHttpClient::Transfer {
    HttpRequest request;
    HttpCompletion completion;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string body;
    std::size_t maxBody = 0;
    bool overflow = false;
    int redirects = 0;
    char errorText[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        // The easy handle goes first because it still refers to the header list.
        if (easy) curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }

    static size_t write(char* data, size_t size, size_t count, void* self) {
        auto* t = static_cast<Transfer*>(self);
        const size_t n = size * count;
        // Counts the bytes really received, so it also bounds an answer that announces no length.
        // With the default limit of 8388608 bytes, a body of exactly that size passes and one byte
        // more aborts.
        if (t->body.size() + n > t->maxBody) {
            t->overflow = true;
            return 0;  // aborts the transfer with a write error
        }
        t->body.append(data, n);
        return n;
    }
};

CurlHttpClient::CurlHttpClient(HttpLimits limits) : limits_(limits) {
    ensureCurlGlobal();
    multi_ = curl_multi_init();
}

CurlHttpClient::~CurlHttpClient() {
    // libcurl wants each easy handle out of the multi handle before it is cleaned up, and the
    // multi handle closed last; clearing the map in between closes the easy handles.
    for (auto& [easy, transfer] : transfers_) curl_multi_remove_handle(multi_, easy);
    transfers_.clear();
    curl_multi_cleanup(multi_);
}

std::size_t CurlHttpClient::pending() const { return transfers_.size() + refusalsPending(); }

void CurlHttpClient::send(HttpRequest request, HttpCompletion completion) {
    auto transfer = std::make_unique<Transfer>();
    transfer->request = std::move(request);
    transfer->completion = std::move(completion);
    start(std::move(transfer));
}

// Serves first sends and redirect hops alike, so it resets whatever a previous hop left in the
// Transfer. The caller must have closed the old easy handle, since a new one replaces the pointer.
void CurlHttpClient::start(std::unique_ptr<Transfer> t) {
    t->easy = curl_easy_init();
    t->body.clear();
    t->overflow = false;
    t->maxBody = limits_.maxBodyBytes;
    t->errorText[0] = '\0';
    curl_slist_free_all(t->headers);
    t->headers = nullptr;
    for (const auto& h : t->request.headers) t->headers = curl_slist_append(t->headers, h.c_str());
    t->headers = curl_slist_append(t->headers, "Expect:");  // no 100-continue round trip
    if (!t->request.body && t->request.method != "GET" && t->request.method != "DELETE") {
        // A PUT without a body still says so; servers otherwise wait for one.
        t->headers = curl_slist_append(t->headers, "Content-Length: 0");
    }

    CURL* e = t->easy;
    const HttpRequest& r = t->request;
    curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);  // redirects are judged in finish()
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, limits_.connectTimeoutMs);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, limits_.totalTimeoutMs);
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits_.maxBodyBytes));
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::write);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    if (r.method == "GET" && !r.body) {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    } else if (r.method == "POST") {
        curl_easy_setopt(e, CURLOPT_POST, 1L);
    } else {
        // Also names the method when a body follows: the POSTFIELDS options below would otherwise
        // make a PUT go out as a POST.
        curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, r.method.c_str());
    }
    if (r.body) {
        // The size must be set before COPYPOSTFIELDS, which otherwise measures the body with
        // strlen and would cut it at the first zero byte.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body->size()));
        curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, r.body->c_str());
    }
    curl_multi_add_handle(multi_, e);
    transfers_.emplace(e, std::move(t));
}

void CurlHttpClient::waitForActivity(int maxMs) {
    // With no transfers curl_multi_poll would still sleep for the whole of `maxMs`, so an idle
    // client returns here.
    if (transfers_.empty() || maxMs <= 0) return;
    curl_multi_poll(static_cast<CURLM*>(multi_), nullptr, 0, maxMs, nullptr);
}

void CurlHttpClient::poll() {
    deliverRefusals();
    int running = 0;
    curl_multi_perform(multi_, &running);

    // Collect first: a completion may send new requests, which must not disturb this walk.
    struct Done {
        std::unique_ptr<Transfer> transfer;
        CURLcode code;
    };
    std::vector<Done> done;
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        auto it = transfers_.find(msg->easy_handle);
        if (it == transfers_.end()) continue;
        curl_multi_remove_handle(multi_, msg->easy_handle);
        done.push_back({std::move(it->second), msg->data.result});
        transfers_.erase(it);
    }

    for (auto& [t, code] : done) {
        HttpResult result;
        curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &result.status);
        // Checked before the general error, because an aborted write reaches us as a plain write
        // error that would hide the real reason.
        if (t->overflow || code == CURLE_FILESIZE_EXCEEDED) {
            result.error = "response body larger than " + std::to_string(limits_.maxBodyBytes) + " bytes";
        } else if (code != CURLE_OK) {
            result.error = t->errorText[0] ? t->errorText : curl_easy_strerror(code);
        } else {
            char* location = nullptr;
            curl_easy_getinfo(t->easy, CURLINFO_REDIRECT_URL, &location);
            const bool redirect = result.status >= 300 && result.status < 400 && location;
            if (redirect && originOf(location) == originOf(t->request.url)) {
                // `redirects` counts hops already followed: with a limit of 5, the fifth redirect
                // finds 4 and is followed, the sixth finds 5 and fails.
                if (t->redirects >= limits_.maxRedirects) {
                    result.error = "too many redirects";
                } else {
                    // 307 and 308 repeat the request as it was; the others continue with a GET.
                    HttpRequest& r = t->request;
                    // Copied before the easy handle is closed below, since `location` points to
                    // memory that handle owns.
                    r.url = location;
                    // A POST answered by 302 becomes a GET without a body, while a PUT answered by
                    // 302 is repeated as a PUT with its body; 303 turns any method into a GET.
                    if (result.status == 303 ||
                        ((result.status == 301 || result.status == 302) && r.method == "POST")) {
                        r.method = "GET";
                        r.body.reset();
                    }
                    ++t->redirects;
                    curl_easy_cleanup(t->easy);
                    t->easy = nullptr;
                    start(std::move(t));
                    // The completion has not run yet: it moved along with the Transfer and waits
                    // for the last hop.
                    continue;
                }
            } else {
                // An answer from elsewhere is not followed: the redirect itself is the answer.
                result.body = std::move(t->body);
            }
        }
        // The transfer has already left `transfers_`, so the completion sees a `pending` without
        // it and may send at once.
        if (t->completion) t->completion(result);
    }
}

void CurlHttpClient::wait(int timeoutMs) {
    // A queued refusal can be delivered by the next `poll`, so sleeping would only delay it.
    if (transfers_.empty() || refusalsPending() > 0) return;
    curl_multi_poll(multi_, nullptr, 0, timeoutMs, nullptr);
}

}  // namespace stallora::platform::net
