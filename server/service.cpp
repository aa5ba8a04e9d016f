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
#include "server/metrics.h"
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

// The refusal's text of an answer ("fail: missing login" -> "missing login"), for the log.
std::string reasonOf(std::string_view body) {
    if (body.rfind("fail: ", 0) == 0 || body.rfind("erro: ", 0) == 0) return std::string(body.substr(6));
    if (body.rfind("{\"errors\"", 0) == 0) return "login refused";
    return {};
}

// ' "the reason"': printable, quotes made single, at most 80 characters.
void appendReason(std::string& line, std::string_view reason) {
    if (reason.empty()) return;
    line += " \"";
    std::size_t n = 0;
    for (char c : reason) {
        if (++n > 80) break;
        line += (c == '"') ? '\'' : (static_cast<unsigned char>(c) < 32 || c == 127) ? '?' : c;
    }
    line += '"';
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
    Metrics metrics;
    // Declared first, so it goes last: it writes whatever the server's last answers logged.
    std::unique_ptr<RequestLog> log;
    HttpServer server;
    std::unique_ptr<HttpServer> metricsServer;  // --metrics: a listener of its own
};

Service::Service(ServiceConfig config, ServiceOptions options)
    : config_(std::move(config)), options_(std::move(options)) {
    initSecrets();
    if (!options_.clock) options_.clock = std::make_shared<SystemClock>();
    store_ = std::make_unique<Store>(config_.dbPath);
    api_ = std::make_unique<Api>(config_, *store_, *options_.clock, options_.hashCost);
}

Service::~Service() { stop(); }

void Service::logRequest(const LoggedRequest& r) {
    Outcome outcome = outcomeOf(r.status, r.body);
    http_->metrics.countRequest(r.call.empty() ? "-" : r.call, outcome, r.tookMs / 1000);
    char took[32];
    std::snprintf(took, sizeof took, " %d ", r.status);
    thread_local std::string line;  // its memory is kept from one request to the next
    line.clear();
    appendLoggedTime(line, options_.clock->nowMs());
    line += ' ';
    line += r.client;
    line += ' ';
    line += r.method;
    line += ' ';
    line += r.path;
    line += ' ';
    line += r.call.empty() ? "-" : r.call;
    line += took;
    line += outcomeName(outcome);
    if (outcome != Outcome::Answered) appendReason(line, r.reason.empty() ? reasonOf(r.body) : r.reason);
    // The user id is a login of its own: the log names the account by a digest of it.
    line += ' ';
    line += r.account.empty() ? std::string("-") : accountLogTag(r.account);
    std::snprintf(took, sizeof took, " %.2fms", r.tookMs);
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
            response.headOnly = method == "HEAD";  // the head alone, its Content-Length the body's
            if (reply.status == 401) {
                response.headers.emplace_back("WWW-Authenticate", "Basic realm=\"stallora\"");
            }
            double took = std::chrono::duration<double, std::milli>(
                              std::chrono::steady_clock::now() - started).count();
            logRequest({client, method, path, reply.mode, response.status, response.body, reply.reason, reply.account, took});
            respond(std::move(response));
        };
        if (!config_.webDir.empty() && (request.method == "GET" || request.method == "HEAD")) {
            // A range counts the file's own bytes, so a ranged request never gets the .gz copy.
            bool gzip = request.range.empty() && acceptsGzip(request.acceptEncoding);
            if (auto file = serveWebFile(config_.webDir, request.target, gzip)) {
                HttpResponse response = webFileResponse(std::move(*file), request);
                logRequest({request.clientAddress, request.method, path, "web", response.status,
                            response.status >= 400 ? response.body : std::string(), {}, {}, 0});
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
            ok.mode = target.substr(1);
            if (target == "/health" && !store_->answersReads()) {
                ok.status = 503;
                ok.body = "fail: the database does not answer";
            } else if (target == "/health" && store_->writerStats().lastWriteFailed) {
                // A full disk still reads; it fails the writes, until one lands again.
                ok.status = 503;
                ok.body = "fail: the database refuses writes";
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

bool Service::startMetrics(const std::string& host, int port, std::string* why) {
    if (!http_ || http_->metricsServer) return false;
    HttpLimits limits = config_.http;
    limits.threads = 1;
    auto handler = [this](const HttpRequest& request, Responder respond) {
        HttpResponse response;
        if (splitTarget(request.target).first != "/metrics" || (request.method != "GET" && request.method != "HEAD")) {
            response.status = 404;
            response.body = "fail: only GET /metrics here\n";
            return respond(std::move(response));
        }
        response.contentType = "text/plain; version=0.0.4; charset=utf-8";
        response.headOnly = request.method == "HEAD";
        response.body = http_->metrics.render(metricsGauges());
        respond(std::move(response));
    };
    auto server = std::make_unique<HttpServer>(limits, std::vector<std::string>{}, handler);
    if (!server->start(host, port, why)) return false;
    metricsPort_ = server->port();
    http_->metricsServer = std::move(server);
    return true;
}

MetricsGauges Service::metricsGauges() const {
    MetricsGauges gauges;
    gauges.openConnections = openConnections();
    gauges.droppedLogLines = http_ ? http_->log->dropped() : 0;
    gauges.databaseErrors = store_->databaseErrors();
    gauges.writer = store_->writerStats();
    return gauges;
}

void Service::stop() {
    if (!http_) return;
    if (http_->metricsServer) http_->metricsServer->stop();
    http_->server.stop();
    http_.reset();
}

}  // namespace stallora::server
