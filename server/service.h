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
struct MetricsGauges;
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
    // Once started: /metrics on a listener of its own (port 0 picks a free one); false, with the
    // reason in *why, when it cannot listen.
    bool startMetrics(const std::string& host, int port, std::string* why = nullptr);
    int metricsPort() const { return metricsPort_; }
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
    struct LoggedRequest {
        std::string client, method, path, call;  // path as loggablePath gives it
        int status = 0;
        std::string body;     // of a refusal: its reason, when the call gave none
        std::string reason;   // why it was refused
        std::string account;  // the user id, if known
        double tookMs = 0;
    };
    void logRequest(const LoggedRequest& request);
    MetricsGauges metricsGauges() const;

    ServiceConfig config_;
    ServiceOptions options_;
    std::unique_ptr<Store> store_;
    std::unique_ptr<Api> api_;
    std::unique_ptr<Http> http_;
    int port_ = 0;
    int metricsPort_ = 0;
};

}  // namespace stallora::server
