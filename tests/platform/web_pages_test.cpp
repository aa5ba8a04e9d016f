// Opening web pages: addresses are checked, recorded, and on the desktop handed to the system's
// opener as one argument, never through a shell.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/services/web_pages.h"
#include "storage/temp_folder.h"

namespace stallora::platform::services {
namespace {

TEST(WebPages, OnlyAddressesThatBeginWithASchemeAreOpened) {
    struct Case {
        const char* url;
        bool ok;
    } cases[] = {
        {"http://127.0.0.1:8787/partner", true}, {"https://example.org/a?b=c&d", true},
        {"market://search?q=pub:Kestrane", true}, {"--help", false}, {"-x http://a", false},
        {"", false}, {"no scheme here", false}, {"http:", false}, {"1http://a", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hasUrlScheme(c.url), c.ok) << c.url;
        WebPages pages;
        pages.setForm(WebPagesForm::Recorded);
        EXPECT_EQ(pages.open(c.url), c.ok) << c.url;
        EXPECT_EQ(pages.opened(), std::vector<std::string>{c.url});
    }
}

// Waits (at most a few seconds) until a file in `folder` has been written and closed.
bool waitForFile(const std::filesystem::path& folder, const std::string& name) {
    int fd = inotify_init1(IN_NONBLOCK);
    if (fd < 0) return false;
    inotify_add_watch(fd, folder.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO);
    for (int round = 0; round < 50 && !std::filesystem::exists(folder / name); ++round) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 100) > 0) {
            char buffer[4096];
            while (::read(fd, buffer, sizeof buffer) > 0) {
            }
        }
    }
    ::close(fd);
    return std::filesystem::exists(folder / name);
}

TEST(WebPages, TheDesktopHandsTheAddressToTheOpenerAsOneArgument) {
    stallora::testing::TempFolder folder;
    // A stand-in for the system's opener that writes down what it was given.
    auto opener = folder.path() / "xdg-open";
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" << (folder.path() / "args.tmp").string()
                          << "\"\nmv \"" << (folder.path() / "args.tmp").string() << "\" \""
                          << (folder.path() / "args.txt").string() << "\"\n";
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (folder.path().string() + ":" + oldPath).c_str(), 1);

    // Quotes, spaces and a semicolon reach it untouched, in one argument.
    const std::string url = "http://127.0.0.1:8787/p?q=a b;touch '" + (folder.path() / "owned").string() + "'";
    WebPages pages;
    pages.setForm(WebPagesForm::Desktop);
    bool opened = pages.open(url);
    ::setenv("PATH", oldPath.c_str(), 1);
    ASSERT_TRUE(opened);
    ASSERT_TRUE(waitForFile(folder.path(), "args.txt"));
    std::ifstream in(folder.path() / "args.txt");
    std::string count, first;
    std::getline(in, count);
    std::getline(in, first);
    EXPECT_EQ(count, "1");
    EXPECT_EQ(first, url);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "owned"));

    // A refused address never reaches the opener.
    std::filesystem::remove(folder.path() / "args.txt");
    EXPECT_FALSE(pages.open("--version"));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "args.txt"));
}

}  // namespace
}  // namespace stallora::platform::services
