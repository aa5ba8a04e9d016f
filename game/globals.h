// The game's global flags and values, set at start-up and shared by every scene for the whole
// run. Nothing here is saved; every launch starts from these values.
#pragma once

#include <optional>
#include <string>

namespace stallora::game {

struct Globals {
    bool sound = true;         // sound on; see setSound for the master volume
    bool testApp = false;      // the test banner lies over every scene
    bool debug_store = false;  // purchases ask for "android.test.purchased" instead of the pack
    bool zarvik = false;       // edition flag, fixed by the build
    bool store_open = true;    // the in-app purchase store may be offered (false when zarvik)
    bool have_ads = true;      // banner advertising is initialised and shown (false when zarvik)
    int level = 1;             // the level being played, 1 to 13
    std::optional<long long> score;  // final score of the level that just ended; unset at start
    bool isPausing = false;    // the signing level's pause screen is up
    bool isAndroid = false;    // the platform's name is "Android"
    std::string adNetwork = "admob";
    std::string appID;         // the ad network's application id for this platform
    std::string numberFontName = "JotiOne-Regular";
    std::string textFontName = "PermanentMarker";
    double fontSize = 22;
    std::string NIMBRA_Access_Key;  // the cloud service's keys, passed to cloud().init
    std::string NIMBRA_Secret_Key;
};

// The flags of this run.
Globals& globals();

// Turns sound on or off: the flag, and the master volume 1 or 0.
void setSound(bool on);

// Both font names become "Helvetica" (a screen in a Chinese language does this when it loads;
// nothing sets them back).
void useChineseFonts();
// What a screen in this language does when it loads: the Chinese fonts for "zhtw" and "zhcn",
// nothing for any other.
void useFontsFor(const std::string& lang);

}  // namespace stallora::game
