// Turns the bytes of a connection into requests, with no socket in sight: the head and body
// limits are enforced while the bytes arrive (a chunked body is refused at its first chunk past
// the limit, never after it is held whole). The connections feed it what they read; a fuzzer
// feeds it any buffer through parseRequestStream.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "server/config.h"
#include "server/http_message.h"

namespace stallora::server {

class RequestReader {
public:
    enum class State {
        Empty,       // not a byte of the next request yet
        ReadingHead,
        ReadingBody,
        Done,        // request() is complete
        Failed,      // failureStatus() says what to answer before closing
    };

    explicit RequestReader(const HttpLimits& limits);
    ~RequestReader();
    RequestReader(const RequestReader&) = delete;
    RequestReader& operator=(const RequestReader&) = delete;

    // Parses what it can of `bytes`; returns how many were used. The rest must be offered again
    // with more appended (a head is parsed only once it is whole).
    std::size_t feed(std::string_view bytes);
    State state() const { return state_; }
    // The client asked to be told to go on before it sends its body.
    bool expectsContinue() const { return expectsContinue_; }
    // 400 malformed, 413 body too large, 431 head too large, 501 unknown transfer coding.
    int failureStatus() const { return failureStatus_; }
    // Valid once Done.
    const HttpRequest& request() const { return request_; }
    // The same, moved out; the reader is then good only for reset().
    HttpRequest takeRequest() { return std::move(request_); }
    // Ready for the next request on the same connection.
    void reset();

private:
    struct Parser;
    void finishHead();
    void finishBody();
    void fail(int status);

    HttpLimits limits_;
    std::unique_ptr<Parser> parser_;
    State state_ = State::Empty;
    bool expectsContinue_ = false;
    int failureStatus_ = 0;
    HttpRequest request_;
};

// Every request in a buffer of back-to-back requests, as a connection would read them; the last
// one may be incomplete (its state says how far it came) or failed (with its status).
struct ParsedRequest {
    RequestReader::State state;
    int failureStatus = 0;
    HttpRequest request;
};
std::vector<ParsedRequest> parseRequestStream(std::string_view bytes, const HttpLimits& limits);

}  // namespace stallora::server
