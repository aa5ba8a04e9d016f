// The profile sync: log in with the saved user id, fetch the profile, merge it into the saved
// records and back the result up. It runs as a chain of cloud calls driven by the account
// listener; everything it changes lands in the caller's records and is saved at once.
//
//     auto records = loadSyncRecords();
//     syncProfile(SyncVariant::AfterSpending, records, {keys..., networkReachable});
//
// A screen with more to do in its listener (the login scene) makes a ProfileSync itself, starts
// it with its own listener, and hands every event to handle() first.
#pragma once

#include <functional>
#include <cstdint>
#include <memory>
#include <string>

#include "game/network_probe.h"
#include "game/records.h"
#include "cloud/cloud_client.h"
#include "cloud/profile_merge.h"

namespace stallora::cloud {

// The caller's copies of the settings and purchases records, shared with the sync. A merge works
// on these while they are the newest; once anyone has loaded or saved the records since, it works
// on the records as they are when its answer arrives (see currentRecord), so a chain still running
// after its screen is gone never saves these older copies over a later screen's saves. Either
// way, what the merge changed is copied into these, so a screen still showing them sees it.
struct SyncRecords {
    Record settings;
    Record store;
    // The revisions of the two records when these copies were taken (see recordRevision).
    std::uint64_t settingsRevision = game::recordRevision(game::kSettingsFile);
    std::uint64_t storeRevision = game::recordRevision(game::kStoreFile);
};

// The settings and the purchases as they are loaded now: a screen's copies to show and to sync.
std::shared_ptr<SyncRecords> loadSyncRecords();

// How a chain ended (the start-up variant leaves the login scene on every one of them).
enum class SyncEnd {
    NoUserId,            // nothing to log in with: nothing was sent
    NoProfile,           // the profile request failed or held no usable profile: nothing merged
    BackupStored,        // the backup answer began with "done"
    BackupRefused,       // any other backup answer, or a failure
    RegistrationFailed,  // a registration answered without "done"
};

struct SyncOptions {
    std::string accessKey;  // the service keys (syncOptions() takes them from the configuration)
    std::string secretKey;
    std::function<void(SyncEnd)> onEnd;     // may be empty
    std::function<void(SyncStep)> onStep;   // after each save or send (for watching the order)
};

// The configured service keys and the given end report.
SyncOptions syncOptions(std::function<void(SyncEnd)> onEnd = {});

// Always held by a shared pointer: its listener keeps it alive while it is registered.
class ProfileSync : public std::enable_shared_from_this<ProfileSync> {
public:
    ProfileSync(CloudClient& client, SyncVariant variant, std::shared_ptr<SyncRecords> records, SyncOptions options);

    // Switches the debug log off, registers `listener` (default: one that hands every event to
    // this sync) and logs in with the saved user id; without one the chain ends at once.
    void start(CloudListener listener = {});
    // The chain's steps; true when the event belonged to the sync.
    bool handle(const CloudEvent& event);
    // A listener that keeps this sync alive and hands it every event.
    CloudListener listener();

    SyncVariant variant() const { return variant_; }
    const std::shared_ptr<SyncRecords>& records() const { return records_; }

private:
    void onProfile(const std::string& response);
    void onRegistered(const std::string& response);
    void end(SyncEnd how);
    void console(const std::string& line) const;

    CloudClient& client_;
    SyncVariant variant_;
    std::shared_ptr<SyncRecords> records_;
    SyncOptions options_;
};

// Starts the sync; nothing happens when `networkReachable` says false (the start-up variant
// does not ask: the login scene has decided already). Returns the running sync, or nothing.
std::shared_ptr<ProfileSync> syncProfile(SyncVariant variant, std::shared_ptr<SyncRecords> records,
                                         SyncOptions options = syncOptions(),
                                         const std::function<bool()>& networkReachable = game::testNetworkConnection,
                                         CloudClient& client = cloud());

// The account screen's restore on the profile answer: merges into the records as they are now
// and saves, or clears the e-mail and password just entered when the local total is higher;
// what it changed is copied into `records`.
RestoreOutcome restoreProfile(SyncRecords& records, const std::string& profileResponse);

// The account screen's new account on its profile answer: the phone's progress stays, the
// records are saved with `loginBypass` set, and the backup to send is returned (nothing when
// the answer holds no profile, and then nothing changes).
std::optional<Record> takeLocalProgress(SyncRecords& records, const std::string& profileResponse);

}  // namespace stallora::cloud
