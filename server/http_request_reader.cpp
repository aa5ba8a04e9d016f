/*
 * Feeds raw bytes to Beast's HTTP parser and copies what it finds into a plain HttpRequest. feed()
 * moves the state from Empty through ReadingHead and ReadingBody to Done, or to Failed with a
 * status to answer; finishHead fills in the fields and finishBody the body. Once Done or Failed,
 * feed() takes no more bytes until reset() puts in a fresh parser. parseRequestStream drives the
 * same reader over a whole buffer.
 */
#include "server/http_request_reader.h"

#include <boost/beast/http.hpp>

namespace stallora::server {

namespace http = boost::beast::http;

struct RequestReader::Parser {
    http::request_parser<http::string_body> parser;
};

namespace {

// A missing field and an empty one both come back as an empty string.
std::string fieldOf(const http::request_parser<http::string_body>& parser, http::field name) {
    const auto& head = parser.get();
    auto found = head.find(name);
    return found == head.end() ? std::string{} : std::string(found->value());
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

int statusOf(const boost::system::error_code& ec) {
    if (ec == http::error::body_limit) return 413;
    if (ec == http::error::header_limit) return 431;
    if (ec == http::error::bad_transfer_encoding) return 501;
    // Every other parse error counts as a malformed request.
    return 400;
}

}  // namespace

std::pair<std::string, std::string> splitTarget(const std::string& target) {
    // Only the first '?' splits: "/a?b?c" gives {"/a", "b?c"}.
    auto q = target.find('?');
    if (q == std::string::npos) return {target, {}};
    return {target.substr(0, q), target.substr(q + 1)};
}

RequestReader::RequestReader(const HttpLimits& limits) : limits_(limits) { reset(); }

// Defined here because unique_ptr can delete Parser only where its type is complete.
RequestReader::~RequestReader() = default;

void RequestReader::reset() {
    // A Beast parser reads a single message, so each request needs a new one, with its limits set
    // again before any byte goes in.
    parser_ = std::make_unique<Parser>();
    parser_->parser.header_limit(static_cast<std::uint32_t>(limits_.maxHeadBytes));
    parser_->parser.body_limit(limits_.maxBodyBytes);
    // Without eager, put() would stop after the head even with body bytes at hand.
    parser_->parser.eager(true);
    state_ = State::Empty;
    expectsContinue_ = false;
    failureStatus_ = 0;
    request_ = {};
}

void RequestReader::fail(int status) {
    state_ = State::Failed;
    failureStatus_ = status;
}

std::size_t RequestReader::feed(std::string_view bytes) {
    std::size_t used = 0;
    while (state_ != State::Done && state_ != State::Failed && used < bytes.size()) {
        if (state_ == State::Empty) state_ = State::ReadingHead;
        boost::system::error_code ec;
        std::size_t n = parser_->parser.put(
            boost::asio::buffer(bytes.data() + used, bytes.size() - used), ec);
        // Not a failure: the bytes end inside a piece the parser takes only whole, so the caller
        // keeps the unused ones and offers them again with more.
        used += n;
        // The parser itself refuses a head that outgrows its limit, before it is whole.
        if (ec == http::error::need_more) break;
        if (ec) {
            fail(statusOf(ec));
            break;
        }
        // One put() can complete both head and body, as for a GET without a body. The head goes
        // first, since finishHead sets ReadingBody and would overwrite Done; if it fails,
        // finishBody must not hide that.
        if (state_ == State::ReadingHead && parser_->parser.is_header_done()) finishHead();
        if (state_ != State::Failed && parser_->parser.is_done()) finishBody();
        if (n == 0) break;
    }
    return used;
}

void RequestReader::finishHead() {
    auto& parser = parser_->parser;
    const auto& head = parser.get();
    if (head.version() != 11 && head.version() != 10) return fail(400);
    // A request body in a coding other than chunked has no length the service could know.
    if (head.find(http::field::transfer_encoding) != head.end() && !parser.chunked()) return fail(400);
    request_.method = std::string(head.method_string());
    request_.target = std::string(head.target());
    request_.contentType = fieldOf(parser, http::field::content_type);
    request_.authorization = fieldOf(parser, http::field::authorization);
    request_.acceptEncoding = fieldOf(parser, http::field::accept_encoding);
    request_.range = fieldOf(parser, http::field::range);
    request_.ifRange = fieldOf(parser, http::field::if_range);
    request_.ifNoneMatch = fieldOf(parser, http::field::if_none_match);
    // Copied whoever sent it; the session heeds it only from a trusted proxy.
    auto realIp = head.find("X-Real-IP");
    request_.realIp = realIp == head.end() ? std::string{} : std::string(realIp->value());
    request_.keepAlive = parser.keep_alive();
    std::string expect = fieldOf(parser, http::field::expect);
    expectsContinue_ = equalsIgnoringCase(expect, "100-continue");
    state_ = State::ReadingBody;
}

void RequestReader::finishBody() {
    request_.body = std::move(parser_->parser.get().body());
    state_ = State::Done;
}

std::vector<ParsedRequest> parseRequestStream(std::string_view bytes, const HttpLimits& limits) {
    std::vector<ParsedRequest> out;
    RequestReader reader(limits);
    while (!bytes.empty()) {
        std::size_t used = reader.feed(bytes);
        bytes.remove_prefix(used);
        auto state = reader.state();
        if (state == RequestReader::State::Done) {
            out.push_back({state, 0, reader.request()});
            // Read before reset(), which clears the request.
            bool again = reader.request().keepAlive;
            reader.reset();
            if (!again) break;
            continue;
        }
        if (state == RequestReader::State::Failed) {
            out.push_back({state, reader.failureStatus(), reader.request()});
            return out;
        }
        // What is left is an incomplete head, and no more bytes will come to finish it.
        if (used == 0) break;
    }
    // After a complete request the reset leaves Empty, so only a request cut short is added here.
    if (reader.state() != RequestReader::State::Empty && reader.state() != RequestReader::State::Done) {
        out.push_back({reader.state(), 0, reader.request()});
    }
    return out;
}

}  // namespace stallora::server
