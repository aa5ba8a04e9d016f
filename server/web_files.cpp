/*
 * Turns a request target into a file's bytes and header values, a 404, or nothing when the path
 * belongs to the service. The path is cut at its query, decoded once and checked part by part;
 * then links are resolved and the real place is compared with the real root. The requested name
 * settles the media type and the caching, and a ".gz" neighbour may stand in for the file's bytes.
 */
#include "server/web_files.h"

#include <fstream>
#include <regex>
#include <sstream>
#include <system_error>

namespace stallora::server {

namespace {
constexpr const char* kForever = "public, max-age=31536000, immutable";
constexpr const char* kAlwaysCheck = "no-cache";
// 256 MiB. A larger plain file ends as a 404; a larger ".gz" copy falls back to the plain file.
constexpr std::size_t kMaxFileBytes = 256u << 20;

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
            // Both digits must lie inside the text: in "a%2" the sign is at 1, and 1 + 2 reaches
            // the size, 3, so the path is refused.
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

std::optional<std::string> readWhole(const std::filesystem::path& file) {
    std::error_code ec;
    auto size = std::filesystem::file_size(file, ec);
    if (ec || size > kMaxFileBytes) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
}  // namespace

std::string webContentType(const std::string& fileName) {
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
    if (path == "/health" || path == "/g" || path.rfind("/g/", 0) == 0) return std::nullopt;
    if (path.back() == '/') path += "index.html";

    WebFile notFound;
    notFound.status = 404;
    notFound.contentType = "text/plain; charset=utf-8";
    notFound.cacheControl = kAlwaysCheck;
    notFound.body = "not found\n";
    // The leading slash goes first; otherwise the split below would begin with an empty part and
    // refuse every path.
    auto decoded = decodePath(path.substr(1));
    if (!decoded) return notFound;
    std::filesystem::path relative;
    std::istringstream parts(*decoded);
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
    // Compared part by part: from /srv/web, the file /srv/web2/a gives ../web2/a, though as plain
    // text it begins with the root's name.
    auto rel = realFile.lexically_relative(realRoot);
    if (rel.empty() || *rel.begin() == "..") return notFound;

    // The name asked for, not that of a link's target, decides the type and how long browsers keep
    // the answer.
    std::string name = relative.filename().string();
    WebFile answer;
    answer.contentType = webContentType(name);
    answer.cacheControl = hashedName(name) ? kForever : kAlwaysCheck;
    if (acceptsGzip) {
        auto gz = std::filesystem::path(realFile.string() + ".gz");
        if (std::filesystem::is_regular_file(gz, ec)) {
            if (auto body = readWhole(gz)) {
                answer.body = std::move(*body);
                answer.contentEncoding = "gzip";
                return answer;
            }
        }
    }
    auto body = readWhole(realFile);
    if (!body) return notFound;
    answer.body = std::move(*body);
    return answer;
}

}  // namespace stallora::server
