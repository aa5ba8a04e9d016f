/*
 * Turns each cloud call into an HTTP request and the answer into a CloudEvent. call() wraps event
 * building and delivery in a completion, and send() builds the URL, headers and body from the
 * builder's table row, then hands both to the HTTP client. Keys and base address are read when a
 * request is sent, but the listener only when its answer is delivered, so changing either between
 * the two affects different calls. Completions hold a weak handle to the client and do nothing
 * once it is destroyed.
 */
#include "cloud/cloud_client.h"

#include "game/config.h"
#include "cloud/encoding.h"
#include "cloud/log_mask.h"
#include "cloud/transport_policy.h"
#include "platform/log.h"

namespace stallora::cloud {

namespace {

struct BuilderInfo {
    const char* method;
    const char* label;  // "Post" in "Post URL: "
    bool queryParams;   // parameters go after "?" (else into the body)
    bool formType;      // sends the form content type
};

// The enum value is the row index, so the rows must stay in Builder's order: Post, Get, Put,
// Delete. A builder added to the enum without a row here would read past the table.
const BuilderInfo& infoOf(Builder b) {
    static const BuilderInfo table[] = {
        {"POST", "Post", false, true},
        {"GET", "Get", true, false},
        {"PUT", "Put", true, true},
        {"DELETE", "Delete", true, false},
    };
    return table[static_cast<int>(b)];
}

// Indexed like the builder table: the names follow the order of Slot, and kSlotCount must grow
// with both.
const char* eventName(Slot slot) {
    static const char* names[kSlotCount] = {"authentication", "leaderboards", "discount",
                                            "achievements",   "analytics",    "chat",
                                            "friends",        "news",         "multiplayer"};
    return names[static_cast<std::size_t>(slot)];
}

std::string trimTrailingSlashes(std::string url) {
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url;
}

}  // namespace

CloudClient::CloudClient(platform::net::HttpClient& http, std::string baseUrl, bool allowInsecureHttp)
    : http_(&http) {
    setBaseAddress(std::move(baseUrl), allowInsecureHttp);
}

CloudClient::~CloudClient() = default;

void CloudClient::setBaseAddress(std::string baseUrl, bool allowInsecureHttp) {
    NIMBRA_URL = trimTrailingSlashes(std::move(baseUrl));
    // The check runs once per address and its result is stored; send() only tests whether the text
    // is empty. The address and its refusal must therefore change together.
    addressRefusal_ = checkBaseAddress(NIMBRA_URL, allowInsecureHttp);
}

void CloudClient::setLineSink(LineSink sink) { sink_ = std::move(sink); }

void CloudClient::print(const std::string& line) const {
    if (sink_) {
        sink_(line);
    } else {
        platform::consoleLine(line);
    }
}

void CloudClient::diagnostic(const std::string& text) const {
    if (debugEnabled) print(debugTextPrefix + text);
}

void CloudClient::init(std::string accessKey, std::string secretKey, CloudListener listener) {
    NIMBRA_ACCESS_KEY = std::move(accessKey);
    NIMBRA_SECRET_KEY = std::move(secretKey);
    // The keys are stored even without a listener, so init can change credentials while the old
    // listener stays.
    if (listener) {
        listeners_[static_cast<std::size_t>(Slot::Auth)] = std::move(listener);
    } else {
        diagnostic("You must provide a listener to the cloud.init call.");
    }
}

void CloudClient::setSlotListener(Slot slot, CloudListener listener, const char* family) {
    // An empty listener is refused rather than used to clear the slot; family serves only to name
    // the call in the message.
    if (!listener) {
        diagnostic(std::string("You must provide a listener to the cloud.") + family + ".setListener call.");
        return;
    }
    listeners_[static_cast<std::size_t>(slot)] = std::move(listener);
}

void CloudClient::sendPost(const std::string& path, const std::string& params, platform::net::HttpCompletion done) {
    send(Builder::Post, path, params, std::move(done));
}
void CloudClient::sendGet(const std::string& path, const std::string& params, platform::net::HttpCompletion done) {
    send(Builder::Get, path, params, std::move(done));
}
void CloudClient::sendPut(const std::string& path, const std::string& params, platform::net::HttpCompletion done) {
    send(Builder::Put, path, params, std::move(done));
}
void CloudClient::sendDelete(const std::string& path, const std::string& params, platform::net::HttpCompletion done) {
    send(Builder::Delete, path, params, std::move(done));
}

void CloudClient::send(Builder builder, const std::string& path, const std::string& params,
                       platform::net::HttpCompletion done, bool authorize) {
    const BuilderInfo& b = infoOf(builder);
    // With path "a.json" and params "x=1", GET ends in "/a.json?x=1", while POST ends in "/a.json"
    // and carries "x=1" as its body. Empty params still leave a bare "?" on the query builders.
    const std::string url = NIMBRA_URL + "/" + path + (b.queryParams ? "?" + params : "");
    // Path, parameters and full URL are masked separately because a token can sit in any of them.
    // A request sent with authorize off is not logged here.
    if (authorize && debugEnabled) {
        const std::string label = b.label;
        diagnostic("\n----------------");
        diagnostic("-- " + std::string(b.method) + " Call ---");
        diagnostic(label + " URL: " + NIMBRA_URL);
        diagnostic(label + " Path: " + maskParams(path));
        diagnostic(label + " Parameters: " + maskParams(params));
        diagnostic("----------------");
        diagnostic("\n" + label + " Request: " + maskParams(url));
    }

    platform::net::HttpRequest request;
    request.method = b.method;
    request.url = url;
    if (authorize) {
        request.headers.push_back("Authorization: " + basicAuthHeader(NIMBRA_ACCESS_KEY, NIMBRA_SECRET_KEY));
        if (b.formType) request.headers.push_back("Content-Type: application/x-www-form-urlencoded");
    }
    if (!b.queryParams) request.body = params;

    // An answer that comes after this client is gone finds nothing to run.
    std::weak_ptr<int> alive = alive_;
    auto guarded = [alive, done = std::move(done)](const platform::net::HttpResult& r) {
        if (!alive.expired() && done) done(r);
    };
    // A refused address never reaches the network: the refusal text goes through the same guarded
    // completion, so callers handle it like any other failed request.
    if (!addressRefusal_.empty()) {
        http_->failLater(addressRefusal_, std::move(guarded));
    } else {
        http_->send(std::move(request), std::move(guarded));
    }
}

void CloudClient::call(const CallDef& def, const std::string& path, const Params& params, ResponseFilter filter) {
    // Capturing this is sound only because send() checks alive_ before running the completion. def
    // is copied, but its char pointers are not, so they must point to text that outlives the
    // request, such as literals.
    auto done = [this, def, filter = std::move(filter)](const platform::net::HttpResult& r) {
        CloudEvent event{eventName(def.slot), def.type, "", ""};
        if (r.failed()) {
            diagnostic("Network Error");
            diagnostic("Error: " + r.error);
            event.error = r.error;
        } else {
            diagnostic(def.debugLine + maskBody(r.body));
            event.response = r.body;
        }
        // The filter runs after the event is filled and before delivery, so the listener sees its
        // changes. It also runs for failed requests and has to check the result itself.
        if (filter) filter(r, event);
        deliver(def.slot, event);
    };
    send(def.builder, path, params.text(), std::move(done));
}

void CloudClient::deliver(Slot slot, const CloudEvent& event) {
    // A copy: the listener may replace itself (init, setListener) while it runs.
    CloudListener listener = listeners_[static_cast<std::size_t>(slot)];
    if (listener) listener(event);
}

CloudClient& cloud() {
    // The configuration is read only when this static is first built; later changes to it reach
    // the client through configureCloud.
    static CloudClient client(platform::net::sharedHttpClient(), game::config().cloudUrl, game::config().allowInsecureHttp);
    return client;
}

void configureCloud(const std::string& baseUrl, bool allowInsecureHttp) {
    cloud().setBaseAddress(baseUrl, allowInsecureHttp);
}

}  // namespace stallora::cloud
