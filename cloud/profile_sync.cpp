#include "cloud/profile_sync.h"

#include "game/config.h"

namespace stallora::cloud {

namespace {

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

void carryOut(const std::vector<SyncStep>& steps, const std::function<void(SyncStep)>& step) {
    for (SyncStep s : steps) step(s);
}

}  // namespace

SyncOptions syncOptions(std::function<void(SyncEnd)> onEnd) {
    return SyncOptions{game::config().accessKey, game::config().secretKey, std::move(onEnd), {}};
}

ProfileSync::ProfileSync(CloudClient& client, SyncVariant variant, std::shared_ptr<SyncRecords> records,
                         SyncOptions options)
    : client_(client), variant_(variant), records_(std::move(records)), options_(std::move(options)) {}

CloudListener ProfileSync::listener() {
    return [self = shared_from_this()](const CloudEvent& e) { self->handle(e); };
}

void ProfileSync::start(CloudListener listener) {
    client_.debugEnabled = false;
    client_.init(options_.accessKey, options_.secretKey, listener ? std::move(listener) : this->listener());
    const std::string userId = game::recordText(records_->settings, "userId");
    if (userId.empty()) {
        end(SyncEnd::NoUserId);
        return;
    }
    client_.login({{"type", "user"}, {"userId", userId}});
}

bool ProfileSync::handle(const CloudEvent& e) {
    if (e.name != "authentication") return false;
    if (e.type == "loggedIn") {
        // Refused or failed, the profile is asked for all the same.
        if (variant_ == SyncVariant::StartUp) {
            console(std::string("User is logged in: ") + (client_.loggedIn() ? "true" : "false"));
        }
        client_.getProfile(game::recordText(records_->settings, "userId"));
    } else if (e.type == "getUserProfile") {
        onProfile(e.response);
    } else if (e.type == "updateProfile") {
        const bool stored = startsWith(e.response, "done");
        if (stored && variant_ == SyncVariant::StartUp) console("----updateProfile OK");
        end(stored ? SyncEnd::BackupStored : SyncEnd::BackupRefused);
    } else if (e.type == "registerUser") {
        onRegistered(e.response);
    } else {
        return false;
    }
    return true;
}

void ProfileSync::onProfile(const std::string& response) {
    auto profile = firstProfile(response);
    auto plan = profile ? mergeProfile(variant_, records_->settings, records_->store, *profile) : std::nullopt;
    if (!plan) {
        end(SyncEnd::NoProfile);
        return;
    }
    const bool startUp = variant_ == SyncVariant::StartUp;
    if (startUp) console("----Start backup");
    records_->settings = plan->settings;
    records_->store = plan->store;
    carryOut(plan->steps, [&](SyncStep step) {
        switch (step) {
        case SyncStep::SaveSettings: saveSettings(); break;
        case SyncStep::SaveStore:
            saveStore();
            if (startUp) console("----restore success");
            break;
        case SyncStep::SendBackup:
            client_.updateProfile(plan->backup);
            if (startUp) console("----backup success");
            break;
        }
        if (options_.onStep) options_.onStep(step);
    });
}

void ProfileSync::onRegistered(const std::string& response) {
    if (variant_ == SyncVariant::StartUp) console("The registerUser: " + response);
    auto userId = registeredUserId(response);
    if (!userId) {
        end(SyncEnd::RegistrationFailed);
        return;
    }
    records_->settings["userId"] = *userId;
    saveSettings();
    client_.login({{"type", "user"}, {"userId", *userId}});
}

void ProfileSync::end(SyncEnd how) {
    if (options_.onEnd) options_.onEnd(how);
}

void ProfileSync::saveSettings() { game::saveTable(records_->settings, game::kSettingsFile); }
void ProfileSync::saveStore() { game::saveTable(records_->store, game::kStoreFile); }
void ProfileSync::console(const std::string& line) const { client_.print(line); }

std::shared_ptr<ProfileSync> syncProfile(SyncVariant variant, std::shared_ptr<SyncRecords> records,
                                         SyncOptions options, const std::function<bool()>& networkReachable,
                                         CloudClient& client) {
    if (variant != SyncVariant::StartUp && networkReachable && !networkReachable()) return nullptr;
    auto sync = std::make_shared<ProfileSync>(client, variant, std::move(records), std::move(options));
    sync->start();
    return sync;
}

RestoreOutcome restoreProfile(SyncRecords& records, const std::string& profileResponse) {
    auto profile = firstProfile(profileResponse);
    if (!profile) return RestoreOutcome::NoProfile;
    RestorePlan plan = planRestore(records.settings, records.store, *profile);
    if (plan.outcome == RestoreOutcome::NoProfile) return plan.outcome;
    records.settings = plan.settings;
    records.store = plan.store;
    carryOut(plan.steps, [&](SyncStep step) {
        if (step == SyncStep::SaveSettings) game::saveTable(records.settings, game::kSettingsFile);
        if (step == SyncStep::SaveStore) game::saveTable(records.store, game::kStoreFile);
    });
    return plan.outcome;
}

}  // namespace stallora::cloud
