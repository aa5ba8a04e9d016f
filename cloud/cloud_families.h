// The call families of the cloud client besides the account calls: leaderboards and discount
// (used by the game) and the families no screen calls yet. Each call is one row of a table
// (see cloud_calls.cpp): builder, path, parameters in their order, event name and type.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "cloud/cloud_event.h"
#include "cloud/params.h"
#include "platform/net/http_client.h"

namespace stallora::cloud {

class CloudClient;
using Record = nlohmann::json;

// Listener slots; the event name of each slot is in cloud_calls.cpp.
enum class Slot : std::size_t {
    Auth, Leaderboards, Discount, Achievements, Analytics, Chat, Friends, News, Multiplayer,
};
inline constexpr std::size_t kSlotCount = 9;

enum class Builder { Post, Get, Put, Delete };

struct CallDef {
    Slot slot;
    const char* type;       // the event's type
    Builder builder;
    const char* debugLine;  // written before the body when the answer arrives (debug log on)
};

// Adjusts the event of a call that reads its own answer (login, recent moves).
using ResponseFilter = std::function<void(const platform::net::HttpResult&, CloudEvent&)>;

class Family {
public:
    explicit Family(CloudClient& client) : client_(client) {}

protected:
    CloudClient& client_;
    Params token() const;  // a parameter list starting with auth_token
};

class Leaderboards : public Family {
public:
    using Family::Family;
    void setListener(CloudListener listener);
    void getAll();
    void submitHighScore(const std::string& leaderboardId, long long value, const std::string& username);
    void getScores(const std::string& leaderboardId, std::optional<int> page = std::nullopt);
};

class Discount : public Family {
public:
    using Family::Family;
    void setListener(CloudListener listener);
    void getDiscount();
};

class Achievements : public Family {
public:
    using Family::Family;
    void setListener(CloudListener listener);
    void getAll();
    void getDetails(const std::string& id);
    void getUnlocked();
    void unlock(const std::string& id);
    void update(const std::string& id, const std::string& progress);
};

class Analytics : public Family {
public:
    using Family::Family;
    void setListener(CloudListener listener);
    // The event record's `event_type`, `message` and `name`.
    void submitEvent(const Record& event);
};

class ChatRoom : public Family {
public:
    using Family::Family;
    void setListener(CloudListener listener);
    void newChat(const std::string& name);  // the room "new" (a keyword in C++)
    void deleteChat(const std::string& chatId);
    void sendMessage(const std::string& chatId, const std::string& content);
    void addUser(const std::string& userId, const std::string& chatId);
    void removeUser(const std::string& userId, const std::string& chatId);
    void getAll();
    void getHistory(const std::string& chatId);
    void getUsers(const std::string& chatId);
};

class Friends : public Family {
public:
    using Family::Family;
    void setListener(CloudListener listener);
    void getAll();
    void add(const std::string& friendId);
    void remove(const std::string& userId);
    void find(const std::string& keyword);
};

class News : public Family {
public:
    using Family::Family;
    void setListener(CloudListener listener);
    void getAll();
    void getAllUnread();
    void getDetails(const std::string& id);
};

class Multiplayer : public Family {
public:
    using Family::Family;
    void setListener(CloudListener listener);
    void poll(const std::string& playerId);  // straight to receive.json, without authorization
    void getAllMatches();
    void newMatch();
    void findMatch(const std::string& matchId);
    void deleteMatch(const std::string& matchId);
    void addPlayerToGroup(const std::string& userId, const std::string& groupId, const std::string& matchId);
};

// Calls on one match record (its id is data._id); events go to the multiplayer listener.
class Match : public Family {
public:
    using Family::Family;
    using Text = std::optional<std::string>;
    void resign(const Record& match, const Text& alert = std::nullopt);
    void start(const Record& match);
    void stop(const Record& match);
    void addPlayer(const Record& match, const std::string& userId, const Text& alert = std::nullopt);
    void addRandomPlayer(const Record& match, const Text& alert = std::nullopt, const Text& matchType = std::nullopt);
    void removePlayer(const Record& match, const std::string& playerId);
    void acceptChallenge(const Record& match, const Text& alert = std::nullopt);
    void declineChallenge(const Record& match);
    // The move's targetGroup, targetUser, userAlert (each optional) and moveContent.
    void submitMove(const Record& match, const Record& move);
    // The answer's first move has its content Base64-decoded before it is delivered.
    void getRecentMoves(const Record& match, std::optional<int> count = std::nullopt);
    void nudgeUser(const Record& match, const Text& alert = std::nullopt, const Text& payload = std::nullopt);
};

}  // namespace stallora::cloud
