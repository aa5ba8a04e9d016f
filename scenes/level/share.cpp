/*
 * Runs the share as a small state machine driven by the client's events. Each login is given a
 * listener that passes events to the same run, and the current step decides which of them count.
 * The run owns its setup and is kept alive by the listeners, so no caller has to hold it. Once the
 * step is Done, later events change nothing.
 */
#include "scenes/level/share.h"

#include <nlohmann/json.hpp>

namespace stallora::level {

namespace {
using platform::services::Facebook;
using platform::services::FacebookEvent;

constexpr const char* kPublish = "publish_actions";

struct ShareRun : std::enable_shared_from_this<ShareRun> {
    ShareSetup setup;
    Facebook& client;
    enum class Step { FirstLogin, SecondLogin, Posting, Done } step = Step::FirstLogin;

    ShareRun(ShareSetup s, Facebook& c) : setup(std::move(s)), client(c) {}

    // Without a `stillShown` callback the screen counts as still there.
    bool shown() const { return !setup.stillShown || setup.stillShown(); }

    // The screen is checked before each event, so a share whose screen has gone stops at the next
    // one, without posting or calling `shared`.
    void onEvent(const FacebookEvent& e) {
        if (!shown()) {
            step = Step::Done;
            return;
        }
        switch (step) {
            case Step::FirstLogin:
                // Logout events are passed over here, since the run itself logs out between the
                // two logins and that must not end it.
                if (e.type != "session" || e.phase == "logout") return;
                if (e.phase != "login") {
                    step = Step::Done;
                    return;
                }
                // The step moves on before the client is called, so an event arriving during these
                // calls is already judged by the new step.
                step = Step::SecondLogin;
                client.logout();
                client.login(setup.appId, listener(), {kPublish});
                return;
            case Step::SecondLogin:
                if (e.type != "session" || e.phase == "logout") return;
                if (e.phase != "login") {
                    step = Step::Done;
                    return;
                }
                step = Step::Posting;
                client.request("me/feed", "POST",
                               {{"message", setup.story.message},
                                {"name", setup.story.name},
                                {"caption", setup.story.caption},
                                {"description", setup.story.description},
                                {"link", setup.story.link},
                                {"picture", setup.story.picture}});
                return;
            case Step::Posting:
                // Session events are ignored while the post is out; only the request's answer
                // finishes the run.
                if (e.type != "request") return;
                // The alert comes whether or not the post went through.
                step = Step::Done;
                client.logout();
                if (setup.shared) setup.shared();
                return;
            case Step::Done: return;
        }
    }

    // Captures a shared pointer, not `this`, because shareScore lets go of its own pointer as soon
    // as it returns.
    platform::services::FacebookListener listener() {
        auto self = shared_from_this();
        return [self](const FacebookEvent& e) { self->onEvent(e); };
    }
};
}  // namespace

void shareScore(ShareSetup setup, Facebook& client) {
    // The run must be made by make_shared, as listener() relies on shared_from_this. `setup` is
    // moved from here, so the app id is read from the run.
    auto run = std::make_shared<ShareRun>(std::move(setup), client);
    client.login(run->setup.appId, run->listener());
}

}  // namespace stallora::level
