#include "scenes/level/submission.h"

#include "game/records.h"
#include "scenes/level/results_rules.h"

namespace stallora::level {

Submission::Submission(cloud::CloudClient& client, std::shared_ptr<cloud::SyncRecords> records, SubmissionSetup setup,
                       std::function<std::optional<std::string>()> nameNow, std::function<void(bool)> report)
    : client_(client),
      records_(std::move(records)),
      setup_(std::move(setup)),
      nameNow_(std::move(nameNow)),
      report_(std::move(report)) {}

void Submission::start(const std::string& name) {
    name_ = name;
    // The listeners keep this chain alive; they are replaced by the next screen's init.
    auto self = shared_from_this();
    client_.debugEnabled = false;
    client_.init(setup_.accessKey, setup_.secretKey, [self](const cloud::CloudEvent& e) { self->onAccountEvent(e); });
    game::Record& settings = records_->settings;
    std::string userId = game::recordText(settings, "userId");
    if (!userId.empty()) {
        logIn(userId);
        return;
    }
    settings["username"] = name;  // in memory; saved once the login answers
    game::Record params = {{"type", "user"},
                          {"displayName", name},
                          {"email", setup_.sendEmail ? game::recordText(settings, "email") : std::string()},
                          {"fbusername", game::recordText(settings, "fbusername")}};
    client_.registerUser(params);
}

void Submission::logIn(const std::string& userId) {
    // A login the client refuses sends nothing and no answer would ever come.
    if (!client_.login({{"type", "user"}, {"userId", userId}})) {
        finish(false);
        return;
    }
    if (loginWatch_) loginWatch_(true);
}

void Submission::onAccountEvent(const cloud::CloudEvent& event) {
    if (event.type == "registerUser") {
        std::optional<std::string> userId = registeredUserId(event.response);
        if (!event.error.empty() || !userId) {
            finish(false);
            return;
        }
        saveField("userId", *userId);
        logIn(*userId);
    } else if (event.type == "loggedIn") {
        if (loginWatch_) loginWatch_(false);
        // Whether or not the login succeeded: the leaderboard answers for itself.
        auto self = shared_from_this();
        client_.leaderboards.setListener([self](const cloud::CloudEvent& e) { self->onBoardEvent(e); });
        std::string name = currentName();
        client_.leaderboards.submitHighScore(setup_.leaderboardId, game::recordInt(records_->settings, "highScore"),
                                             name);
        saveField("username", name);
    }
}

void Submission::onBoardEvent(const cloud::CloudEvent& event) {
    if (event.type != "submitHighScore") return;
    bool done = event.error.empty() && answerIsDone(event.response);
    if (done) saveField("submittedHighScore", game::recordInt(records_->settings, "highScore"));
    finish(done);
}

void Submission::finish(bool submitted) {
    if (report_) report_(submitted);
}

std::string Submission::currentName() const {
    if (nameNow_)
        if (auto name = nameNow_()) return *name;
    return name_;
}

void Submission::saveField(const std::string& key, const game::Record& value) {
    records_->settings[key] = value;
    // Onto the settings as they are now: a later screen's saves stay when this chain ends late.
    game::updateRecord(game::kSettingsFile, [&](game::Record& settings) { settings[key] = value; });
}

}  // namespace stallora::level
