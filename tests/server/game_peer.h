// Sends exactly the requests the game sends (paths, methods, parameter order, form encoding,
// the Basic header), over real HTTP, so the service is tested as the game meets it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace httplib {
class Client;
}

namespace stallora::server::testing {

struct Answer {
    int status = 0;  // 0: no response
    std::string body;
    std::string retryAfter;  // the Retry-After header, when sent
};

// Entries whose value is nothing are left out, as the game does.
using Fields = std::vector<std::pair<std::string, std::optional<std::string>>>;

// The game's form encoding: letters, digits and spaces survive ("+"), every other byte is %XX,
// and a line feed first becomes CR LF.
std::string gameEncode(const std::string& text);
std::string joinFields(const Fields& fields);

class GamePeer {
public:
    GamePeer(int port, std::string accessKey, std::string secretKey);
    ~GamePeer();

    Answer registerUser(const Fields& fields);  // fields after mode=registerUser
    Answer login(const std::string& userId);
    // The token of a successful login, or "".
    std::string loginToken(const std::string& userId);
    Answer getProfile(const std::string& token, const std::string& userId);
    Answer getAllProfiles(const std::string& token);
    // The full backup record: 7 plain fields and 37 flags, sent in the game's order.
    Answer updateProfile(const std::string& token, const Fields& fields);
    Answer updateBonusProfile(const std::string& token, std::optional<std::string> points);
    Answer submitHighScore(const std::string& token, const std::string& leaderboardId,
                           const std::string& value, const std::string& username);
    Answer leaderboards(const std::string& token);
    Answer discounts(const std::string& token);

    // Raw requests for the refusal tests.
    Answer get(const std::string& pathAndQuery);
    Answer post(const std::string& pathAndQuery, const std::string& body);
    Answer put(const std::string& pathAndQuery);
    void setKeys(std::string accessKey, std::string secretKey);
    // Sends X-Real-IP: the client address a trusted proxy in front would vouch for.
    void setClientAddress(const std::string& address);

private:
    std::unique_ptr<httplib::Client> client_;
    std::string accessKey_;
    std::string secretKey_;
};

// A backup record of the game's shape: the given values, every flag 0 unless named in `owned`.
Fields backupRecord(const std::string& email, const std::string& password,
                    long long highScore, long long points, long long totalScore,
                    const std::vector<std::string>& owned = {});

}  // namespace stallora::server::testing
