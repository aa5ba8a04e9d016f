// A session recorded with --record and played again from its recording: a level played through
// the game's own start-up with random touches, keys, typing and tilt, its results submitted to a
// local cloud service, and the replay, from an empty documents folder and the saved records its
// recording carries, compared with it by a hash of the dumps at every second.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "common/fresh_phone.h"
#include "common/scripted_game.h"
#include "common/service_accounts.h"
#include "game/records.h"
#include "platform/automation/recorder.h"
#include "platform/services/facebook.h"
#include "platform/storage/credential_store.h"
#include "storage/temp_folder.h"

namespace stallora::app {
namespace {

constexpr int kSeconds = 100;

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::uint64_t fnv1a(const std::string& bytes) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
    return h;
}

class ReplayTest : public ::testing::Test {
protected:
    std::string at(const std::string& name) const { return (dir.path() / name).string(); }

    // One headless run of the game against a fresh service of its own, so that both runs meet the
    // same service. A played session starts from saved records with a best never submitted; a
    // replay from an empty documents folder, into which its recording must bring them.
    enum class Start { WithRecords, Empty };
    int run(const std::string& name, const std::string& script, const std::string& record,
            std::optional<std::uint64_t> seed, Start start) {
        auto service = ::stallora::testing::newLocalService(at(name + ".db"));
        EXPECT_TRUE(service->start("127.0.0.1", 0));
        ::stallora::testing::writeServiceConfigFile(at("stallora.json"), service->port());
        std::filesystem::create_directories(at(name + "-docs"));
        ::stallora::testing::freshPhone(at(name + "-docs"));
        if (start == Start::WithRecords) {
            // A best of 300 never submitted: the results offer the form, and the submission
            // talks to the service.
            game::Record settings = game::newSettingsRecord();
            settings["scores"] = {300, 0, 0, 0, 0, 0, 0, 0, 0, 0};
            settings["highScore"] = 300;
            settings["username"] = "Replay Cook";
            EXPECT_TRUE(game::saveTable(settings, game::kSettingsFile));
        }
        int status = ::stallora::testing::runScriptInProcess(at(name + "-docs"), at("stallora.json"), script, seed, record);
        platform::services::facebook().reset();
        service->stop();
        return status;
    }

    // The hash of the dump of every second of a run, written to folder `name`.
    std::vector<std::uint64_t> dumpHashes(const std::string& name) const {
        std::vector<std::uint64_t> out;
        for (int s = 1; s <= kSeconds; ++s) out.push_back(fnv1a(readFile(dir.path() / name / (std::to_string(s) + ".json"))));
        return out;
    }
    std::string dumpLines(const std::string& name) const {
        std::filesystem::create_directories(dir.path() / name);
        std::string out;
        for (int s = 1; s <= kSeconds; ++s)
            out += std::to_string(s * 1000) + " dump " + at(name + "/" + std::to_string(s) + ".json") + "\n";
        return out;
    }

    ::stallora::testing::TempFolder dir;
};

// The tutorial's OK into level 1, then a minute and a half of random play on the whole stage:
// taps, drags, the odd key and typed text, tilt; the results' submit and a dump every second.
std::string randomPlay(std::uint64_t seed) {
    std::mt19937_64 random(seed);
    auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
    auto number = [](double v) {
        std::ostringstream s;
        s.precision(6);
        s << v;
        return s.str();
    };
    // Anywhere but the pause button's corner, so that the level is played to its end.
    auto point = [&](double& x, double& y) {
        do {
            x = uniform(-240, 240);
            y = uniform(-160, 160);
        } while (x > 140 && y < -100);
    };
    std::ostringstream script;
    script << "0 scene tutorial\n300 tap 180 125\n";
    for (long t = 1500; t < 91000; t += long(uniform(40, 700))) {
        double x = 0, y = 0;
        point(x, y);
        double pick = uniform(0, 1);
        if (pick < 0.45) {
            script << t << " tap " << number(x) << " " << number(y) << "\n";
        } else if (pick < 0.85) {
            double tx = 0, ty = 0;
            point(tx, ty);
            script << t << " touch-begin " << number(x) << " " << number(y) << "\n";
            for (int i = 1; i <= 3; ++i)
                script << t + 30 * i << " touch-move " << number(x + (tx - x) * i / 3) << " "
                       << number(y + (ty - y) * i / 3) << "\n";
            script << t + 120 << " touch-end " << number(tx) << " " << number(ty) << "\n";
            t += 120;
        } else if (pick < 0.93) {
            script << t << " tilt " << number(uniform(-1, 1)) << " " << number(uniform(-1, 1)) << "\n";
        } else if (pick < 0.97) {
            script << t << " key " << (uniform(0, 1) < 0.5 ? "a" : "space") << "\n";
        } else {
            script << t << " text  a b\n";
        }
    }
    script << "93000 tap 120 -33\n";  // the results' submit, if the level reached them
    return script.str();
}

TEST_F(ReplayTest, ARecordedLevelWithRandomInputPlaysAgainDumpForDump) {
    std::ofstream(at("played.txt")) << randomPlay(20261224) << dumpLines("played") << (kSeconds * 1000 + 500)
                                    << " quit\n";
    // The replay is given no seed: the recording must carry it.
    ASSERT_EQ(run("played", at("played.txt"), at("recording.txt"), 7, Start::WithRecords), 0);
    std::string recording = readFile(at("recording.txt"));
    ASSERT_NE(recording.find("\n0 seed "), std::string::npos) << recording.substr(0, 400);
    ASSERT_NE(recording.find("\n0 document " + std::string(game::kSettingsFile) + " "), std::string::npos)
        << "the saved records it started from";
    EXPECT_EQ(recording.find(" dump "), std::string::npos) << "output lines leave only their frame";
    auto sceneAt = [&](int second) {
        return nlohmann::json::parse(readFile(at("played/" + std::to_string(second) + ".json")), nullptr, false)
            .value("scene", "?");
    };
    EXPECT_NE(recording.find(" answer 1\n"), std::string::npos)
        << "the submission's answers are recorded; the scenes at 10, 60, 92 and 95 s: " << sceneAt(10) << " "
        << sceneAt(60) << " " << sceneAt(92) << " " << sceneAt(95);

    // The replay: the recording as it is, with dumps of its own at the same seconds.
    std::ofstream(at("replay.txt")) << recording << dumpLines("replayed");
    ASSERT_EQ(run("replayed", at("replay.txt"), "", std::nullopt, Start::Empty), 0);

    std::vector<std::uint64_t> played = dumpHashes("played"), replayed = dumpHashes("replayed");
    for (int s = 0; s < kSeconds; ++s)
        ASSERT_EQ(played[s], replayed[s]) << "the dumps part at " << (s + 1) << " s";
    // And it left the same saved records behind, but for the user id each service drew.
    auto records = [&](const std::string& name, const char* file) {
        nlohmann::json record = nlohmann::json::parse(readFile(at(name + "-docs/" + file)), nullptr, false);
        if (record.is_object()) record.erase("userId");
        return record;
    };
    for (const char* file : {game::kSettingsFile, game::kStoreFile})
        EXPECT_EQ(records("replayed", file), records("played", file)) << file;
    // The level really moved: its dumps are not all one picture.
    EXPECT_GT(std::set<std::uint64_t>(played.begin(), played.end()).size(), std::size_t(kSeconds / 2));
    nlohmann::json last = nlohmann::json::parse(readFile(at("played/60.json")));
    EXPECT_EQ(last["scene"], "playlevel");

    // Recording the replay gives the same recording again.
    ASSERT_EQ(run("again", at("recording.txt"), at("again.txt"), std::nullopt, Start::Empty), 0);
    auto body = [](const std::string& text) {
        std::string out;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            if (!line.empty() && line[0] != '#') out += line + "\n";
        return out;
    };
    EXPECT_EQ(body(readFile(at("again.txt"))), body(recording));
}

// A credential store that takes nothing, so that the settings file keeps the account password.
struct RefusingCredentialStore : platform::storage::CredentialStore {
    std::optional<std::string> get(const std::string&) override { return std::nullopt; }
    bool set(const std::string&, const std::string&) override { return false; }
    bool erase(const std::string&) override { return false; }
    std::string kind() const override { return "refusing"; }
};

TEST_F(ReplayTest, ARecordingCarriesTheSavedRecordsButNeverThePasswordInThem) {
    ::stallora::testing::writeServiceConfigFile(at("stallora.json"), 9);  // no service: not needed
    std::filesystem::create_directories(at("docs"));
    ::stallora::testing::freshPhone(at("docs"));
    platform::storage::setCredentialStore(std::make_unique<RefusingCredentialStore>());
    game::Record settings = game::newSettingsRecord();
    settings["email"] = "cook@example.org";
    settings["password"] = "wok-master";
    settings["highScore"] = 4321;
    std::ofstream(at("docs/") + game::kSettingsFile) << settings.dump();
    std::ofstream(at("short.txt")) << "0 scene mainmenu\n500 quit\n";
    ASSERT_EQ(::stallora::testing::runScriptInProcess(at("docs"), at("stallora.json"), at("short.txt"), 7,
                                                      at("recording.txt")),
              0);
    ASSERT_NE(readFile(at("docs/") + game::kSettingsFile).find("wok-master"), std::string::npos)
        << "the refused store leaves the password in the file";
    const std::string recording = readFile(at("recording.txt"));
    const std::string settingsLine = "\n0 document " + std::string(game::kSettingsFile) + " ";
    auto place = recording.find(settingsLine);
    ASSERT_NE(place, std::string::npos) << recording.substr(0, 600);
    std::string bytes;
    ASSERT_TRUE(platform::automation::fromHex(
        recording.substr(place + settingsLine.size(), recording.find('\n', place + 1) - place - settingsLine.size()), bytes));
    game::Record carried = nlohmann::json::parse(bytes);
    EXPECT_EQ(carried["password"], "");
    EXPECT_EQ(carried["email"], "cook@example.org");
    EXPECT_EQ(carried["highScore"], 4321);
    EXPECT_EQ(recording.find(platform::automation::toHex("wok-master")), std::string::npos);
    EXPECT_EQ(recording.find("wok-master"), std::string::npos);
}

}  // namespace
}  // namespace stallora::app
