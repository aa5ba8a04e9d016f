/*
 * Turns a request target into a file of the web folder, and that file into an HTTP response.
 * serveWebFile cleans the path, resolves it on disk and picks the plain or gzip copy, giving a
 * WebFile with an open file, its tag and its cache rule. webFileResponse then weighs that WebFile
 * against the request's conditional and range headers. A WebFile without an open file is the sign
 * of a 404 between the two. The helpers in the unnamed namespace work on strings alone, apart from
 * etagOf, which reads the open file.
 */
#include "server/web_files.h"

#include <algorithm>
#include <cstdio>
#include <regex>
#include <sstream>
#include <system_error>

namespace stallora::server {

namespace {
constexpr const char* kForever = "public, max-age=31536000, immutable";
// A browser may still store such an answer, but must ask again before using it; the ETag lets that
// question end in a short 304.
constexpr const char* kAlwaysCheck = "no-cache";

// Exactly 16 lowercase hex digits between two dots count as a hash: "app.0123456789abcdef.js"
// matches, "app.0123.js" does not. A false match would be costly, since browsers would keep a
// changing file for a year.
bool hashedName(const std::string& name) {
    static const std::regex pattern(R"(.+\.[0-9a-f]{16}\.[A-Za-z0-9]+$)");
    return std::regex_match(name, pattern);
}

// "%2e" and friends in a path are decoded once; a name that still holds "/", "\" or a NUL
// after decoding, or a "." or ".." part, is not a file of the folder.
std::optional<std::string> decodePath(const std::string& path) {
    std::string out;
    for (std::size_t i = 0; i < path.size(); ++i) {
        char c = path[i];
        if (c == '%') {
            // Both digits must exist before they are read, so "%4" at the end is refused. This
            // check also means stoi below gets two hex digits and cannot throw.
            if (i + 2 >= path.size() || !std::isxdigit(static_cast<unsigned char>(path[i + 1])) ||
                !std::isxdigit(static_cast<unsigned char>(path[i + 2])))
                return std::nullopt;
            char decoded = char(std::stoi(path.substr(i + 1, 2), nullptr, 16));
            if (decoded == '/' || decoded == '\\' || decoded == '\0') return std::nullopt;
            out += decoded;
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

// Size and change time: a new build of the file has a new tag.
std::string etagOf(const OpenFile& file, bool gzip) {
    // Two 64-bit numbers in hex, the dash, "-gz", the quotes and the terminator need at most 39
    // characters, so the tag is not cut short.
    char tag[64];
    std::snprintf(tag, sizeof tag, "\"%llx-%llx%s\"", static_cast<unsigned long long>(file.size()),
                  static_cast<unsigned long long>(file.modifiedNs()), gzip ? "-gz" : "");
    return tag;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// If-None-Match compares weakly: "W/" aside, any tag of the list, or "*".
bool noneMatchNames(std::string_view header, std::string_view etag) {
    // Splitting at commas is enough because our own tags hold only hex digits, letters, dashes and
    // quotes. Only the header's side needs "W/" removed, as etagOf never writes it.
    while (!header.empty()) {
        auto comma = header.find(',');
        std::string_view tag = trimmed(header.substr(0, comma));
        if (tag.rfind("W/", 0) == 0) tag.remove_prefix(2);
        if (tag == "*" || tag == etag) return true;
        if (comma == std::string_view::npos) break;
        header.remove_prefix(comma + 1);
    }
    return false;
}

std::optional<std::uint64_t> parseOffset(std::string_view digits) {
    // Nineteen digits are at most 9999999999999999999, which fits in 64 bits, so the
    // multiplication below cannot overflow. Anything longer counts as malformed.
    if (digits.empty() || digits.size() > 19) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + std::uint64_t(c - '0');
    }
    return value;
}

// The default value means a well-formed range that the file cannot meet, which becomes a 416. That
// differs from no ByteRange at all, which means the header is ignored.
struct ByteRange {
    bool satisfiable = false;
    std::uint64_t first = 0, last = 0;  // both included
};

// "bytes=N-M", "bytes=N-" or "bytes=-SUFFIX" against a file of `size` bytes; nothing for a
// header that is not one well-formed range (it is then ignored and the whole file sent).
std::optional<ByteRange> parseRange(std::string_view header, std::uint64_t size) {
    header = trimmed(header);
    if (header.rfind("bytes=", 0) != 0) return std::nullopt;
    std::string_view bounds = trimmed(header.substr(6));
    if (bounds.find(',') != std::string_view::npos) return std::nullopt;
    auto dash = bounds.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    std::string_view from = trimmed(bounds.substr(0, dash)), to = trimmed(bounds.substr(dash + 1));
    ByteRange range;
    if (from.empty()) {
        auto suffix = parseOffset(to);
        if (!suffix) return std::nullopt;
        if (*suffix == 0 || size == 0) return range;
        // The suffix is capped at the file's size to keep the subtraction from wrapping: of 1000
        // bytes, "-200" gives 800 to 999 and "-5000" gives 0 to 999.
        range.first = size - std::min(*suffix, size);
        range.last = size - 1;
        range.satisfiable = true;
        return range;
    }
    auto first = parseOffset(from);
    if (!first) return std::nullopt;
    // An empty file would wrap to a huge number here; its 0 is never used, because every first
    // offset then fails the size check below.
    std::uint64_t last = size == 0 ? 0 : size - 1;
    if (!to.empty()) {
        auto until = parseOffset(to);
        // The order is tested before the end is clamped, so "5-2" is ignored as malformed, while
        // "900-5000" of 1000 bytes becomes 900 to 999.
        if (!until || *until < *first) return std::nullopt;
        last = std::min(*until, last);
    }
    if (*first >= size) return range;
    range.first = *first;
    range.last = last;
    range.satisfiable = true;
    return range;
}
}  // namespace

// Takes the WebFile by value because its body or open file is moved into the response. Headers are
// added as the answer is settled, so each early return carries just those that belong to it.
HttpResponse webFileResponse(WebFile web, const HttpRequest& request) {
    HttpResponse response;
    response.status = web.status;
    response.contentType = web.contentType;
    response.headers.emplace_back("Cache-Control", web.cacheControl);
    response.headers.emplace_back("Vary", "Accept-Encoding");
    response.headOnly = request.method == "HEAD";
    if (!web.file) {
        response.body = std::move(web.body);
        return response;
    }
    response.headers.emplace_back("ETag", web.etag);
    // Tested before the range, so a matching tag gives 304 even when part of the file was asked
    // for. Cache-Control, Vary and ETag are already set by then.
    if (!request.ifNoneMatch.empty() && noneMatchNames(request.ifNoneMatch, web.etag)) {
        response.status = 304;
        response.headOnly = true;
        return response;
    }
    response.headers.emplace_back("Accept-Ranges", "bytes");
    if (!web.contentEncoding.empty()) response.headers.emplace_back("Content-Encoding", web.contentEncoding);
    std::uint64_t size = web.file->size();
    // A range counts bytes of the file itself; a .gz copy is never cut.
    bool rangeApplies = !request.range.empty() && web.contentEncoding.empty() &&
                        (request.ifRange.empty() || trimmed(request.ifRange) == web.etag);
    // If-Range must equal the tag exactly: a date, a weak tag or an older build's tag makes the
    // range void, and the whole file is sent. That keeps a resumed download from joining pieces of
    // two builds.
    auto range = rangeApplies ? parseRange(request.range, size) : std::nullopt;
    if (range && !range->satisfiable) {
        response.status = 416;
        response.headers.emplace_back("Content-Range", "bytes */" + std::to_string(size));
        response.body = "fail: range not satisfiable";
        response.contentType = "text/plain; charset=utf-8";
        return response;
    }
    if (range) {
        response.status = 206;
        response.headers.emplace_back("Content-Range", "bytes " + std::to_string(range->first) + "-" +
                                                           std::to_string(range->last) + "/" + std::to_string(size));
        // Both ends are included, hence the 1 added to the length: 900 to 999 is 100 bytes.
        response.file = HttpResponse::FilePart{std::move(web.file), range->first, range->last - range->first + 1};
        return response;
    }
    response.file = HttpResponse::FilePart{std::move(web.file), 0, size};
    return response;
}

std::string webContentType(const std::string& fileName) {
    // Only the last extension counts, and in its exact case: ".PNG" falls through to the general
    // binary type.
    auto ext = std::filesystem::path(fileName).extension().string();
    if (ext == ".html") return "text/html; charset=utf-8";
    if (ext == ".js") return "text/javascript; charset=utf-8";
    if (ext == ".wasm") return "application/wasm";
    if (ext == ".data") return "application/octet-stream";
    if (ext == ".json") return "application/json";
    if (ext == ".css") return "text/css; charset=utf-8";
    if (ext == ".png") return "image/png";
    if (ext == ".svg") return "image/svg+xml";
    if (ext == ".ico") return "image/x-icon";
    if (ext == ".mp3") return "audio/mpeg";
    if (ext == ".txt") return "text/plain; charset=utf-8";
    return "application/octet-stream";
}

std::optional<WebFile> serveWebFile(const std::filesystem::path& root, const std::string& target,
                                    bool acceptsGzip) {
    std::string path = target.substr(0, target.find_first_of("?#"));
    if (path.empty() || path[0] != '/') return std::nullopt;
    // The game's calls and the health check are the service's own.
    if (path == "/health" || path == "/livez" || path == "/g" || path.rfind("/g/", 0) == 0) return std::nullopt;
    if (path.back() == '/') path += "index.html";

    // Every failure from here on gives this same answer, so a missing name and a refused one look
    // alike. It has no file, and is checked again each time so that a file added later is seen.
    WebFile notFound;
    notFound.status = 404;
    notFound.contentType = "text/plain; charset=utf-8";
    notFound.cacheControl = kAlwaysCheck;
    notFound.body = "not found\n";
    auto decoded = decodePath(path.substr(1));
    if (!decoded) return notFound;
    std::filesystem::path relative;
    std::istringstream parts(*decoded);
    // Splitting comes after decoding, so "%2e%2e" is met here as "..". An empty part, as in
    // "a//b", is refused too.
    for (std::string part; std::getline(parts, part, '/');) {
        if (part.empty() || part == "." || part == ".." || part.find('\\') != std::string::npos) return notFound;
        relative /= part;
    }
    if (relative.empty()) return notFound;

    // The file must be a regular file whose real place lies inside the folder (no link out).
    std::error_code ec;
    auto realRoot = std::filesystem::canonical(root, ec);
    if (ec) return notFound;
    auto file = realRoot / relative;
    auto realFile = std::filesystem::canonical(file, ec);
    if (ec || !std::filesystem::is_regular_file(realFile, ec)) return notFound;
    // Comparing whole path parts tells siblings apart where a text prefix would not: from
    // /srv/web, /srv/web2/a is "../web2/a" and is refused.
    auto rel = realFile.lexically_relative(realRoot);
    if (rel.empty() || *rel.begin() == "..") return notFound;

    // The requested name, not the link's target or the .gz copy, decides the type and the caching:
    // gzipped "app.js" is still sent as JavaScript.
    std::string name = relative.filename().string();
    WebFile answer;
    answer.contentType = webContentType(name);
    answer.cacheControl = hashedName(name) ? kForever : kAlwaysCheck;
    if (acceptsGzip) {
        // Without a .gz copy that opens, control falls through to the plain file. The tag is taken
        // before the move, while gz still holds the file.
        if (auto gz = OpenFile::open(realFile.string() + ".gz")) {
            answer.etag = etagOf(*gz, true);
            answer.file = std::move(gz);
            answer.contentEncoding = "gzip";
            return answer;
        }
    }
    answer.file = OpenFile::open(realFile);
    if (!answer.file) return notFound;
    answer.etag = etagOf(*answer.file, false);
    return answer;
}

}  // namespace stallora::server
