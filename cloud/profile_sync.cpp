#include "cloud/profile_sync.h"

#include "game/config.h"

namespace stallora::cloud {

namespace {

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

void carryOut(const std::vector<SyncStep>& steps, const std::function<void(SyncStep)>& step) {
    for (SyncStep s : steps) step(s);
}

// The keys a merge changed, copied into the caller's records: a screen still showing them sees
// the merge, and keeps whatever else it holds in memory.
void takeChanges(const Record& before, const Record& after, Record& into) {
    if (!into.is_object()) into = Record::object();
    for (auto it = after.begin(); it != after.end(); ++it) {
        auto was = before.find(it.key());
        if (was == before.end() || *was != it.value()) into[it.key()] = it.value();
    }
}

// Where a merge starts. The caller's copies, as long as no one has loaded or saved the records
// since they were taken (they may hold what the screen has not saved yet); otherwise the records
// as they are now: another screen may have saved an unlock or a purchase while the answer was on
// its way, and the merge must keep it.
struct MergeBase {
    Record settings;
    Record store;
    bool settingsCurrent;
    bool storeCurrent;

    explicit MergeBase(const SyncRecords& caller)
        : settingsCurrent(game::recordRevision(game::kSettingsFile) == caller.settingsRevision),
          storeCurrent(game::recordRevision(game::kStoreFile) == caller.storeRevision) {
        settings = settingsCurrent ? caller.settings : game::currentRecord(game::kSettingsFile);
        store = storeCurrent ? caller.store : game::currentRecord(game::kStoreFile);
    }
};

// Hands what a plan changed to the caller's copies, so a screen still showing them sees it.
template <typename Plan>
void adopt(const MergeBase& base, const Plan& plan, SyncRecords& caller) {
    takeChanges(base.settings, plan.settings, caller.settings);
    takeChanges(base.store, plan.store, caller.store);
}

// After the plan's saves: copies that were the newest are the newest again.
void catchUp(const MergeBase& base, SyncRecords& caller) {
    if (base.settingsCurrent) caller.settingsRevision = game::recordRevision(game::kSettingsFile);
    if (base.storeCurrent) caller.storeRevision = game::recordRevision(game::kStoreFile);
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
    const MergeBase base(*records_);
    auto plan = profile ? mergeProfile(variant_, base.settings, base.store, *profile) : std::nullopt;
    if (!plan) {
        end(SyncEnd::NoProfile);
        return;
    }
    const bool startUp = variant_ == SyncVariant::StartUp;
    if (startUp) console("----Start backup");
    adopt(base, *plan, *records_);
    carryOut(plan->steps, [&](SyncStep step) {
        switch (step) {
        case SyncStep::SaveSettings: game::saveTable(plan->settings, game::kSettingsFile); break;
        case SyncStep::SaveStore:
            game::saveTable(plan->store, game::kStoreFile);
            if (startUp) console("----restore success");
            break;
        case SyncStep::SendBackup:
            client_.updateProfile(plan->backup);
            if (startUp) console("----backup success");
            break;
        }
        if (options_.onStep) options_.onStep(step);
    });
    catchUp(base, *records_);
}

void ProfileSync::onRegistered(const std::string& response) {
    if (variant_ == SyncVariant::StartUp) console("The registerUser: " + response);
    auto userId = registeredUserId(response);
    if (!userId) {
        end(SyncEnd::RegistrationFailed);
        return;
    }
    const MergeBase base(*records_);
    Record settings = base.settings;
    settings["userId"] = *userId;
    records_->settings["userId"] = *userId;
    game::saveTable(settings, game::kSettingsFile);
    catchUp(base, *records_);
    client_.login({{"type", "user"}, {"userId", *userId}});
}

void ProfileSync::end(SyncEnd how) {
    if (options_.onEnd) options_.onEnd(how);
}

void ProfileSync::console(const std::string& line) const { client_.print(line); }

std::shared_ptr<SyncRecords> loadSyncRecords() {
    return std::make_shared<SyncRecords>(SyncRecords{game::loadSettings(), game::loadStore()});
}

std::shared_ptr<ProfileSync> syncProfile(SyncVariant variant, std::shared_ptr<SyncRecords> records,
                                         SyncOptions options, const std::function<bool()>& networkReachable,
                                         CloudClient& client) {
    if (variant != SyncVariant::StartUp && networkReachable && !networkReachable()) return nullptr;
    auto sync = std::make_shared<ProfileSync>(client, variant, std::move(records), std::move(options));
    sync->start();
    return sync;
}

namespace {

// Plans on the records as they are now and saves what the plan says; sending is the caller's.
RestorePlan applyAccountPlan(SyncRecords& records, const std::string& profileResponse,
                             RestorePlan (*planFor)(const Record&, const Record&, const Record&)) {
    auto profile = firstProfile(profileResponse);
    if (!profile) return {};
    const MergeBase base(records);
    RestorePlan plan = planFor(base.settings, base.store, *profile);
    if (plan.outcome == RestoreOutcome::NoProfile) return plan;
    adopt(base, plan, records);
    carryOut(plan.steps, [&](SyncStep step) {
        if (step == SyncStep::SaveSettings) game::saveTable(plan.settings, game::kSettingsFile);
        if (step == SyncStep::SaveStore) game::saveTable(plan.store, game::kStoreFile);
    });
    catchUp(base, records);
    return plan;
}

}  // namespace

RestoreOutcome restoreProfile(SyncRecords& records, const std::string& profileResponse) {
    return applyAccountPlan(records, profileResponse, planRestore).outcome;
}

std::optional<Record> takeLocalProgress(SyncRecords& records, const std::string& profileResponse) {
    RestorePlan plan = applyAccountPlan(records, profileResponse, planNewAccount);
    if (plan.outcome != RestoreOutcome::TookLocal) return std::nullopt;
    return plan.backup;
}

}  // namespace stallora::cloud
