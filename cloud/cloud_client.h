// The client of the developer's cloud service: one shared object for the whole run (cloud()),
// keys, session token, listener slots, the four request builders and every call family.
//
// A screen sets it up and calls:
//     auto& c = cloud();
//     c.debugEnabled = false;
//     c.init(accessKey, secretKey, [records](const CloudEvent& e) { ... });
//     c.login({{"type", "user"}, {"userId", id}});
// and the event arrives later, from the HTTP client's poll() in the main loop, at whichever
// listener is registered when the answer comes in.
#pragma once

#include <array>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "cloud/cloud_event.h"
#include "cloud/cloud_families.h"
#include "platform/net/http_client.h"

namespace stallora::cloud {

using Record = nlohmann::json;
using LineSink = std::function<void(const std::string&)>;

class CloudClient {
public:
    // `baseUrl` is the service address with its scheme, e.g. "https://cloud.example/g"; plain
    // http is accepted for a loopback host, or anywhere when `allowInsecureHttp`. A refused
    // address makes every call fail as a network failure event.
    explicit CloudClient(platform::net::HttpClient& http, std::string baseUrl = "",
                         bool allowInsecureHttp = false);
    ~CloudClient();
    CloudClient(const CloudClient&) = delete;
    CloudClient& operator=(const CloudClient&) = delete;

    void setBaseAddress(std::string baseUrl, bool allowInsecureHttp = false);
    void setHttpClient(platform::net::HttpClient& http) { http_ = &http; }
    const std::string& baseUrl() const { return NIMBRA_URL; }
    // Why the address is refused ("" when it is accepted).
    const std::string& addressRefusal() const { return addressRefusal_; }
    // Where the client's console lines go (by default the platform's console lines: stdout).
    void setLineSink(LineSink sink);

    // Stores the keys; a given listener becomes the account listener, a missing one keeps the
    // listener there was (with a diagnostic line).
    void init(std::string accessKey, std::string secretKey, CloudListener listener = {});

    // Account and profile calls (events named "authentication").
    bool login(const Record& params);
    const std::string& getAuthToken() const { return authToken; }
    bool loggedIn() const { return isLoggedIn; }
    void getProfile(const std::optional<std::string>& userId = std::nullopt);
    // Fields displayName, firstName, lastName, email, fbusername, password and accessToken (the
    // Facebook session's token, with which the service gives a Facebook player's account back).
    void registerUser(const Record& params);
    void updateProfile(const Record& backup);
    void updateBonusProfile(const Record& bonus);
    void updateProfileFix(const Record& record);
    // The platform parameter is "iOS" for an iPhone, iPad or iPod model, "Android" otherwise.
    void registerDevice(const std::string& deviceId, const std::string& deviceModel = "");
    void unregisterDevice(const std::string& deviceId);
    void getDevices();
    void recoverPassword(const std::string& email);
    void getInfo();

    // The request builders. `path` is relative to the base address and may carry its own
    // query; GET, PUT and DELETE append "?" + params, POST sends params as the form body.
    void sendPost(const std::string& path, const std::string& params, platform::net::HttpCompletion done);
    void sendGet(const std::string& path, const std::string& params, platform::net::HttpCompletion done);
    void sendPut(const std::string& path, const std::string& params, platform::net::HttpCompletion done);
    void sendDelete(const std::string& path, const std::string& params, platform::net::HttpCompletion done);

    // Console lines: print always, debug only while debugEnabled; both start with the prefix.
    void print(const std::string& line) const;
    void diagnostic(const std::string& text) const;

    // The call families, each with its own listener slot (match shares multiplayer's).
    Leaderboards leaderboards{*this};
    Discount discount{*this};
    Achievements achievements{*this};
    Analytics analytics{*this};
    ChatRoom chatRoom{*this};
    Friends friends{*this};
    News news{*this};
    Multiplayer multiplayer{*this};
    Match match{*this};

    bool debugEnabled = false;
    std::string debugTextPrefix = "Kestrane Cloud: ";

    // One call: builds the request with the builder of `def`, and turns its answer into the
    // event for the listener in `def`'s slot (read when the answer arrives).
    void call(const CallDef& def, const std::string& path, const Params& params,
              ResponseFilter filter = {});
    void setSlotListener(Slot slot, CloudListener listener, const char* family);

private:
    void send(Builder builder, const std::string& path, const std::string& params,
              platform::net::HttpCompletion done, bool authorize = true);
    void deliver(Slot slot, const CloudEvent& event);
    void onLoginAnswer(const platform::net::HttpResult& result, CloudEvent& event);
    friend class Multiplayer;  // poll goes out without the builders

    platform::net::HttpClient* http_;
    std::string NIMBRA_URL;
    std::string NIMBRA_ACCESS_KEY;
    std::string NIMBRA_SECRET_KEY;
    std::string authToken;
    bool isLoggedIn = false;
    std::string addressRefusal_;
    std::array<CloudListener, kSlotCount> listeners_;  // _authListener first
    LineSink sink_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // answers after destruction are dropped
};

// The shared client of the running game, over platform::net::sharedHttpClient() and the
// service address of the configuration (as it is at first use). Tests make their own instead.
CloudClient& cloud();
// Start-up calls this after reading the configuration, so the address is the configured one.
void configureCloud(const std::string& baseUrl, bool allowInsecureHttp);

}  // namespace stallora::cloud
