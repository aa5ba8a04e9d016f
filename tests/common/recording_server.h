// A small HTTP server on 127.0.0.1 for the client tests: it records every request exactly as it
// came and answers from a script. Runs in a background thread of the test process.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace stallora::test {

struct RecordedRequest {
    std::string method;
    std::string target;         // path and query, exactly as sent
    std::string authorization;  // the Authorization header ("" when absent)
    std::string contentType;
    bool hasContentLength = false;
    std::string body;
};

struct Reply {
    Reply(int status = 200, std::string body = "", std::string location = "")
        : status(status), body(std::move(body)), location(std::move(location)) {}
    static Reply hanging() {
        Reply r;
        r.hang = true;
        return r;
    }
    int status;
    std::string body;
    std::string location;  // a Location header, for redirects
    bool hang = false;     // never answer (until the server stops)
};

class RecordingServer {
public:
    using Script = std::function<Reply(const RecordedRequest&)>;

    // Answers "ok" to everything until a script is set.
    RecordingServer();
    ~RecordingServer();

    void setScript(Script script);
    // Every answer asks the client to close its connection, so the server stops at once at the
    // end of a test instead of waiting out a kept-alive connection.
    void setCloseAfterReply(bool close);
    int port() const;
    std::string baseUrl(const std::string& prefix = "/g") const;  // "http://127.0.0.1:PORT/g"
    std::vector<RecordedRequest> requests() const;
    void clear();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// A port on 127.0.0.1 where nothing listens (bound, then released).
int closedPort();

}  // namespace stallora::test
