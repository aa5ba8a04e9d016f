#include "server/service.h"

#include <chrono>
#include <cstdio>
#include <iomanip>
#include <mutex>
#include <sstream>

#include "server/api.h"
#include "server/http_server.h"
#include "server/store.h"
#include "server/web_files.h"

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

// "gzip" among the codings a browser accepts (and not refused with q=0).
bool acceptsGzip(const std::string& header) {
    std::istringstream parts(header);
    for (std::string part; std::getline(parts, part, ',');) {
        auto semi = part.find(';');
        std::string coding = part.substr(0, semi);
        coding.erase(0, coding.find_first_not_of(' '));
        coding.erase(coding.find_last_not_of(' ') + 1);
        if (coding != "gzip") continue;
        if (semi != std::string::npos && part.find("q=0", semi) != std::string::npos &&
            part.find_first_of("123456789", part.find("q=0", semi) + 3) == std::string::npos)
            return false;
        return true;
    }
    return false;
}

}  // namespace

LogSink standardOutputLog() {
    return [](const std::string& line) {
        std::fputs((line + "\n").c_str(), stdout);
        std::fflush(stdout);
    };
}

struct Service::Http {
    explicit Http(const ServiceConfig& config, HttpHandler handler)
        : server(config.http, config.trustedProxies, std::move(handler)) {}
    HttpServer server;
    std::mutex logMutex;
};

Service::Service(ServiceConfig config, ServiceOptions options)
    : config_(std::move(config)), options_(std::move(options)) {
    initSecrets();
    if (!options_.clock) options_.clock = std::make_shared<SystemClock>();
    if (!options_.log) options_.log = standardOutputLog();
    store_ = std::make_unique<Store>(config_.dbPath);
    api_ = std::make_unique<Api>(config_, *store_, *options_.clock, options_.hashCost);
}

Service::~Service() { stop(); }

void Service::logRequest(const HttpRequest& request, int status, const std::string& mode,
                         double tookMs) {
    std::ostringstream line;
    line << utcDateTime(options_.clock->nowMs()) << ' ' << request.clientAddress << ' '
         << request.method << ' ' << loggablePath(splitTarget(request.target).first) << ' '
         << (mode.empty() ? "-" : mode) << ' ' << status << ' ' << std::fixed
         << std::setprecision(2) << tookMs << "ms";
    std::lock_guard lock(http_->logMutex);
    options_.log(line.str());
}

bool Service::start(const std::string& host, int port) {
    if (http_) return false;
    auto handler = [this](const HttpRequest& request, Responder respond) {
        auto started = std::chrono::steady_clock::now();
        auto finish = [this, request, respond, started](const ApiReply& reply) {
            HttpResponse response;
            response.status = reply.status;
            response.body = reply.body;
            response.contentType = reply.contentType;
            response.headers = reply.headers;
            if (reply.status == 401) {
                response.headers.emplace_back("WWW-Authenticate", "Basic realm=\"stallora\"");
            }
            double took = std::chrono::duration<double, std::milli>(
                              std::chrono::steady_clock::now() - started).count();
            logRequest(request, reply.status, reply.mode, took);
            respond(std::move(response));
        };
        auto [path, query] = splitTarget(request.target);
        if (!config_.webDir.empty() && request.method == "GET") {
            if (auto file = serveWebFile(config_.webDir, request.target, acceptsGzip(request.acceptEncoding))) {
                HttpResponse response;
                response.status = file->status;
                response.contentType = file->contentType;
                response.headers.emplace_back("Cache-Control", file->cacheControl);
                response.headers.emplace_back("Vary", "Accept-Encoding");
                if (!file->contentEncoding.empty()) response.headers.emplace_back("Content-Encoding", file->contentEncoding);
                response.body = std::move(file->body);
                logRequest(request, response.status, "web", 0);
                return respond(std::move(response));
            }
        }
        if (path == "/health") {
            ApiReply ok;
            ok.body = "ok";
            ok.contentType = "text/plain";
            return finish(ok);
        }
        // Reads answer here and now; writes and password hashes answer from the writer's and
        // the hash pool's threads when they are done.
        api_->handle({request.method, path, query, request.body, request.contentType,
                      request.authorization, request.clientAddress},
                     finish);
    };
    http_ = std::make_unique<Http>(config_, handler);
    if (!http_->server.start(host, port)) {
        http_.reset();
        return false;
    }
    port_ = http_->server.port();
    return true;
}

int Service::openConnections() const { return http_ ? http_->server.openConnections() : 0; }

int Service::requestsInFlight() const { return http_ ? http_->server.requestsInFlight() : 0; }

void Service::stop() {
    if (!http_) return;
    http_->server.stop();
    http_.reset();
}

}  // namespace stallora::server
