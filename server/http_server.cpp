#include "server/http_server.h"

#include <linux/sockios.h>
#include <sys/ioctl.h>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>

#include "server/http_request_reader.h"

namespace stallora::server {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using SteadyClock = std::chrono::steady_clock;

namespace {

constexpr std::size_t kReadChunk = 16 * 1024;
constexpr std::size_t kFileChunk = 64 * 1024;  // a file is sent this much at a time
// After refusing a request whose body is still coming, the rest is read and dropped for a
// moment, so the client sees the answer instead of a reset connection.
constexpr auto kLingerTime = std::chrono::milliseconds(500);
constexpr std::size_t kLingerBytes = 256 * 1024;

const char* reasonFor(int status) {
    switch (status) {
        case 400: return "fail: malformed request";
        case 413: return "fail: request body too large";
        case 431: return "fail: request head too large";
        case 501: return "fail: transfer coding not supported";
        default: return "fail: request refused";
    }
}

}  // namespace

struct Responder::Slot {
    explicit Slot(Send s) : send(std::move(s)) {}
    ~Slot() {
        if (!answered.exchange(true)) {
            HttpResponse fallback;
            fallback.status = 500;
            fallback.body = "fail: internal error";
            send(std::move(fallback));
        }
    }
    Send send;
    std::atomic<bool> answered{false};
};

Responder::Responder(Send send) : slot_(std::make_shared<Slot>(std::move(send))) {}

void Responder::operator()(HttpResponse response) const {
    if (slot_->answered.exchange(true)) return;
    slot_->send(std::move(response));
}

class Session;

// A request read whole and waiting for its batch (its responder keeps its connection).
struct PendingRequest {
    HttpRequest request;
    Responder respond;
};

// One event loop and the requests it has read and not yet handed to the handler.
struct Loop {
    asio::io_context context{1};
    std::vector<PendingRequest> pending;
    std::vector<PendingRequest> batch;  // the batch being handled; its memory is kept
};

struct HttpServer::Core : std::enable_shared_from_this<HttpServer::Core> {
    Core(HttpLimits l, std::vector<std::string> proxies, HttpHandler h, RequestBatchHooks b)
        : limits(l), trustedProxies(std::move(proxies)), handler(std::move(h)), batchHooks(std::move(b)),
          loops(makeLoops(std::max(1, l.threads))), acceptor(loops.front()->context.get_executor()) {}

    // One event loop a thread, each with its own queue, and a connection stays on the loop it
    // was accepted to: its handlers never hop threads or contend for a queue shared with the
    // other loops. An answer finished elsewhere (the writer, the hash pool) is posted to it.
    static std::vector<std::unique_ptr<Loop>> makeLoops(int count) {
        std::vector<std::unique_ptr<Loop>> made;
        for (int i = 0; i < count; ++i) made.push_back(std::make_unique<Loop>());
        return made;
    }
    Loop& nextLoop() { return *loops[nextLoopIndex++ % loops.size()]; }
    // Queues a request read whole; the first of a batch schedules the batch on its loop.
    void enqueue(Loop& loop, PendingRequest request);
    void runBatch(Loop& loop);

    void accept();
    // False when the peer already holds its share of connections, or the service its total
    // and no connection is idle (else the one idle longest makes room).
    bool admit(const std::string& peer);
    bool shedIdlest();  // under the mutex
    void release(Session* session, const std::string& peer);
    bool trusted(const std::string& peer) const {
        return std::find(trustedProxies.begin(), trustedProxies.end(), peer) != trustedProxies.end();
    }
    void requestStarted() { ++inFlight; }
    void requestAnswered() {
        if (--inFlight == 0) {
            std::lock_guard lock(mutex);
            idle.notify_all();
        }
    }

    HttpLimits limits;
    std::vector<std::string> trustedProxies;
    HttpHandler handler;
    RequestBatchHooks batchHooks;
    std::vector<std::unique_ptr<Loop>> loops;
    std::size_t nextLoopIndex = 0;  // touched by the acceptor's loop only
    // Keeps the threads running while nothing is pending on them: an answer a write or a hash
    // has yet to post still finds them there, also while stopping.
    std::vector<asio::executor_work_guard<asio::io_context::executor_type>> keepRunning;
    tcp::acceptor acceptor;
    std::vector<std::thread> threads;
    std::atomic<bool> stopping{false};
    std::atomic<int> inFlight{0};
    int port = 0;

    mutable std::mutex mutex;
    std::condition_variable idle;
    std::unordered_map<std::string, int> perAddress;
    int open = 0;
    std::map<Session*, std::weak_ptr<Session>> sessions;
};

class Session : public std::enable_shared_from_this<Session> {
public:
    Session(tcp::socket socket, std::shared_ptr<HttpServer::Core> core, Loop& loop, std::string peer)
        : core_(std::move(core)), loop_(loop), stream_(std::move(socket)), peer_(std::move(peer)),
          reader_(core_->limits) {
        buffer_.max_size(core_->limits.maxHeadBytes + kReadChunk);
    }
    ~Session() { core_->release(this, peer_); }

    auto executor() { return stream_.get_executor(); }

    void start() {
        beast::error_code ignored;
        stream_.socket().set_option(tcp::no_delay(true), ignored);
        // A connection that says nothing gets a short while only: idle sockets must not fill
        // the service.
        deadline_ = SteadyClock::now() + std::chrono::milliseconds(core_->limits.firstByteTimeoutMs);
        markIdle(true);
        parse();
    }

    // Waiting for a request with nothing of it read yet: such a connection may be shed for a
    // new one when the service is full, the one idle longest first.
    bool idle() const { return idle_.load() && !shedding_.load(); }
    std::int64_t idleSinceNs() const { return idleSinceNs_.load(); }
    // Ends an idle connection to make room; runs on the session's loop.
    void shed() {
        // A request may have begun meanwhile: it is served, and the service is one over.
        if (idle_ && !writing_ && !closing_) return close();
        shedding_ = false;
    }
    void markShedding() { shedding_ = true; }

    // Ends the connection from the server's side (stop); runs on the session's loop. An answer
    // being written goes out whole first, and its completion closes the connection.
    void closeForStop() {
        if (!writing_) close();
    }

    void close() {
        closing_ = true;
        stallTimer_.cancel();
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
        stream_.close();
    }

private:
    void waitForRequest() {
        deadline_ = SteadyClock::now() + std::chrono::milliseconds(core_->limits.idleTimeoutMs);
        markIdle(buffer_.size() == 0);
        parse();
    }

    void markIdle(bool idle) {
        if (idle && !idle_) idleSinceNs_ = SteadyClock::now().time_since_epoch().count();
        idle_ = idle;
    }

    void readMore() {
        std::size_t room = buffer_.max_size() - buffer_.size();
        if (room == 0) return refuse(431);
        stream_.expires_at(deadline_);
        stream_.async_read_some(buffer_.prepare(std::min(room, kReadChunk)),
                                [self = shared_from_this()](beast::error_code ec, std::size_t n) {
                                    self->onRead(ec, n);
                                });
    }

    void onRead(beast::error_code ec, std::size_t n) {
        if (ec || closing_) return close();  // the client left, or a deadline passed
        markIdle(false);
        buffer_.commit(n);
        parse();
    }

    // Parses whatever is buffered, then reads, answers 100 Continue, dispatches or refuses.
    void parse() {
        using State = RequestReader::State;
        if (reader_.state() == State::Empty && buffer_.size() > 0) {
            deadline_ = SteadyClock::now() + std::chrono::milliseconds(core_->limits.headTimeoutMs);
        }
        State before = reader_.state();
        auto data = buffer_.data();
        std::size_t used = reader_.feed(
            std::string_view(static_cast<const char*>(data.data()), data.size()));
        buffer_.consume(used);
        State now = reader_.state();
        if (now == State::Failed) return refuse(reader_.failureStatus());
        if (now == State::ReadingBody && before != State::ReadingBody) {
            deadline_ = SteadyClock::now() + std::chrono::milliseconds(core_->limits.bodyTimeoutMs);
            if (reader_.expectsContinue()) return sendContinue();
        }
        if (now == State::Done) return dispatch();
        readMore();
    }

    void sendContinue() {
        static constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
        stream_.expires_at(deadline_);
        asio::async_write(stream_, asio::buffer(kContinue.data(), kContinue.size()),
                          [self = shared_from_this()](beast::error_code ec, std::size_t) {
                              if (ec) return self->close();
                              self->parse();
                          });
    }

    void dispatch() {
        HttpRequest request = reader_.takeRequest();
        request.peerAddress = peer_;
        request.clientAddress = peer_;
        if (!request.realIp.empty() && core_->trusted(peer_)) {
            beast::error_code ec;
            auto address = asio::ip::make_address(request.realIp, ec);
            if (!ec) request.clientAddress = address.to_string();
        }
        keepAlive_ = request.keepAlive;
        stream_.expires_never();
        core_->requestStarted();
        auto self = shared_from_this();
        Responder respond([self](HttpResponse response) {
            asio::post(self->stream_.get_executor(), [self, r = std::move(response)]() mutable {
                // Counted as answered before a byte of it goes out, so a client holding its
                // answer never finds it still counted; stop() closes this connection only once
                // the write has ended.
                self->core_->requestAnswered();
                self->write(std::move(r), false);
            });
        });
        core_->enqueue(loop_, {std::move(request), std::move(respond)});
    }

    void refuse(int status) {
        HttpResponse response;
        response.status = status;
        response.body = reasonFor(status);
        keepAlive_ = false;
        write(std::move(response), true);
    }

    void write(HttpResponse r, bool linger) {
        if (closing_) return;
        bool keep = keepAlive_ && !core_->stopping;
        if (r.file || r.headOnly) return writeHeadThenFile(std::move(r), keep, linger);
        response_ = {};
        response_.version(11);
        response_.result(static_cast<unsigned>(r.status));
        response_.set(http::field::content_type, r.contentType);
        for (auto& [name, value] : r.headers) response_.set(name, value);
        response_.body() = std::move(r.body);
        response_.keep_alive(keep);
        response_.prepare_payload();
        stream_.expires_after(std::chrono::milliseconds(core_->limits.writeTimeoutMs));
        writing_ = true;
        http::async_write(stream_, response_,
                          [self = shared_from_this(), keep, linger](beast::error_code ec, std::size_t) {
                              self->afterWrite(ec, keep, linger);
                          });
    }

    void afterWrite(beast::error_code ec, bool keep, bool linger) {
        writing_ = false;
        file_.reset();
        stallTimer_.cancel();
        if (ec || closing_) return close();
        if (linger) return lingerThenClose();
        if (!keep || core_->stopping) return closeGracefully();
        reader_.reset();
        waitForRequest();
    }

    // The head alone (a HEAD, a 304), or the head and then the file in chunks: the next chunk is
    // read only once the client has taken the last, so a download holds one chunk's memory
    // however slow the client. A slow client gets the whole file; one that takes no byte for
    // writeTimeoutMs is cut.
    void writeHeadThenFile(HttpResponse r, bool keep, bool linger) {
        head_ = {};
        head_.version(11);
        head_.result(static_cast<unsigned>(r.status));
        head_.set(http::field::content_type, r.contentType);
        for (auto& [name, value] : r.headers) head_.set(name, value);
        head_.keep_alive(keep);
        if (r.status != 304) head_.content_length(r.file ? r.file->length : r.body.size());
        if (r.file && !r.headOnly) {
            file_ = std::move(r.file);
            if (chunk_.empty()) chunk_.resize(kFileChunk);
        }
        headSerializer_.emplace(head_);
        stream_.expires_after(std::chrono::milliseconds(core_->limits.writeTimeoutMs));
        writing_ = true;
        http::async_write_header(stream_, *headSerializer_,
                                 [self = shared_from_this(), keep, linger](beast::error_code ec, std::size_t) {
                                     if (ec || self->closing_ || !self->file_) return self->afterWrite(ec, keep, linger);
                                     self->fileSent_ = 0;
                                     self->progressMark_ = 0;
                                     self->watchForStall();
                                     self->sendFileChunk(keep, linger);
                                 });
    }

    void sendFileChunk(bool keep, bool linger) {
        if (file_->length == 0) return afterWrite({}, keep, linger);
        std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(file_->length, chunk_.size()));
        long got = file_->file->readAt(file_->offset, chunk_.data(), want);
        // The file shrank or cannot be read: the answer cannot be whole, so the connection is
        // cut rather than the client left waiting for bytes that never come.
        if (got <= 0) return close();
        chunkSize_ = static_cast<std::size_t>(got);
        chunkSent_ = 0;
        writeChunkPart(keep, linger);
    }

    void writeChunkPart(bool keep, bool linger) {
        stream_.expires_never();  // the stall watch below stands in for the stream's timeout
        stream_.async_write_some(asio::buffer(chunk_.data() + chunkSent_, chunkSize_ - chunkSent_),
                                 [self = shared_from_this(), keep, linger](beast::error_code ec, std::size_t n) {
                                     if (ec || self->closing_) return self->afterWrite(ec ? ec : asio::error::operation_aborted, keep, linger);
                                     self->chunkSent_ += n;
                                     self->fileSent_ += n;
                                     self->file_->offset += n;
                                     self->file_->length -= n;
                                     if (self->chunkSent_ < self->chunkSize_) return self->writeChunkPart(keep, linger);
                                     self->sendFileChunk(keep, linger);
                                 });
    }

    // A download is cut only when it stalls: neither a byte handed to the kernel nor one the
    // client acknowledged for writeTimeoutMs. The kernel takes a slow client's bytes in large
    // steps (its send buffer wakes a writer only once a good part of it is free), so bytes
    // acknowledged count as progress too, or a phone on a slow line would be cut mid-download.
    void watchForStall() {
        stallTimer_.expires_after(std::chrono::milliseconds(core_->limits.writeTimeoutMs));
        stallTimer_.async_wait([self = shared_from_this()](beast::error_code ec) {
            if (ec || !self->file_ || self->closing_) return;
            std::uint64_t mark = self->fileSent_ - self->unacknowledgedBytes();
            if (mark != self->progressMark_) {
                self->progressMark_ = mark;
                return self->watchForStall();
            }
            self->close();
        });
    }

    std::uint64_t unacknowledgedBytes() {
        int queued = 0;
        if (::ioctl(stream_.socket().native_handle(), SIOCOUTQ, &queued) != 0 || queued < 0) return 0;
        return std::min<std::uint64_t>(static_cast<std::uint64_t>(queued), fileSent_);
    }

    void closeGracefully() {
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
        lingerThenClose();
    }

    // Reads and drops what the client still sends, briefly and up to a bound, then closes.
    void lingerThenClose() {
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
        if (lingerUntil_ == SteadyClock::time_point{}) lingerUntil_ = SteadyClock::now() + kLingerTime;
        buffer_.clear();
        if (lingered_ >= kLingerBytes) return close();
        stream_.expires_at(lingerUntil_);
        stream_.async_read_some(buffer_.prepare(kReadChunk),
                                [self = shared_from_this()](beast::error_code ec, std::size_t n) {
                                    if (ec) return self->close();
                                    self->lingered_ += n;
                                    self->lingerThenClose();
                                });
    }

    // Declared before the stream, so it goes after it: the last session may hold the last share of
    // the core, whose I/O context the stream's timers still need while they are destroyed.
    std::shared_ptr<HttpServer::Core> core_;
    Loop& loop_;
    beast::tcp_stream stream_;
    std::string peer_;
    beast::flat_buffer buffer_;
    RequestReader reader_;
    http::response<http::string_body> response_;
    http::response<http::empty_body> head_;  // of a file's answer, a HEAD's or a 304's
    std::optional<http::response_serializer<http::empty_body>> headSerializer_;
    std::optional<HttpResponse::FilePart> file_;  // what is left to send of the file
    std::vector<char> chunk_;
    std::size_t chunkSize_ = 0, chunkSent_ = 0;
    asio::steady_timer stallTimer_{stream_.get_executor()};
    std::uint64_t fileSent_ = 0;      // bytes of this answer's file handed to the kernel
    std::uint64_t progressMark_ = 0;  // of them, those the client had acknowledged at the last look
    SteadyClock::time_point deadline_;
    SteadyClock::time_point lingerUntil_{};
    std::size_t lingered_ = 0;
    bool keepAlive_ = true;
    bool closing_ = false;
    bool writing_ = false;  // an answer is on its way out
    std::atomic<bool> idle_{false};
    std::atomic<bool> shedding_{false};  // chosen to make room; its close is on its way
    std::atomic<std::int64_t> idleSinceNs_{0};
};

bool HttpServer::Core::admit(const std::string& peer) {
    std::lock_guard lock(mutex);
    if (open >= limits.maxConnections && !shedIdlest()) return false;
    int& mine = perAddress[peer];
    // A proxy in front carries many clients; it keeps its own count of them.
    if (!trusted(peer) && mine >= limits.maxConnectionsPerAddress) {
        if (mine == 0) perAddress.erase(peer);
        return false;
    }
    ++mine;
    ++open;
    return true;
}

bool HttpServer::Core::shedIdlest() {
    std::shared_ptr<Session> idlest;
    for (const auto& [raw, weak] : sessions) {
        auto session = weak.lock();
        if (!session || !session->idle()) continue;
        if (!idlest || session->idleSinceNs() < idlest->idleSinceNs()) idlest = session;
    }
    if (!idlest) return false;
    // Its slot is taken over at once; the connection itself ends on its own loop.
    idlest->markShedding();
    asio::post(idlest->executor(), [idlest] { idlest->shed(); });
    return true;
}

void HttpServer::Core::release(Session* session, const std::string& peer) {
    std::lock_guard lock(mutex);
    --open;
    sessions.erase(session);
    auto found = perAddress.find(peer);
    if (found != perAddress.end() && --found->second <= 0) perAddress.erase(found);
    if (open == 0) idle.notify_all();
}

void HttpServer::Core::enqueue(Loop& loop, PendingRequest request) {
    loop.pending.push_back(std::move(request));
    if (loop.pending.size() == 1) {
        asio::post(loop.context, [self = shared_from_this(), &loop] { self->runBatch(loop); });
    }
}

// Every request of the batch was read whole before the batch began; those read meanwhile wait
// for the next one.
void HttpServer::Core::runBatch(Loop& loop) {
    loop.batch.swap(loop.pending);
    if (batchHooks.begin) batchHooks.begin();
    for (PendingRequest& pending : loop.batch) {
        try {
            handler(pending.request, pending.respond);
        } catch (...) {
            pending.respond(HttpResponse{500, "fail: internal error", "text/plain; charset=utf-8", {}, {}, false});
        }
    }
    if (batchHooks.end) batchHooks.end();
    loop.batch.clear();
}

void HttpServer::Core::accept() {
    Loop& loop = nextLoop();
    acceptor.async_accept(loop.context, [self = shared_from_this(), &loop](beast::error_code ec,
                                                                          tcp::socket socket) {
        if (self->stopping) return;
        if (!ec) {
            beast::error_code peerError;
            auto endpoint = socket.remote_endpoint(peerError);
            std::string peer = peerError ? std::string("-") : endpoint.address().to_string();
            if (self->admit(peer)) {
                auto session = std::make_shared<Session>(std::move(socket), self, loop, peer);
                {
                    std::lock_guard lock(self->mutex);
                    self->sessions[session.get()] = session;
                }
                session->start();
            } else {
                beast::error_code ignored;
                socket.close(ignored);
            }
        }
        self->accept();
    });
}

HttpServer::HttpServer(HttpLimits limits, std::vector<std::string> trustedProxies, HttpHandler handler,
                       RequestBatchHooks batchHooks)
    : core_(std::make_shared<Core>(limits, std::move(trustedProxies), std::move(handler),
                                   std::move(batchHooks))) {}

HttpServer::~HttpServer() { stop(); }

namespace {
// Why a listening socket could not be had, in words an operator can act on.
std::string listenFailure(const beast::error_code& ec) {
    if (ec == asio::error::address_in_use) return "the port is in use (another stallora-cloud, or another program)";
    if (ec == asio::error::access_denied)
        return "permission denied (ports below 1024 need root or CAP_NET_BIND_SERVICE)";
    if (ec == boost::system::errc::address_not_available) return "the address is not one of this machine's";
    return ec.message();
}
}  // namespace

bool HttpServer::start(const std::string& host, int port, std::string* why) {
    auto fail = [&](const std::string& reason) {
        if (why) *why = reason;
        return false;
    };
    if (!core_->threads.empty()) return fail("already listening");
    // An address as given, else a name ("localhost") resolved here: its first address that binds.
    std::vector<tcp::endpoint> candidates;
    beast::error_code ec;
    auto address = asio::ip::make_address(host, ec);
    if (!ec) {
        candidates.emplace_back(address, static_cast<unsigned short>(port));
    } else {
        tcp::resolver resolver(core_->loops.front()->context);
        auto found = resolver.resolve(host, std::to_string(port), tcp::resolver::passive, ec);
        if (ec) return fail("cannot resolve " + host + " (" + ec.message() + ")");
        for (const auto& entry : found) candidates.push_back(entry.endpoint());
        // IPv4 first: "localhost" means 127.0.0.1 to the game's own configuration.
        std::stable_partition(candidates.begin(), candidates.end(),
                              [](const tcp::endpoint& e) { return e.address().is_v4(); });
        if (candidates.empty()) return fail("cannot resolve " + host);
    }
    tcp::acceptor& acceptor = core_->acceptor;
    for (const tcp::endpoint& endpoint : candidates) {
        ec = {};
        acceptor.open(endpoint.protocol(), ec);
        if (!ec) acceptor.set_option(asio::socket_base::reuse_address(true), ec);
        if (!ec) acceptor.bind(endpoint, ec);
        if (!ec) acceptor.listen(asio::socket_base::max_listen_connections, ec);
        if (!ec) break;
        beast::error_code ignored;
        acceptor.close(ignored);
    }
    if (ec) return fail(listenFailure(ec));
    core_->port = acceptor.local_endpoint().port();
    core_->accept();
    for (auto& loop : core_->loops) {
        core_->keepRunning.push_back(asio::make_work_guard(loop->context));
        core_->threads.emplace_back([core = core_, loop = loop.get()] { loop->context.run(); });
    }
    return true;
}

int HttpServer::port() const { return core_->port; }

int HttpServer::openConnections() const {
    std::lock_guard lock(core_->mutex);
    return core_->open;
}

int HttpServer::requestsInFlight() const { return core_->inFlight; }

void HttpServer::stop() {
    if (core_->threads.empty() || core_->stopping.exchange(true)) return;
    asio::post(core_->acceptor.get_executor(), [core = core_] {
        beast::error_code ignored;
        core->acceptor.close(ignored);
    });
    std::vector<std::shared_ptr<Session>> live;
    {
        // Every request the handler holds is answered before the connections close.
        std::unique_lock lock(core_->mutex);
        core_->idle.wait(lock, [&] { return core_->inFlight == 0; });
        for (auto& [raw, weak] : core_->sessions) {
            if (auto session = weak.lock()) live.push_back(std::move(session));
        }
    }
    for (auto& session : live) asio::post(session->executor(), [session] { session->closeForStop(); });
    live.clear();
    {
        // Closed connections end their pending reads and go; a straggler is cut by the stop.
        std::unique_lock lock(core_->mutex);
        core_->idle.wait_for(lock, std::chrono::seconds(2), [&] { return core_->open == 0; });
    }
    core_->keepRunning.clear();
    for (auto& loop : core_->loops) loop->context.stop();
    for (auto& thread : core_->threads) thread.join();
    core_->threads.clear();
}

}  // namespace stallora::server
