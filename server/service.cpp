#include "server/service.h"

#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <iomanip>
#include <mutex>
#include <sstream>

#include "server/api.h"
#include "server/store.h"

namespace stallora::server {

namespace {

// Printable, short and free of the query: the request log never carries a parameter.
std::string loggablePath(const std::string& path) {
    std::string out;
    for (char c : path.substr(0, 80)) {
        out += (c > 32 && c < 127) ? c : '?';
    }
    return out.empty() ? "-" : out;
}

std::string queryOf(const std::string& target) {
    auto q = target.find('?');
    return q == std::string::npos ? std::string{} : target.substr(q + 1);
}

// What the call handler hands to the request logger (both run on one worker thread).
struct LastCall {
    std::string mode;
    double tookMs = -1;
};
thread_local LastCall lastCall;

}  // namespace

LogSink standardOutputLog() {
    return [](const std::string& line) {
        std::fputs((line + "\n").c_str(), stdout);
        std::fflush(stdout);
    };
}

struct Service::Http {
    httplib::Server server;
    std::mutex logMutex;
};

Service::Service(ServiceConfig config, ServiceOptions options)
    : config_(std::move(config)), options_(std::move(options)) {
    initSecrets();
    if (!options_.clock) options_.clock = std::make_shared<SystemClock>();
    if (!options_.log) options_.log = standardOutputLog();
    store_ = std::make_unique<Store>(config_.dbPath);
    api_ = std::make_unique<Api>(config_, *store_, *options_.clock, options_.hashCost,
                                 options_.throttle);
}

Service::~Service() { stop(); }

bool Service::start(const std::string& host, int port) {
    if (http_) return false;
    http_ = std::make_unique<Http>();
    httplib::Server& server = http_->server;
    server.set_payload_max_length(config_.maxBodyBytes);
    server.set_read_timeout(10, 0);
    server.set_write_timeout(10, 0);
    // An idle kept-alive connection is checked every second, so stop() never waits long.
    server.set_keep_alive_timeout(1);
    // Small answers go out at once instead of waiting on the peer's delayed ACK (~40 ms).
    server.set_tcp_nodelay(true);

    server.Get("/health", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("ok", "text/plain");
    });
    auto serve = [this](const httplib::Request& req, httplib::Response& res) {
        auto started = std::chrono::steady_clock::now();
        ApiRequest request{req.method,
                           req.path,
                           queryOf(req.target),
                           req.body,
                           req.get_header_value("Content-Type"),
                           req.get_header_value("Authorization"),
                           req.remote_addr};
        ApiReply reply = api_->handle(request);
        res.status = reply.status;
        if (reply.status == 401) res.set_header("WWW-Authenticate", "Basic realm=\"stallora\"");
        res.set_content(reply.body, reply.contentType.c_str());
        // The logger runs next on this same worker thread and picks these up.
        lastCall.mode = reply.mode;
        lastCall.tookMs = std::chrono::duration<double, std::milli>(
                              std::chrono::steady_clock::now() - started).count();
    };
    const std::string pattern = R"(/g/.*)";
    server.Get(pattern, serve);
    server.Post(pattern, serve);
    server.Put(pattern, serve);
    server.Delete(pattern, serve);

    server.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
        std::ostringstream line;
        line << utcDateTime(options_.clock->nowMs()) << ' ' << req.remote_addr << ' '
             << req.method << ' ' << loggablePath(req.path) << ' '
             << (lastCall.mode.empty() ? "-" : lastCall.mode) << ' ' << res.status << ' ';
        if (lastCall.tookMs >= 0) {
            line << std::fixed << std::setprecision(2) << lastCall.tookMs << "ms";
        } else {
            line << '-';
        }
        lastCall = {};
        std::lock_guard lock(http_->logMutex);
        options_.log(line.str());
    });

    if (port == 0) {
        port_ = server.bind_to_any_port(host);
        if (port_ <= 0) {
            http_.reset();
            port_ = 0;
            return false;
        }
    } else {
        if (!server.bind_to_port(host, port)) {
            http_.reset();
            return false;
        }
        port_ = port;
    }
    listener_ = std::thread([&server] { server.listen_after_bind(); });
    // httplib's stop() does nothing until the accept loop runs: a stop soon after the start
    // would leave the listener waiting for ever (a few microseconds' wait).
    while (!server.is_running()) std::this_thread::yield();
    return true;
}

void Service::stop() {
    if (!http_) return;
    http_->server.stop();
    if (listener_.joinable()) listener_.join();
    http_.reset();
}

}  // namespace stallora::server
