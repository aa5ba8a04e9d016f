// The browser build's files as the cloud service serves them: types, caching, gzip copies, and
// nothing outside the folder whatever the path says.
#include <gtest/gtest.h>

#include <fstream>

#include "server/web_files.h"
#include "storage/temp_folder.h"

namespace stallora::server {
namespace {

// Builds a small web root in a temporary folder and asks serveWebFile for targets in it. The
// fixture lays out site/, the folder passed to serveWebFile, beside outside/, which holds a file
// whose text must not come back. An answer is an open file, a 404 with a text body, or nothing at
// all when the target is no file request. bodyOf turns the first two into a string, so one
// comparison covers both.
class WebFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(site() / "images");
        write(site() / "index.html", "<html>page</html>");
        write(site() / "stallora.0123456789abcdef.wasm", "wasm");
        write(site() / "stallora.0123456789abcdef.wasm.gz", "gzipped wasm");
        write(site() / "images" / "logo.png", "png");
        write(outside() / "secret.txt", "secret");
        // A check on the target's text alone would let /link.txt through: the name lies inside
        // site/ and only its destination is outside.
        std::filesystem::create_symlink(outside() / "secret.txt", site() / "link.txt");
    }
    static void write(const std::filesystem::path& file, const std::string& text) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    std::filesystem::path site() const { return folder_.path() / "site"; }
    std::filesystem::path outside() const { return folder_.path() / "outside"; }

    testing::TempFolder folder_;
};

// What the answer sends: the open file's bytes, or the text of a 404.
std::string bodyOf(const WebFile& answer) {
    if (!answer.file) return answer.body;
    std::string bytes(answer.file->size(), '\0');
    // A negative count becomes an empty body; cast to size_t it would be a huge length, and substr
    // would return the zero-filled buffer as if it had been read.
    long got = answer.file->readAt(0, bytes.data(), bytes.size());
    return bytes.substr(0, got < 0 ? 0 : static_cast<std::size_t>(got));
}

TEST_F(WebFilesTest, ServesTheFolderWithTypesAndCaching) {
    struct Case {
        std::string target;
        // Only allows a gzip copy: the wasm has a .gz beside it and is answered with that, still
        // typed application/wasm, while logo.png has none and comes plain with an empty encoding.
        bool gzip;
        std::string body, type, cache, encoding;
    } cases[] = {
        {"/", false, "<html>page</html>", "text/html; charset=utf-8", "no-cache", ""},
        {"/index.html?x=1", false, "<html>page</html>", "text/html; charset=utf-8", "no-cache", ""},
        {"/stallora.0123456789abcdef.wasm", false, "wasm", "application/wasm", "public, max-age=31536000, immutable", ""},
        {"/stallora.0123456789abcdef.wasm", true, "gzipped wasm", "application/wasm",
         "public, max-age=31536000, immutable", "gzip"},
        {"/images/logo.png", true, "png", "image/png", "no-cache", ""},
        {"/images%2Flogo.png", false, "not found\n", "text/plain; charset=utf-8", "no-cache", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        auto answer = serveWebFile(site(), c.target, c.gzip);
        ASSERT_TRUE(answer);
        EXPECT_EQ(bodyOf(*answer), c.body);
        EXPECT_EQ(answer->contentType, c.type);
        EXPECT_EQ(answer->cacheControl, c.cache);
        EXPECT_EQ(answer->contentEncoding, c.encoding);
    }
}

TEST_F(WebFilesTest, NothingOutsideTheFolderAndNoFolderListing) {
    for (std::string target : {"/../outside/secret.txt", "/%2e%2e/outside/secret.txt", "/images/../../outside/secret.txt",
                               "/link.txt", "/images", "/missing.js", "/%zz", "//etc/passwd", "/images/./logo.png",
                               "/index.html%00.png"}) {
        SCOPED_TRACE(target);
        auto answer = serveWebFile(site(), target, false);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 404);
        EXPECT_EQ(bodyOf(*answer).find("secret"), std::string::npos);
    }
}

// The result is empty here, not a 404 as for a missing file, even for a target without a leading
// slash.
TEST_F(WebFilesTest, TheGamesCallsAndHealthAreNotFiles) {
    for (std::string target : {"/g/get.php?x=1", "/g", "/health", "/livez", "relative"})
        EXPECT_FALSE(serveWebFile(site(), target, true)) << target;
}

}  // namespace
}  // namespace stallora::server
