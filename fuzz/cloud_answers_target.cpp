// The cloud service answers every call with the input (and fails one with it as the error
// text). Whatever it is: nothing crashes, each call's event arrives, every merge of a profile
// keeps what the merge rules promise (no owned purchase or unlocked level is cleared, the total
// never decreases, the credits change only together with the total they travel with), the
// leaderboard screen's rows are one per entry, and a discount never gives a good away nor makes
// it dearer.
#include <limits>
#include <string>

#include "cloud/answer_json.h"
#include "cloud/cloud_client.h"
#include "cloud/profile_merge.h"
#include "fuzz/sandbox.h"
#include "fuzz/targets.h"
#include "game/records.h"
#include "platform/net/scripted_http_client.h"
#include "scenes/account/leaderboard_rows.h"
#include "scenes/shop/discounts.h"

namespace stallora::fuzz {

namespace {

using cloud::Record;
using cloud::SyncVariant;

struct Client {
    platform::net::ScriptedHttpClient http;
    cloud::CloudClient client{http, "http://127.0.0.1:8787/g"};
    int events = 0;
    Client() {
        client.setLineSink([](const std::string&) {});
        client.debugEnabled = true;  // the debug log decodes every answer too
        auto count = [this](const cloud::CloudEvent&) { ++events; };
        client.init("ak", "sk", count);
        client.leaderboards.setListener(count);
        client.discount.setListener(count);
    }
    // Sends one call, answers it with the body (or fails it) and delivers the event.
    void answer(const std::function<void()>& call, const std::string& body, bool asFailure = false) {
        const int before = events;
        call();
        if (http.waiting().empty()) return;  // refused before sending: no event is owed
        require(asFailure ? http.fail("", body) : http.answer("", body), "the call waits for its answer");
        http.poll();
        require(events == before + 1, "every answered call reports once");
    }
};

Record localSettings(long long total, long long point, long long high) {
    Record s = game::newSettingsRecord();
    s.update({{"totalScore", total}, {"point", point}, {"highScore", high}, {"userId", "u1"},
              {"email", "a@b.c"}, {"password", "pw123"}});
    return s;
}

Record ownedStore() {
    Record s = game::newStoreRecord();
    s.update({{"wok", true}, {"level3", true}, {"rice_clam", true}, {"spatula10", true}});
    return s;
}

void requireNothingCleared(const Record& before, const Record& after) {
    for (auto it = before.begin(); it != before.end(); ++it) {
        if (it.value() == true) require(after.contains(it.key()) && after[it.key()] == true, "an owned flag cleared");
    }
}

void checkMerges(const Record& profile) {
    auto server = cloud::serverTotals(profile);
    constexpr long long kMax = std::numeric_limits<long long>::max();
    for (long long total : {0LL, 500LL, kMax}) {
        const Record settings = localSettings(total, 77, 300);
        const Record store = ownedStore();
        for (SyncVariant v : {SyncVariant::StartUp, SyncVariant::CookingResult, SyncVariant::SigningResult,
                              SyncVariant::AfterSpending, SyncVariant::ZarvikLevelSelect}) {
            auto plan = cloud::mergeProfile(v, settings, store, profile);
            require(plan.has_value() == server.has_value(), "a merge exactly when the numbers read");
            if (!plan) continue;
            requireNothingCleared(store, plan->store);
            const long long after = game::recordInt(plan->settings, "totalScore");
            require(after >= total, "the total never decreases");
            const long long point = game::recordInt(plan->settings, "point");
            require(point == 77 || (point == server->points && after == server->totalScore),
                    "credits change only with the server's total");
            require(plan->backup.size() == (v == SyncVariant::ZarvikLevelSelect ? 22u : 44u), "backup fields");
            require(plan->backup["password"] == "", "a backup never carries the password");
        }
        cloud::RestorePlan adopted = cloud::planNewAccount(settings, store, profile);
        require((adopted.outcome == cloud::RestoreOutcome::TookLocal) == profile.is_object(),
                "a new account takes any profile record");
        requireNothingCleared(store, adopted.store);
        require(game::recordInt(adopted.settings, "totalScore") == total, "a new account keeps the phone's total");
        cloud::RestorePlan restore = cloud::planRestore(settings, store, profile);
        requireNothingCleared(store, restore.store);
        if (restore.outcome == cloud::RestoreOutcome::Refused) {
            require(game::recordText(restore.settings, "email").empty(), "a refused restore clears the e-mail");
            require(game::recordInt(restore.settings, "totalScore") == total, "a refused restore keeps the total");
        }
    }
}

}  // namespace

int cloudAnswers(const std::uint8_t* data, std::size_t size) {
    sandbox();
    Client c;  // a fresh client for each input, so that one input's answers never meet another's
    const std::string body(reinterpret_cast<const char*>(data), size);
    auto& client = c.client;

    // Login object (its answer, and a failure whose text may be a JSON refusal).
    c.answer([&] { client.login({{"type", "user"}, {"userId", "u1"}}); }, body);
    c.answer([&] { client.login({{"type", "user"}, {"userId", "u1"}}); }, body, true);
    // Profile array: the event, and every merge of what it holds.
    c.answer([&] { client.getProfile("u1"); }, body);
    if (auto profile = cloud::firstProfile(body)) checkMerges(*profile);
    // Registration, backup, leaderboard list, discount list, device list.
    c.answer([&] { client.registerUser({{"type", "user"}, {"displayName", "x"}}); }, body);
    if (auto id = cloud::registeredUserId(body)) require(body.rfind("done", 0) == 0, "an id only from done");
    if (cloud::registeredNewAccount(body)) require(cloud::registeredUserId(body).has_value(), "a new account has an id");
    if (auto reason = cloud::serviceRefusal(body)) require(!reason->empty() && body.rfind("fail: ", 0) == 0, "a reason");
    c.answer([&] { client.updateProfile(game::getBackupParam(localSettings(1, 2, 3), ownedStore())); }, body);
    c.answer([&] { client.leaderboards.getScores("0123456789abcdef01234567"); }, body);
    c.answer([&] { client.discount.getDiscount(); }, body);
    c.answer([&] { client.getDevices(); }, body);

    // The leaderboard screen's rows, and the shop's discounts as each row of the shop prices them.
    const auto rows = account::leaderboardLines(body);
    if (!rows.empty()) require(cloud::decodeAnswer(body).size() == rows.size(), "a row for each entry");
    if (auto discounts = shop::decodeDiscounts(body)) {
        for (const auto& entry : *discounts) {
            if (auto d = shop::discountOf(entry)) require(*d > 0 && *d < 100, "a discount between 0 and 100");
            shop::endDateOf(entry);
        }
        for (const char* id : {"wok5", "rice", "level3", ""}) {
            for (const char* lang : {"en", "zhtw", "zhcn"}) {
                if (auto sale = shop::rowSale(*discounts, id, 3000, lang)) {
                    require(sale->price > 0 && sale->price < 3000, "a sale costs something, and less");
                }
            }
        }
    }
    return 0;
}

}  // namespace stallora::fuzz
