// The cloud service's own cost per call, without HTTP: a leaderboard read, a profile backup
// (one synchronous commit each) and a password hash. bench/cloud_load.sh measures the same
// calls over loopback HTTP.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <random>

#include "server/api.h"
#include "server/clock.h"
#include "server/profile_fields.h"
#include "server/secrets.h"
#include "server/store.h"

using namespace stallora::server;

namespace {

constexpr const char* kAccess = "bench-access";
constexpr const char* kSecret = "bench-secret";

// A complete service in a temporary folder of its own, filled with 100 registered players who have
// each submitted one score. The benchmarks create it before their timed loop, so this work is not
// measured. The random number in the folder's name keeps separate runs apart.
struct Fixture {
    Fixture() : dir(std::filesystem::temp_directory_path() /
                    ("stallora-bench-" + std::to_string(std::random_device{}()))) {
        initSecrets();
        std::filesystem::create_directories(dir);
        config.accessKey = kAccess;
        config.secretKey = kSecret;
        config.leaderboardId = "0123456789abcdef01234567";
        config.dbPath = (dir / "cloud.db").string();
        config.throttle.addressRegistrations = {1'000'000, 60'000};  // 100 players from one address
        store = std::make_unique<Store>(config.dbPath);
        api = std::make_unique<Api>(config, *store, clock, HashCost::Minimum);
        for (int i = 0; i < 100; ++i) {
            // The new player's id is what follows the first 6 characters of the reply. The next
            // call logs in with it and cuts the 64-character token out from position 15, so a
            // change in either reply's format breaks the set-up here.
            std::string id = call("POST", "/g/set_v3.php", "", "mode=registerUser&username=p" + std::to_string(i)).body.substr(6);
            std::string token = call("POST", "/g/get.php", "mode=login", "login=" + id).body.substr(15, 64);
            call("POST", "/g/set.php", "mode=submitHighScore&leaderboardID=" + config.leaderboardId,
                 "auth_token=" + token + "&value=" + std::to_string(i * 37 % 1000) + "&username=p" + std::to_string(i));
            if (i == 0) firstToken = token;
        }
    }
    // The order matters: Api was built on *store, so it goes first, and the store is closed before
    // its database folder is deleted.
    ~Fixture() {
        api.reset();
        store.reset();
        std::filesystem::remove_all(dir);
    }
    // Hands a request straight to the Api and returns its reply. The form content type is given
    // only when there is a body.
    ApiReply call(const std::string& method, const std::string& path, const std::string& query,
                  const std::string& body = "") {
        static const std::string auth = "Basic " + std::string("YmVuY2gtYWNjZXNzOmJlbmNoLXNlY3JldA==");
        return api->handleNow({method, path, query, body, body.empty() ? "" : "application/x-www-form-urlencoded", auth, "127.0.0.1"});
    }

    std::filesystem::path dir;
    ServiceConfig config;
    SystemClock clock;
    std::unique_ptr<Store> store;
    std::unique_ptr<Api> api;
    // Player 0's token, with which BM_ProfileBackup writes to the same profile each time.
    std::string firstToken;
};

void BM_LeaderboardRead(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        ApiReply reply = f.call("GET", "/g/get.php", "auth_token=&mode=leaderboards");
        if (reply.status != 200) state.SkipWithError("leaderboard refused");
        // Keeps the compiler from dropping a result that nothing else uses.
        benchmark::DoNotOptimize(reply.body);
    }
}
BENCHMARK(BM_LeaderboardRead)->Unit(benchmark::kMicrosecond);

void BM_ProfileBackup(benchmark::State& state) {
    Fixture f;
    std::string flags;
    // Adds "&NAME=1" for each name in kProfileFlags, once before timing, so the query follows that
    // list when it changes.
    for (auto flag : kProfileFlags) flags += "&" + std::string(flag) + "=1";
    long long n = 0;
    for (auto _ : state) {
        // A new number each time makes every backup carry changed scores and not repeat the last
        // one. Building the query string is part of the measured time.
        ++n;
        std::string query = "auth_token=" + f.firstToken + "&fbusername=&password=&email=&highScore=" +
                            std::to_string(n) + "&points=" + std::to_string(n) + "&totalScore=" +
                            std::to_string(n) + flags + "&mode=updateProfile";
        ApiReply reply = f.call("PUT", "/g/set_v4.php", query);
        if (reply.status != 200) state.SkipWithError("backup refused");
    }
}
BENCHMARK(BM_ProfileBackup)->Unit(benchmark::kMicrosecond);

// The leaderboard's query itself (the top 100 of the game's board, best first) on the database
// that STALLORA_BENCH_DB names: bench/cloud_scale.sh fills one of each kind with a million scores.
// Every replica runs it again whenever the board has changed.
void BM_LeaderboardQuery(benchmark::State& state) {
    const char* url = std::getenv("STALLORA_BENCH_DB");
    // An unset and an empty variable are treated alike: the benchmark is reported as skipped
    // before a store is opened.
    if (!url || !*url) {
        state.SkipWithError("STALLORA_BENCH_DB names no database (bench/cloud_scale.sh sets it)");
        return;
    }
    Store store(url);
    std::size_t rows = 0;
    for (auto _ : state) rows = store.leaderboard("0123456789abcdef01234567", 100).size();
    // Reports how many rows the last query returned, which shows whether the database really held
    // scores to read.
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_LeaderboardQuery)->Unit(benchmark::kMicrosecond);

void BM_PasswordHashInteractive(benchmark::State& state) {
    initSecrets();
    for (auto _ : state) benchmark::DoNotOptimize(hashPassword("wok123", HashCost::Interactive));
}
// The number of iterations is fixed at 5, so the run stays short however slow a single hash is.
BENCHMARK(BM_PasswordHashInteractive)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
