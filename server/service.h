// The running cloud service: the store, the calls and an HTTP server on a loopback address.
// Tests start it in-process on a free port; stallora-cloud runs it until a signal arrives.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "server/clock.h"
#include "server/config.h"
#include "server/secrets.h"
#include "server/throttle.h"

namespace stallora::server {

class Api;
class Store;

// Receives one finished line per request (without a line break), in the order the requests were
// answered; called from the request log's own thread, one call at a time (request_log.h).
using LogSink = std::function<void(const std::string&)>;

struct ServiceOptions {
    std::shared_ptr<const Clock> clock;  // none: the system clock
    LogSink log;                         // none: standard output, never waited for
    HashCost hashCost = HashCost::Interactive;
};

class Service {
public:
    // Opens and migrates the database of config.dbPath; throws when it cannot.
    explicit Service(ServiceConfig config, ServiceOptions options = {});
    ~Service();
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;

    // Listens on host:port (port 0 picks a free one) and serves until stop().
    // False, with the reason in *why, when the address cannot be bound.
    bool start(const std::string& host, int port, std::string* why = nullptr);
    // The port actually bound, once started.
    int port() const { return port_; }
    // Answers the requests in flight, then closes every connection; safe to call twice.
    void stop();

    Store& store() { return *store_; }
    // Connections open right now (0 when not started).
    int openConnections() const;
    // Requests being worked on right now (0 when not started).
    int requestsInFlight() const;
    const ServiceConfig& config() const { return config_; }

private:
    struct Http;
    // `path` as loggablePath gives it.
    void logRequest(const std::string& client, const std::string& method, const std::string& path,
                    int status, const std::string& mode, double tookMs);

    ServiceConfig config_;
    ServiceOptions options_;
    std::unique_ptr<Store> store_;
    std::unique_ptr<Api> api_;
    std::unique_ptr<Http> http_;
    int port_ = 0;
};

}  // namespace stallora::server
