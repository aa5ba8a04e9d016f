// One HTTP request as the service reads it and one answer as it writes it, free of the HTTP
// library, so the request handling and its tests never see a socket.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace stallora::server {

struct HttpRequest {
    std::string method;         // "GET", "POST", ...
    std::string target;         // as sent: path and query
    std::string body;
    std::string contentType;
    std::string authorization;
    std::string acceptEncoding; // Accept-Encoding, for the browser build's gzip copies
    std::string realIp;         // X-Real-IP, as a proxy in front sets it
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
};

// "/g/get.php?mode=x" -> {"/g/get.php", "mode=x"}.
std::pair<std::string, std::string> splitTarget(const std::string& target);

}  // namespace stallora::server
