// The account screen's two cloud chains, apart from its view. A save registers the entered
// e-mail address and password (a known address with its password signs in), logs in, fetches
// the profile and restores it; a new account instead takes the phone's progress and backs it
// up. The bonus logs in, fetches the profile and asks for the credits.
// Both keep the screen's copy of the records up to date, but save each change into the records
// as they are when the answer comes (the player may have left and another screen saved since),
// and report how they ended once; the report may find the screen gone and then does nothing.
// A save that registered but restored nothing takes the address it entered back out again.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "cloud/cloud_client.h"
#include "cloud/profile_sync.h"
#include "scenes/account/account_checks.h"

namespace stallora::account {

class SaveChain : public std::enable_shared_from_this<SaveChain> {
public:
    SaveChain(cloud::CloudClient& client, std::shared_ptr<cloud::SyncRecords> records,
              std::function<void(SaveEnd)> report);
    // Registers the screen's listener and sends the registration; the address and password go
    // into the settings record (saved once the server has answered).
    void start(const std::string& email, const std::string& password);
    void onEvent(const cloud::CloudEvent& event);

private:
    void onRegistered(const std::string& response);
    void onProfile(const std::string& response);
    void onBackup(const std::string& response);
    void finish(SaveEnd end);

    cloud::CloudClient& client_;
    std::shared_ptr<cloud::SyncRecords> records_;
    std::function<void(SaveEnd)> report_;
    std::string email_, password_;
    std::string emailBefore_, passwordBefore_;
    bool newAccount_ = false;   // the registration made the account
    bool backupSent_ = false;   // a new account's backup is on its way
    bool ended_ = false;        // later events are another chain's
};

class BonusChain : public std::enable_shared_from_this<BonusChain> {
public:
    BonusChain(cloud::CloudClient& client, std::shared_ptr<cloud::SyncRecords> records,
               std::function<void(BonusOutcome)> report);
    // Registers the bonus listener and logs in with the saved user id.
    void start();
    void onEvent(const cloud::CloudEvent& event);

private:
    void onAnswer(const std::string& response);
    void finish(BonusOutcome outcome);

    cloud::CloudClient& client_;
    std::shared_ptr<cloud::SyncRecords> records_;
    std::function<void(BonusOutcome)> report_;
    bool ended_ = false;
};

}  // namespace stallora::account
