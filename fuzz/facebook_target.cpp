// The Facebook stand-in signs a user in whose name, user name and post come from the input (the
// desktop dialog takes whatever is typed). Whatever they are: its answers to "me" and "me/feed"
// are always JSON that decodes (text that is not UTF-8 comes back with U+FFFD), the start-up
// login reads the names back from "me" as they were (when they were UTF-8), and each post is one
// line of JSON in the posts file. The login's reading also takes the input itself as an answer.
#include <string>

#include "fuzz/sandbox.h"
#include "fuzz/targets.h"
#include "platform/json_bounds.h"
#include "platform/runtime.h"
#include "platform/services/facebook.h"
#include "platform/storage/file_io.h"
#include "scenes/account/login_flow.h"

namespace stallora::fuzz {

namespace {

// The input in three parts, split at its first two NUL bytes.
std::vector<std::string> parts(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (int i = 0; i < 2; ++i) {
        std::size_t end = text.find('\0', start);
        if (end == std::string::npos) break;
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    out.push_back(text.substr(start));
    while (out.size() < 3) out.push_back("");
    return out;
}

// Valid UTF-8 reads the same whether bad bytes would be replaced or dropped.
bool isUtf8(const std::string& text) {
    using nlohmann::json;
    return json(text).dump(-1, ' ', false, json::error_handler_t::replace) ==
           json(text).dump(-1, ' ', false, json::error_handler_t::ignore);
}

}  // namespace

int facebookAnswers(const std::uint8_t* data, std::size_t size) {
    const auto folder = sandbox() / "documents";
    std::filesystem::create_directories(folder);
    // Never destroyed: the platform's own statics may go first at exit, and a run ends by exit.
    static platform::Runtime& runtime = *new platform::Runtime({.device = "iphone"});
    auto part = parts(std::string(reinterpret_cast<const char*>(data), size));
    const auto postsFile = folder / platform::services::kFacebookPostsFile;
    std::filesystem::remove(postsFile);

    auto& fb = platform::services::facebook();
    fb.reset();
    fb.setForm(platform::services::FacebookForm::Scripted);
    std::vector<platform::services::FacebookEvent> events;
    fb.login("123456789012345", [&](const platform::services::FacebookEvent& e) { events.push_back(e); },
             {"publish_actions"});
    fb.answerLogin(platform::services::LoginAnswer::Login, {"1000" + std::to_string(size), part[0], part[1]});
    fb.request("me");
    fb.request("me/feed", "POST", {{"message", part[2]}, {"name", part[0]}});
    runtime.advance(16);

    require(events.size() == 3, "a login and two answers");
    const account::FacebookProfile read = account::readFacebookProfile(events[1].response);
    if (isUtf8(part[0])) require(read.name == part[0], "the login reads the name as it was typed");
    if (isUtf8(part[1])) require(read.username == part[1], "and the user name");
    account::readFacebookProfile(std::string(reinterpret_cast<const char*>(data), size));
    for (std::size_t i = 1; i < events.size(); ++i) {
        require(!events[i].isError, "the stand-in answers");
        require(platform::parseJsonBounded(events[i].response).is_object(), "an answer is a JSON object");
    }
    auto posts = platform::storage::readWholeFile(postsFile);
    require(posts && !posts->empty() && posts->back() == '\n', "the post is one line");
    require(posts->find('\n') == posts->size() - 1, "and only one");
    require(platform::parseJsonBounded(*posts).is_object(), "a post is a JSON object");
    fb.reset();
    return 0;
}

}  // namespace stallora::fuzz
