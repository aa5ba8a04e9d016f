// Everything the cloud service keeps, in one SQLite file: accounts and their profiles, login
// sessions, the leaderboard and the discounts. Each public call is one transaction, so a request
// either lands whole or not at all. Safe to call from several threads (a pool of connections).
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace stallora::server {

class Database;

struct Credentials {
    std::string userId;
    std::optional<std::string> passwordHash;
};

struct NewAccount {
    std::string userId;
    std::optional<std::string> email;         // unset: an account without a login name
    std::optional<std::string> passwordHash;
    std::string username;
    std::string fbusername;
};

// Fields left unset keep what the profile held.
struct ProfileUpdate {
    std::optional<std::int64_t> totalScore;
    std::optional<std::int64_t> points;
    std::optional<std::int64_t> highScore;
    std::optional<std::string> fbusername;
    std::optional<std::string> username;
    std::vector<std::pair<std::string, int>> flags;
};

// Field name and text value, in the order the profile answer lists them.
using Profile = std::vector<std::pair<std::string, std::string>>;

struct ScoreEntry {
    std::int64_t rank = 0;
    std::string username;
    std::int64_t value = 0;
};

struct Discount {
    std::string id;
    double discount = 0;
    std::string startTime;  // "YYYY-MM-DD HH:MM:SS", UTC
    std::string endTime;
};

class Store {
public:
    // Opens the file (creating it) and migrates it to the current schema.
    explicit Store(std::string path);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    std::optional<Credentials> findByEmail(const std::string& email);
    // False when the e-mail address is already taken (nothing is written then).
    bool createAccount(const NewAccount& account, std::int64_t nowMs);
    bool accountExists(const std::string& userId);

    // Also drops the sessions that have run out.
    void createSession(const std::string& tokenHash, const std::string& userId,
                       std::int64_t expiresMs, std::int64_t nowMs);
    std::optional<std::string> sessionUser(const std::string& tokenHash, std::int64_t nowMs);

    std::optional<Profile> profile(const std::string& userId);
    // False when there is no such account.
    bool updateProfile(const std::string& userId, const ProfileUpdate& update, std::int64_t nowMs);
    // Stores the credits and marks the bonus granted; false when it already was.
    bool grantBonus(const std::string& userId, std::int64_t points, std::int64_t nowMs);

    // Keeps each account's best score on a leaderboard under the name last submitted, and makes
    // that name the profile's display name.
    void submitScore(const std::string& leaderboardId, const std::string& userId,
                     const std::string& username, std::int64_t value, std::int64_t nowMs);
    // Best first; equal scores in the order they were reached.
    std::vector<ScoreEntry> leaderboard(const std::string& leaderboardId, int limit);

    // True when the discount is new, false when it replaced one for the same item.
    bool putDiscount(const Discount& discount);
    bool removeDiscount(const std::string& id);
    // Every discount, or (given a time in the stored form) those running at that time.
    std::vector<Discount> discounts(const std::optional<std::string>& runningAt = std::nullopt);

private:
    class Lease;
    // One transaction on a pooled connection around `work(Database&)`, committed when it
    // returns and rolled back when it throws.
    template <typename F>
    auto read(F&& work);
    template <typename F>
    auto write(F&& work);
    std::unique_ptr<Database> acquire();
    void release(std::unique_ptr<Database> db);

    std::string path_;
    std::mutex poolMutex_;
    std::mutex writeMutex_;
    std::vector<std::unique_ptr<Database>> pool_;
};

}  // namespace stallora::server
