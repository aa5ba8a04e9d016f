// One HTTP request as the service reads it and one answer as it writes it, free of the HTTP
// library, so the request handling and its tests never see a socket.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "server/open_file.h"

namespace stallora::server {

struct HttpRequest {
    std::string method;         // "GET", "POST", ...
    std::string target;         // as sent: path and query
    std::string body;
    std::string contentType;
    std::string authorization;
    std::string acceptEncoding; // Accept-Encoding, for the browser build's gzip copies
    std::string realIp;         // X-Real-IP, as a proxy in front sets it
    std::string range;          // Range, If-Range and If-None-Match, for the browser build's files
    std::string ifRange;
    std::string ifNoneMatch;
    std::string peerAddress;    // the connection's own peer
    // Whom the request is from: the peer, or the X-Real-IP that a trusted proxy vouches for.
    std::string clientAddress;
    bool keepAlive = true;
};

struct HttpResponse {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain; charset=utf-8";
    std::vector<std::pair<std::string, std::string>> headers;  // besides the usual ones
    // Sent instead of the body, in bounded chunks read as the client takes them: so many bytes
    // of the file from an offset.
    struct FilePart {
        std::shared_ptr<const OpenFile> file;
        std::uint64_t offset = 0;
        std::uint64_t length = 0;
    };
    std::optional<FilePart> file;
    // A 304 or the answer to a HEAD: the head only. A HEAD's Content-Length still gives the
    // length the body would have.
    bool headOnly = false;
};

// "/g/get.php?mode=x" -> {"/g/get.php", "mode=x"}.
std::pair<std::string, std::string> splitTarget(const std::string& target);

}  // namespace stallora::server
