#include "scenes/account/account_chains.h"

#include "cloud/profile_merge.h"
#include "game/records.h"
#include "platform/log.h"
#include "scenes/account/account_services.h"

namespace stallora::account {

namespace {
bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// Changes the settings as they are now and saves them: an answer may come after the player has
// left the screen and another screen has saved, and what that screen saved must stay. The keys
// changed are copied into the screen's copy.
void changeSettings(cloud::SyncRecords& records, const std::function<void(game::Record&)>& change) {
    game::updateRecord(game::kSettingsFile, [&](game::Record& now) {
        const game::Record before = now;
        change(now);
        for (auto it = now.begin(); it != now.end(); ++it)
            if (!before.contains(it.key()) || before[it.key()] != it.value()) records.settings[it.key()] = it.value();
    });
}
}  // namespace

SaveChain::SaveChain(cloud::CloudClient& client, std::shared_ptr<cloud::SyncRecords> records,
                     std::function<void(SaveEnd)> report)
    : client_(client), records_(std::move(records)), report_(std::move(report)) {}

void SaveChain::start(const std::string& email, const std::string& password) {
    initQuietly(client_, [self = shared_from_this()](const cloud::CloudEvent& e) { self->onEvent(e); });
    game::Record& settings = records_->settings;
    emailBefore_ = game::recordText(settings, "email");
    passwordBefore_ = game::recordText(settings, "password");
    email_ = email;
    password_ = password;
    settings["email"] = email;
    settings["password"] = password;
    client_.registerUser({{"email", email}, {"password", password}});
}

void SaveChain::onEvent(const cloud::CloudEvent& e) {
    if (ended_ || e.name != "authentication") return;
    if (e.type == "registerUser") {
        onRegistered(e.response);
    } else if (e.type == "loggedIn") {
        // Refused or not, the profile tells.
        client_.getProfile(game::recordText(records_->settings, "userId"));
    } else if (e.type == "getUserProfile") {
        onProfile(e.response);
    } else if (e.type == "updateProfile" && backupSent_) {
        onBackup(e.response);
    }
}

void SaveChain::onRegistered(const std::string& response) {
    game::Record& settings = records_->settings;
    if (auto userId = cloud::registeredUserId(response)) {
        // A new account is this phone's from now on: later starts log in with its user id, and
        // back the progress up even if this chain breaks off before it does.
        newAccount_ = cloud::registeredNewAccount(response);
        changeSettings(*records_, [&](game::Record& s) {
            s["userId"] = *userId;
            s["email"] = email_;
            s["password"] = password_;
            if (newAccount_) s["loginBypass"] = true;
        });
        client_.login({{"type", "user"}, {"userId", *userId}});
        return;
    }
    if (startsWith(response, "erro")) {
        changeSettings(*records_, [](game::Record& s) {
            s["email"] = "";
            s["password"] = "";
        });
        finish({SaveOutcome::Refused});
        return;
    }
    // Nothing was registered: the address must not stay in the record, or the next save of the
    // settings would lock the field on an address that has no account.
    settings["email"] = emailBefore_;
    settings["password"] = passwordBefore_;
    if (auto reason = cloud::serviceRefusal(response)) {
        finish({SaveOutcome::ServiceRefused, *reason});
        return;
    }
    finish({response.empty() ? SaveOutcome::RequestFailed : SaveOutcome::Unanswered});
}

void SaveChain::onProfile(const std::string& response) {
    if (newAccount_) {
        if (auto backup = cloud::takeLocalProgress(*records_, response)) {
            backupSent_ = true;
            client_.updateProfile(*backup);
        } else {
            finish({SaveOutcome::AccountCreatedBackupLater});
        }
        return;
    }
    switch (cloud::restoreProfile(*records_, response)) {
        case cloud::RestoreOutcome::Restored: finish({SaveOutcome::Restored}); break;
        case cloud::RestoreOutcome::Refused: finish({SaveOutcome::RestoreRefused}); break;
        case cloud::RestoreOutcome::NoProfile:
        case cloud::RestoreOutcome::TookLocal:
            // Registered, but nothing restored: the address goes again, or the next visit
            // would lock the field on it with no save button and the progress never restored.
            changeSettings(*records_, [&](game::Record& s) {
                s["email"] = emailBefore_;
                s["password"] = passwordBefore_;
            });
            finish({SaveOutcome::NoProfile});
            break;
    }
}

void SaveChain::onBackup(const std::string& response) {
    finish({startsWith(response, "done") ? SaveOutcome::AccountCreated : SaveOutcome::AccountCreatedBackupLater});
}

void SaveChain::finish(SaveEnd end) {
    ended_ = true;
    if (report_) report_(std::move(end));
}

BonusChain::BonusChain(cloud::CloudClient& client, std::shared_ptr<cloud::SyncRecords> records,
                       std::function<void(BonusOutcome)> report)
    : client_(client), records_(std::move(records)), report_(std::move(report)) {}

void BonusChain::start() {
    initQuietly(client_, [self = shared_from_this()](const cloud::CloudEvent& e) { self->onEvent(e); });
    platform::consoleLine("Login...");
    client_.login({{"type", "user"}, {"userId", game::recordText(records_->settings, "userId")}});
}

void BonusChain::onEvent(const cloud::CloudEvent& e) {
    if (ended_ || e.name != "authentication") return;
    if (e.type == "loggedIn") {
        client_.getProfile(game::recordText(records_->settings, "userId"));
    } else if (e.type == "getUserProfile") {
        if (!cloud::firstProfile(e.response)) {
            finish(BonusOutcome::NoProfile);
            return;
        }
        client_.updateBonusProfile({{"type", "user"}, {"point", game::recordInt(records_->settings, "point") + kBonusCredits}});
    } else if (e.type == "updateBonusProfile") {
        onAnswer(e.response);
    }
}

void BonusChain::onAnswer(const std::string& response) {
    if (startsWith(response, "done")) {
        changeSettings(*records_, [](game::Record& s) {
            s["bonus_10000"] = true;
            s["point"] = game::recordInt(s, "point") + kBonusCredits;
        });
        finish(BonusOutcome::Granted);
    } else if (startsWith(response, "erro")) {
        // Granted to this account before (on another phone): marked taken, no credits.
        changeSettings(*records_, [](game::Record& s) { s["bonus_10000"] = true; });
        finish(BonusOutcome::AlreadyTaken);
    } else {
        finish(BonusOutcome::Unanswered);
    }
}

void BonusChain::finish(BonusOutcome outcome) {
    ended_ = true;
    if (report_) report_(outcome);
}

}  // namespace stallora::account
