// The browser build's files as a browser downloads them over real sockets: whole, by HEAD,
// revalidated by ETag, resumed by Range, and streamed to a slow phone that still takes bytes,
// while a client that stops reading is cut.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <map>
#include <thread>

#include "cloud_fixture.h"
#include "downloader.h"

namespace stallora::server::testing {
namespace {

// One HTTP answer as it arrived: status, headers (names in lower case) and body.
struct Answer {
    int status = 0;
    std::map<std::string, std::string> headers;
    std::string body;
    std::string header(const std::string& name) const {
        auto found = headers.find(name);
        return found == headers.end() ? std::string("(none)") : found->second;
    }
};

Answer parseAnswer(const std::string& raw) {
    Answer answer;
    std::size_t end = raw.find("\r\n\r\n");
    if (end == std::string::npos || raw.size() < 12) return answer;
    answer.status = std::stoi(raw.substr(9, 3));
    std::size_t at = raw.find("\r\n") + 2;
    while (at < end) {
        std::size_t next = raw.find("\r\n", at);
        std::string line = raw.substr(at, next - at);
        std::size_t colon = line.find(':');
        std::string name = line.substr(0, colon);
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        answer.headers[name] = line.substr(line.find_first_not_of(' ', colon + 1));
        at = next + 2;
    }
    answer.body = raw.substr(end + 4);
    return answer;
}

std::string fileBytes(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('a' + (i * 7 + i / 251) % 26);
    return bytes;
}

class WebDownload : public CloudTest {
protected:
    static constexpr std::size_t kDataBytes = 4u << 20;

    void SetUp() override {
        if (std::string why = missingTestBackend(); !why.empty()) GTEST_SKIP() << why;
        db = std::make_unique<TestDatabase>(dir.path());
        std::filesystem::path site = dir.path() / "site";
        std::filesystem::create_directories(site);
        data_ = fileBytes(kDataBytes);
        std::ofstream(site / "stallora.0123456789abcdef.data", std::ios::binary) << data_;
        std::ofstream(site / "index.html", std::ios::binary) << "<html>page</html>";
        // More than the kernel's buffers of both ends hold, so a client that stops reading
        // leaves the service with bytes it cannot hand over.
        std::ofstream(site / "big.bin", std::ios::binary) << std::string(24u << 20, 'x');
        std::ofstream(site / "index.html.gz", std::ios::binary) << "gzipped page";
        ServiceConfig config = testConfig(db->url());
        config.webDir = site.string();
        // Far less than the slow download takes, far more than any pause of the slow reader.
        config.http.writeTimeoutMs = 400;
        ServiceOptions options;
        options.clock = clock;
        options.log = [](const std::string&) {};
        service = std::make_unique<Service>(config, options);
        ASSERT_TRUE(service->start("127.0.0.1", 0));
    }

    Answer fetch(const std::string& head) {
        Downloader client(service->port());
        EXPECT_TRUE(client.connected());
        EXPECT_TRUE(client.send(head + "Host: a\r\nConnection: close\r\n\r\n"));
        return parseAnswer(client.readToEnd());
    }

    const char* dataPath = "/stallora.0123456789abcdef.data";
    std::string data_;
};

TEST_F(WebDownload, WholeFileHeadAndRevalidation) {
    Answer whole = fetch(std::string("GET ") + dataPath + " HTTP/1.1\r\n");
    ASSERT_EQ(whole.status, 200);
    EXPECT_TRUE(whole.body == data_) << "the file arrives byte for byte";
    EXPECT_EQ(whole.header("content-length"), std::to_string(kDataBytes));
    EXPECT_EQ(whole.header("accept-ranges"), "bytes");
    EXPECT_EQ(whole.header("cache-control"), "public, max-age=31536000, immutable");
    std::string etag = whole.header("etag");
    ASSERT_EQ(etag.front(), '"');

    Answer head = fetch(std::string("HEAD ") + dataPath + " HTTP/1.1\r\n");
    EXPECT_EQ(head.status, 200);
    EXPECT_EQ(head.header("content-length"), std::to_string(kDataBytes));
    EXPECT_EQ(head.header("etag"), etag);
    EXPECT_EQ(head.body, "");

    for (std::string tags : {etag, "W/" + etag, "\"other\", " + etag, std::string("*")}) {
        SCOPED_TRACE(tags);
        Answer again = fetch(std::string("GET ") + dataPath + " HTTP/1.1\r\nIf-None-Match: " + tags + "\r\n");
        EXPECT_EQ(again.status, 304);
        EXPECT_EQ(again.body, "");
        EXPECT_EQ(again.header("etag"), etag);
        EXPECT_EQ(again.header("cache-control"), "public, max-age=31536000, immutable");
    }
    Answer changed = fetch(std::string("GET ") + dataPath + " HTTP/1.1\r\nIf-None-Match: \"other\"\r\n");
    EXPECT_EQ(changed.status, 200);

    // The .gz copy is another representation: its own tag, and it stays gzip.
    Answer gz = fetch("GET / HTTP/1.1\r\nAccept-Encoding: gzip\r\n");
    Answer plain = fetch("GET / HTTP/1.1\r\n");
    EXPECT_EQ(gz.body, "gzipped page");
    EXPECT_EQ(gz.header("content-encoding"), "gzip");
    EXPECT_EQ(plain.body, "<html>page</html>");
    EXPECT_NE(gz.header("etag"), plain.header("etag"));
}

TEST_F(WebDownload, RangesResumeADownloadFromTheFileItself) {
    const std::string total = "/" + std::to_string(kDataBytes);
    const std::size_t last = kDataBytes - 1;
    struct Case {
        std::string range;
        int status;
        std::size_t first = 0, length = 0;  // of the part sent (206)
        std::string contentRange;
    } cases[] = {
        {"bytes=1000-", 206, 1000, kDataBytes - 1000, "bytes 1000-" + std::to_string(last) + total},
        {"bytes=0-0", 206, 0, 1, "bytes 0-0" + total},
        {"bytes=10-19", 206, 10, 10, "bytes 10-19" + total},
        {"bytes=-500", 206, kDataBytes - 500, 500, "bytes " + std::to_string(kDataBytes - 500) + "-" + std::to_string(last) + total},
        {"bytes=100-99999999999", 206, 100, kDataBytes - 100, "bytes 100-" + std::to_string(last) + total},
        {"bytes=" + std::to_string(kDataBytes) + "-", 416, 0, 0, "bytes */" + std::to_string(kDataBytes)},
        {"bytes=-0", 416, 0, 0, "bytes */" + std::to_string(kDataBytes)},
        // Not one well-formed range: the header is ignored and the whole file sent.
        {"bytes=0-1,5-9", 200, 0, kDataBytes, "(none)"},
        {"bytes=20-10", 200, 0, kDataBytes, "(none)"},
        {"items=0-9", 200, 0, kDataBytes, "(none)"},
        {"bytes=x-", 200, 0, kDataBytes, "(none)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.range);
        // Sent with gzip accepted, as a browser does: a range still counts the file's own bytes.
        Answer answer = fetch(std::string("GET ") + dataPath + " HTTP/1.1\r\nAccept-Encoding: gzip\r\nRange: " +
                              c.range + "\r\n");
        EXPECT_EQ(answer.status, c.status);
        EXPECT_EQ(answer.header("content-range"), c.contentRange);
        EXPECT_EQ(answer.header("content-encoding"), "(none)");
        if (c.status == 416) continue;
        EXPECT_EQ(answer.header("content-length"), std::to_string(c.length));
        EXPECT_TRUE(answer.body == data_.substr(c.first, c.length)) << answer.body.size() << " bytes";
    }
    // If-Range with the current tag resumes; with an old one the whole new file comes.
    std::string etag = fetch(std::string("HEAD ") + dataPath + " HTTP/1.1\r\n").header("etag");
    Answer resumed = fetch(std::string("GET ") + dataPath + " HTTP/1.1\r\nRange: bytes=5-\r\nIf-Range: " + etag + "\r\n");
    EXPECT_EQ(resumed.status, 206);
    Answer restarted = fetch(std::string("GET ") + dataPath + " HTTP/1.1\r\nRange: bytes=5-\r\nIf-Range: \"old\"\r\n");
    EXPECT_EQ(restarted.status, 200);
    EXPECT_EQ(restarted.body.size(), kDataBytes);
    // A range of a file whose only other form is gzip is cut from the file itself.
    Answer page = fetch("GET /index.html HTTP/1.1\r\nAccept-Encoding: gzip\r\nRange: bytes=6-9\r\n");
    EXPECT_EQ(page.status, 206);
    EXPECT_EQ(page.body, "page");
}

TEST_F(WebDownload, ASlowReaderThatKeepsTakingBytesGetsTheWholeFile) {
    // 64 KiB every 20 ms is about 3 MB/s at most: the 4 MiB take well over a second, several
    // times the write timeout, yet no pause comes near it.
    Downloader phone(service->port());
    ASSERT_TRUE(phone.send(std::string("GET ") + dataPath + " HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n"));
    auto started = std::chrono::steady_clock::now();
    Answer answer = parseAnswer(phone.readToEnd(64 * 1024, std::chrono::milliseconds(20)));
    auto took = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body.size(), kDataBytes);
    EXPECT_TRUE(answer.body == data_);
    EXPECT_GT(took, std::chrono::milliseconds(400)) << "the download must outlast the write timeout to show anything";
}

TEST_F(WebDownload, AReaderThatStopsTakingBytesIsCut) {
    Downloader stalled(service->port());
    ASSERT_TRUE(stalled.send("GET /big.bin HTTP/1.1\r\nHost: a\r\n\r\n"));
    std::string received = stalled.readSome();
    ASSERT_EQ(received.rfind("HTTP/1.1 200", 0), 0u);
    // It reads nothing more: the service's send stalls and, a write timeout later, it hangs up.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (service->openConnections() > 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(service->openConnections(), 0);
    received += stalled.readToEnd();
    EXPECT_LT(received.size(), std::size_t{24u << 20}) << "cut before the end";
}

}  // namespace
}  // namespace stallora::server::testing
