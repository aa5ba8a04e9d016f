// The service's HTTP/1.1 server: a few event-loop threads carry every connection, so a slow or
// idle client costs a socket and a timer, never a thread. Each request head must arrive whole
// within its deadline, each body within its own and its size cap, and no address may hold more
// than its share of connections. Requests go to one handler, which answers when it is ready,
// from any thread.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "server/config.h"
#include "server/http_message.h"

namespace stallora::server {

// The one way to answer a request. Copies share the answer; the first call wins and later ones
// do nothing; if every copy is dropped unanswered the client gets a 500, never silence.
class Responder {
public:
    using Send = std::function<void(HttpResponse)>;
    explicit Responder(Send send);
    void operator()(HttpResponse response) const;

private:
    struct Slot;
    std::shared_ptr<Slot> slot_;
};

using HttpHandler = std::function<void(const HttpRequest&, Responder)>;

// Run on an event loop's thread around each batch of requests it hands to the handler. Every
// request of a batch had arrived whole before the batch began, so whatever the handler reads
// for them may be read once for the whole batch, as it stood when the batch began.
struct RequestBatchHooks {
    std::function<void()> begin;
    std::function<void()> end;
};

class HttpServer {
public:
    HttpServer(HttpLimits limits, std::vector<std::string> trustedProxies, HttpHandler handler,
               RequestBatchHooks batchHooks = {});
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds host:port (0 picks a free port; a host name such as "localhost" is resolved) and
    // starts the threads; false, with the reason in *why, when it cannot.
    bool start(const std::string& host, int port, std::string* why = nullptr);
    int port() const;
    // Stops accepting, lets every request in the handler's hands be answered, closes every
    // connection and joins the threads. Safe to call twice.
    void stop();
    int openConnections() const;
    // Requests handed to the handler and not yet answered.
    int requestsInFlight() const;

    struct Core;  // what the listener and the connections share

private:
    std::shared_ptr<Core> core_;
};

}  // namespace stallora::server
