// One accepted press of "Submit High Score": register first when there is no user id, log in,
// then submit the saved high score under the entry's name. It works on the results screen's own
// records (shared with its sync) and reports the outcome once, also after the overlay is gone.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "cloud/cloud_client.h"
#include "game/records.h"
#include "cloud/profile_sync.h"

namespace stallora::level {

struct SubmissionSetup {
    std::string accessKey;
    std::string secretKey;
    std::string leaderboardId;
    bool sendEmail = true;  // the signing level registers with an empty e-mail
};

class Submission : public std::enable_shared_from_this<Submission> {
public:
    // `nameNow` gives the entry's current text, or nothing once the results screen is gone (the
    // name given to start is used then). What the chain saves goes onto the settings as they are
    // by then, so a later screen's saves are never overwritten by this screen's old copy.
    // `report` hears true for an accepted submission, false for any failure.
    Submission(cloud::CloudClient& client, std::shared_ptr<cloud::SyncRecords> records, SubmissionSetup setup,
               std::function<std::optional<std::string>()> nameNow, std::function<void(bool)> report);

    // Installs the submission listener and sends the first call.
    void start(const std::string& name);
    // Hears true when a login has gone out and false when its answer has come in: the screen
    // gives up on a login that never answers.
    void setLoginWatch(std::function<void(bool waiting)> watch) { loginWatch_ = std::move(watch); }

    // The account listener's work; every event but "registerUser" and "loggedIn" is ignored.
    void onAccountEvent(const cloud::CloudEvent& event);
    void onBoardEvent(const cloud::CloudEvent& event);

private:
    void logIn(const std::string& userId);
    void finish(bool submitted);
    std::string currentName() const;
    // Sets a settings field this chain owns, in the screen's copy and in the saved settings.
    void saveField(const std::string& key, const game::Record& value);

    cloud::CloudClient& client_;
    std::shared_ptr<cloud::SyncRecords> records_;
    SubmissionSetup setup_;
    std::function<std::optional<std::string>()> nameNow_;
    std::function<void(bool)> report_;
    std::function<void(bool)> loginWatch_;
    std::string name_;
};

}  // namespace stallora::level
