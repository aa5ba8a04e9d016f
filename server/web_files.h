// The browser build's files served by the cloud service (--web DIR), on the same origin as the
// game's calls. Only regular files inside the folder are served; a name with a content hash
// ("stallora.0123abcd4567ef89.wasm") is kept by browsers for a year, everything else is checked
// again on every visit; a ".gz" copy beside a file is sent to a browser that accepts gzip.
// Files are streamed from an open file, never read whole; each answer carries an ETag (a
// revalidation answers 304) and a single byte range of the file itself is answered with 206,
// which the page uses to resume a broken download.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "server/http_message.h"
#include "server/open_file.h"

namespace stallora::server {

struct WebFile {
    int status = 200;             // 200, or 404 when there is no such file
    std::string contentType;
    std::string cacheControl;
    std::string contentEncoding;  // "gzip" or ""
    std::string etag;             // quoted; differs between a file and its .gz copy
    std::string body;             // the 404's text
    std::shared_ptr<const OpenFile> file;  // what a 200 sends
};

// The answer to a GET of `target` (the request's path with any query) from the folder `root`;
// nothing when the path is not one this folder answers (the game's calls, /health).
std::optional<WebFile> serveWebFile(const std::filesystem::path& root, const std::string& target,
                                    bool acceptsGzip);

// The answer to a GET or HEAD of the file: 304 when If-None-Match names its ETag; for a single
// "Range: bytes=..." of the file itself (resolve it without gzip), 206 with that part or 416
// when the range starts beyond the end; 200 with the whole file otherwise (several ranges, or
// an If-Range naming another version).
HttpResponse webFileResponse(WebFile file, const HttpRequest& request);

// The media type by the file's extension ("application/wasm" for ".wasm").
std::string webContentType(const std::string& fileName);

}  // namespace stallora::server
