// The browser build's files served by the cloud service (--web DIR), on the same origin as the
// game's calls. Only regular files inside the folder are served; a name with a content hash
// ("stallora.0123abcd4567ef89.wasm") is kept by browsers for a year, everything else is checked
// again on every visit; a ".gz" copy beside a file is sent to a browser that accepts gzip.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace stallora::server {

struct WebFile {
    int status = 200;             // 200, or 404 when there is no such file
    std::string contentType;
    std::string cacheControl;
    std::string contentEncoding;  // "gzip" or ""
    std::string body;
};

// The answer to a GET of `target` (the request's path with any query) from the folder `root`;
// nothing when the path is not one this folder answers (the game's calls, /health).
std::optional<WebFile> serveWebFile(const std::filesystem::path& root, const std::string& target,
                                    bool acceptsGzip);

// The media type by the file's extension ("application/wasm" for ".wasm").
std::string webContentType(const std::string& fileName);

}  // namespace stallora::server
