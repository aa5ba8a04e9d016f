// The cloud service reads the input as the bytes of one connection: request heads, query
// strings, form bodies, Basic authorization, Content-Length and chunked bodies, requests back to
// back. Whatever they are: the reader never crashes, refuses with one of its four statuses or
// hands over whole requests, each of which the service's calls answer once with a status of
// HTTP (through a real SQLite database, the service's keys known so that the input can reach past
// the key check); and the form and authorization decoders never crash on what came.
#include <atomic>
#include <string>

#include "fuzz/sandbox.h"
#include "fuzz/targets.h"
#include "server/api.h"
#include "server/clock.h"
#include "server/form.h"
#include "server/http_message.h"
#include "server/http_request_reader.h"
#include "server/secrets.h"
#include "server/store.h"

namespace stallora::fuzz {

namespace {

struct Service {
    server::ServiceConfig config = [] {
        server::ServiceConfig c;
        c.accessKey = "fuzzaccesskey";
        c.secretKey = "fuzzsecretkey";
        c.leaderboardId = "0123456789abcdef01234567";
        c.dbPath = "sqlite:" + (sandbox() / "cloud.db").string();
        return c;
    }();
    server::ManualClock clock;
    server::Store store{config.dbPath};
    server::Api api{config, store, clock, server::HashCost::Minimum};
    std::atomic<unsigned> inputs{0};
};

bool oneOfTheReadersRefusals(int status) { return status == 400 || status == 413 || status == 431 || status == 501; }

}  // namespace

int serverRequests(const std::uint8_t* data, std::size_t size) {
    // Never destroyed: its database threads may outlive the statics at exit.
    static Service& service = *new Service;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // Each input from an address of its own, so the throttles of one never stop the next.
    const unsigned n = ++service.inputs;
    const std::string address = "10." + std::to_string((n >> 16) & 255) + "." + std::to_string((n >> 8) & 255) +
                                "." + std::to_string(n & 255);
    service.clock.advance(1000);

    for (const server::ParsedRequest& parsed : server::parseRequestStream(bytes, service.config.http)) {
        if (parsed.state == server::RequestReader::State::Failed) {
            require(oneOfTheReadersRefusals(parsed.failureStatus), "the reader refuses with 400, 413, 431 or 501");
            continue;
        }
        if (parsed.state != server::RequestReader::State::Done) continue;
        const server::HttpRequest& request = parsed.request;
        require(!request.method.empty() && !request.target.empty(), "a whole request has a method and a target");
        require(request.body.size() <= service.config.http.maxBodyBytes, "no body beyond the limit");
        auto [path, query] = server::splitTarget(request.target);
        server::parseForm(query);
        server::parseForm(request.body);
        server::parseBasicAuth(request.authorization);
        server::ApiReply reply = service.api.handleNow(
            {request.method, path, query, request.body, request.contentType, request.authorization, address});
        require(reply.status >= 200 && reply.status < 600, "an answer with a status of HTTP");
    }
    return 0;
}

}  // namespace stallora::fuzz
