#include "server/service.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <unistd.h>
#include <sstream>
#include <string_view>

#include "server/api.h"
#include "server/console.h"
#include "server/facebook_stand_in.h"
#include "server/http_server.h"
#include "server/request_log.h"
#include "server/store.h"
#include "server/web_files.h"

namespace stallora::server {

namespace {

// The target's path, printable, short and free of the query: the request log never carries a
// parameter.
std::string loggablePath(std::string_view target) {
    std::string_view path = target.substr(0, std::min(target.find('?'), std::size_t{80}));
    std::string out;
    for (char c : path) out += (c > 32 && c < 127) ? c : '?';
    return out.empty() ? "-" : out;
}

// utcDateTime, worked out once a second by each thread.
void appendLoggedTime(std::string& out, std::int64_t ms) {
    thread_local std::int64_t second = -1;
    thread_local std::string text;
    if (ms / 1000 != second) {
        second = ms / 1000;
        text = utcDateTime(ms);
    }
    out += text;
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

struct Service::Http {
    Http(const ServiceConfig& config, HttpHandler handler, RequestBatchHooks batches, const LogSink& sink)
        : log(makeLog(sink)), server(config.http, config.trustedProxies, std::move(handler), std::move(batches)) {}
    // No sink given: standard output, which nobody may be reading; the log then drops lines
    // rather than hold up a request, and says so once.
    static std::unique_ptr<RequestLog> makeLog(const LogSink& sink) {
        auto firstDrop = [] {
            errorLine("the request log cannot keep up (is its output read?): dropping lines and counting them");
        };
        if (sink) return std::make_unique<RequestLog>(sink, RequestLog::Flush{}, 65536, firstDrop);
        DescriptorOutput output = descriptorOutput(STDOUT_FILENO);
        return std::make_unique<RequestLog>(std::move(output.sink), std::move(output.flush), 65536, firstDrop);
    }
    // Declared first, so it goes last: it writes whatever the server's last answers logged.
    std::unique_ptr<RequestLog> log;
    HttpServer server;
};

Service::Service(ServiceConfig config, ServiceOptions options)
    : config_(std::move(config)), options_(std::move(options)) {
    initSecrets();
    if (!options_.clock) options_.clock = std::make_shared<SystemClock>();
    store_ = std::make_unique<Store>(config_.dbPath);
    api_ = std::make_unique<Api>(config_, *store_, *options_.clock, options_.hashCost);
}

Service::~Service() { stop(); }

void Service::logRequest(const std::string& client, const std::string& method, const std::string& path,
                         int status, const std::string& mode, double tookMs) {
    char took[32];
    std::snprintf(took, sizeof took, " %d %.2fms", status, tookMs);
    thread_local std::string line;  // its memory is kept from one request to the next
    line.clear();
    appendLoggedTime(line, options_.clock->nowMs());
    line += ' ';
    line += client;
    line += ' ';
    line += method;
    line += ' ';
    line += path;
    line += ' ';
    line += mode.empty() ? "-" : mode;
    line += took;
    http_->log->add(line);
}

bool Service::start(const std::string& host, int port, std::string* why) {
    if (http_) return false;
    auto handler = [this](const HttpRequest& request, Responder respond) {
        auto started = std::chrono::steady_clock::now();
        // Only what the log line needs is kept until the answer.
        std::string path = loggablePath(request.target);
        auto finish = [this, client = request.clientAddress, method = request.method, path, respond,
                       started](ApiReply reply) {
            HttpResponse response;
            response.status = reply.status;
            response.body = std::move(reply.body);
            response.contentType = std::move(reply.contentType);
            response.headers = std::move(reply.headers);
            if (reply.status == 401) {
                response.headers.emplace_back("WWW-Authenticate", "Basic realm=\"stallora\"");
            }
            double took = std::chrono::duration<double, std::milli>(
                              std::chrono::steady_clock::now() - started).count();
            logRequest(client, method, path, reply.status, reply.mode, took);
            respond(std::move(response));
        };
        if (!config_.webDir.empty() && (request.method == "GET" || request.method == "HEAD")) {
            // A range counts the file's own bytes, so a ranged request never gets the .gz copy.
            bool gzip = request.range.empty() && acceptsGzip(request.acceptEncoding);
            if (auto file = serveWebFile(config_.webDir, request.target, gzip)) {
                HttpResponse response = webFileResponse(std::move(*file), request);
                logRequest(request.clientAddress, request.method, path, response.status, "web", 0);
                return respond(std::move(response));
            }
        }
        auto [target, query] = splitTarget(request.target);
        if (target == kFacebookStandInPath && config_.facebookStandIn) {
            return finish(issueStandInToken({request.method, std::string(target), std::string(query), request.body,
                                             request.contentType, request.authorization, request.clientAddress},
                                            config_.facebookTokenKey, options_.clock->nowMs()));
        }
        // /livez: the process answers. /health: it is ready to serve, its database answering a read.
        if (target == "/livez" || target == "/health") {
            ApiReply ok;
            ok.body = "ok";
            ok.contentType = "text/plain";
            if (target == "/health" && !store_->answersReads()) {
                ok.status = 503;
                ok.body = "fail: the database does not answer";
            }
            return finish(std::move(ok));
        }
        // Reads answer here and now; writes and password hashes answer from the writer's and
        // the hash pool's threads when they are done.
        api_->handle({request.method, std::move(target), std::move(query), request.body, request.contentType,
                      request.authorization, request.clientAddress},
                     std::move(finish));
    };
    // The requests of one batch arrived before it began: their reads share one transaction.
    RequestBatchHooks batches{[this] { store_->beginSharedReads(); }, [this] { store_->endSharedReads(); }};
    http_ = std::make_unique<Http>(config_, handler, std::move(batches), options_.log);
    if (!http_->server.start(host, port, why)) {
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
