/*
 * Checks the launcher from the outside: option and script parsing are called directly, while the
 * remaining tests run whole headless sessions through runLaunch. The HeadlessRun fixture owns a
 * temporary folder, collects console lines, and supplies a small Counter scene with a button and a
 * label. A test writes a script, lets the run finish, then judges it by exit status, console,
 * captured stderr, and the dumps or recordings left in the folder. The scene, the "level" flag and
 * the extra actions write into or read from the fixture's members, which outlive a single run, so
 * a test that runs several scripts carries that state from one to the next.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/audio/recording_audio.h"
#include "platform/automation/run_main.h"
#include "platform/display/display.h"
#include "platform/log.h"
#include "platform/storage/documents.h"

namespace stallora::platform::automation {
namespace {

namespace fs = std::filesystem;

TEST(Options, ParsesEveryOptionAndRefusesBadOnes) {
    LaunchOptions o;
    std::string error;
    ASSERT_TRUE(parseOptions({"--headless", "--documents", "/d", "--config", "c.json", "--device", "ipad", "--seed",
                              "42", "--run-ms", "5000", "--script", "s.txt", "--assets", "/a", "--picture-threads",
                              "3", "--fullscreen"},
                             o, error))
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.documents, "/d");
    EXPECT_EQ(o.config, "c.json");
    EXPECT_EQ(o.device, "ipad");
    // The seed is optional, so this comparison fails for an unset seed as well as for a wrong one.
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.runMs, 5000);
    EXPECT_EQ(o.script, "s.txt");
    EXPECT_EQ(o.assets, "/a");
    EXPECT_EQ(o.pictureThreads, 3);
    EXPECT_TRUE(o.fullscreen);
    // Pairs a refused command line with text its error has to contain: the offending value where
    // there is one, otherwise the option that lacks it. For {"--seed", "x1"} the message must
    // quote "x1", so a bare "bad option" would not pass.
    struct Bad {
        std::vector<std::string> args;
        const char* mentions;
    } bad[] = {
        {{"--fly"}, "--fly"},          {{"--seed", "x1"}, "x1"},       {{"--run-ms", "-5"}, "-5"},
        {{"--device", "toaster"}, "toaster"}, {{"--documents"}, "--documents"},
        {{"--picture-threads", "0"}, "0"}, {{"--picture-threads", "many"}, "many"},
        // An empty name would quietly mean the current folder, or no recording at all.
        {{"--documents", ""}, "--documents needs a value, not an empty one"},
        {{"--record", ""}, "--record needs a value, not an empty one"},
        {{"--script", ""}, "--script needs a value"}, {{"--config", ""}, "--config needs a value"},
    };
    for (const auto& b : bad) {
        // A fresh struct for each row keeps values taken from one bad command line out of the
        // next.
        LaunchOptions ignored;
        EXPECT_FALSE(parseOptions(b.args, ignored, error));
        EXPECT_NE(error.find(b.mentions), std::string::npos) << error;
    }
}

// Refusals are checked at the parser alone, with no run behind it. The handlers do nothing,
// because only the registered names and argument counts matter here.
TEST(Script, MalformedLinesAreRefusedNamingTheLine) {
    ScriptActions actions;
    // The two numbers are the fewest and the most arguments the action takes: {2, 2} wants exactly
    // two, and {1, -1} in the next line wants one or more with no upper limit. A handler that
    // returns an empty string reports no error.
    actions.add("tap", {2, 2, [](const ScriptLine&) { return std::string(); }});
    actions.add("text", {1, -1, [](const ScriptLine&) { return std::string(); }});
    struct Case {
        const char* text;
        const char* error;  // empty: accepted
    } cases[] = {
        {"# comment\n\n100 tap 1 2\n", ""},
        {"100 tap 1 2\nsoon tap 1 2\n", "run.txt:2: expected"},
        {"100 tap 1 2\n200 fly 1\n", "run.txt:2: unknown action \"fly\""},
        {"\n\n\n300 tap 1\n", "run.txt:4: \"tap\" takes 2 argument(s), not 1"},
        {"100\n", "run.txt:1: no action"},
        {"-5 tap 1 2\n", "run.txt:1: expected"},
        {"-0 tap 1 2\n", "run.txt:1: expected"},
        {"+5 tap 1 2\n", "run.txt:1: expected"},
        {"005 tap 1 2\n", ""},
        {"100 text\n", "run.txt:1: \"text\" takes at least 1"},
    };
    for (const auto& c : cases) {
        std::vector<ScriptLine> lines;
        std::string error;
        bool ok = parseScript(c.text, "run.txt", actions, lines, error);
        // Acceptance has to agree with the row: parseScript returns true exactly where the
        // expected error is empty.
        EXPECT_EQ(ok, std::string(c.error).empty()) << c.text;
        if (!ok) {
            // rfind with position 0 tests for a prefix. The message must therefore begin with the
            // file name and line number, while its tail may say more than the row spells out.
            EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        }
    }
}

// Sorting by time must be stable. The input times are 200, 100, 100; the two lines at 100 come
// first in the order they were written, and the one at 200 goes last.
TEST(Script, LinesRunInOrderOfTimeAndTextKeepsItsSpaces) {
    ScriptActions actions;
    actions.add("text", {1, -1, [](const ScriptLine&) { return std::string(); }});
    std::vector<ScriptLine> lines;
    std::string error;
    ASSERT_TRUE(parseScript("200 text b\n100 text  hello  world\n100 text second\n", "s", actions, lines, error));
    ASSERT_EQ(lines.size(), 3u);
    // The spaces between the action and its text are dropped, but the double space inside the text
    // stays. An action that prints or types text depends on receiving it unaltered.
    EXPECT_EQ(lines[0].rest, "hello  world");
    EXPECT_EQ(lines[0].number, 2);
    EXPECT_EQ(lines[1].rest, "second");
    EXPECT_EQ(lines[2].time, 200);
}

// A headless run of a small game through the real run loop, with files in a temporary folder.
struct HeadlessRun : ::testing::Test {
    // The process id keeps test processes running side by side apart, and the test's name
    // separates tests within one process. gtest sets the current test before it constructs the
    // fixture, so its name can be read in this initializer.
    fs::path dir = fs::temp_directory_path() / ("stallora-run-" + std::to_string(::getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::vector<std::string> console;
    // Sounds as "file@time", filled when Counter is cleaned up, so read it only after the run has
    // returned.
    std::vector<std::string> heard;
    // Written by the "level" flag and read when Counter builds its label. A changed value shows
    // only in a scene built afterwards, and it stays in place for the next run of the same test.
    int level = 1;

    void SetUp() override {
        fs::create_directories(dir);
        // The sink captures this fixture, so log lines from the run land in console next to those
        // the scene and the "say" action add themselves.
        setConsoleSink([this](const std::string& l) { console.push_back(l); });
    }
    void TearDown() override {
        // The sink must go before the fixture does: a line logged later would otherwise be pushed
        // into a destroyed vector.
        setConsoleSink(nullptr);
        fs::remove_all(dir);
    }

    // The smallest scene that still shows input, sound, time and text. It holds a plain pointer to
    // the fixture, which is valid because the run ends inside the test body.
    struct Counter : Scene {
        HeadlessRun* test;
        explicit Counter(HeadlessRun* t) : test(t) {}
        // The order of creation is part of what the tests rely on: the button becomes child 0 and
        // the label child 1, and the dump checks address them by those indexes.
        void build(Group& view) override {
            auto button = newRect(view, 50, 50);
            button->id = "button";
            // A tap leaves two traces, a recorded sound and a console line with the game clock's
            // time, so a test can check both that the button was hit and when.
            button->tapListener = [this](const TapEvent&) {
                runtime().audio().play("sound/tapsound.mp3");
                test->console.push_back("tapped at " + std::to_string(runtime().clock.now()));
                return true;
            };
            auto label = newText(view, "level " + std::to_string(test->level));
            label->id = "label";
            label->y = 100;
        }
        // The sounds are copied out here because the recorder is reached through the runtime,
        // which the test no longer has once the run is over. Without a recorder nothing is added.
        // Each call appends all the entries the recorder holds at that moment, so compare heard as
        // a whole only where a single scene was cleaned.
        void clean() override {
            if (auto* rec = runtime().recordedAudio())
                for (const auto& e : rec->entries()) test->heard.push_back(e.file + "@" + std::to_string(e.time));
        }
    };

    // Runs one script to its end and returns the exit status. options is a copy, so forcing
    // headless and script here leaves the caller's struct alone, while fields such as record,
    // documents, device and runMs pass through.
    int run(const std::string& script, LaunchOptions options = {}) {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before runLaunch opens it.
        std::ofstream(dir / "script.txt") << script;
        options.headless = true;
        options.script = (dir / "script.txt").string();
        // The callback is where names become known to the launch. "say" and "label" are accepted
        // in scripts although they are registered only here, so the script's actions have to be
        // checked after this has run.
        return runLaunch(options, [this](Launch& launch) {
            launch.runtime.scenes.add("counter", [this] { return std::make_unique<Counter>(this); });
            launch.driver.flags.define("level", [this](const std::string& v) {
                // Anything but digits is refused before stoi sees it, since stoi throws on text
                // such as "high". The false returned here turns into the "cannot take the value"
                // error that the failure table expects.
                if (v.empty() || v.find_first_not_of("0123456789") != std::string::npos) return false;
                level = std::stoi(v);
                return true;
            });
            launch.driver.actions.add("say", {1, -1, [this](const ScriptLine& line) {
                                                  console.push_back("said " + line.rest);
                                                  return std::string();
                                              }});
            // Puts the rest of the line, bytes as typed, on the counter's label.
            launch.driver.actions.add("label", {1, -1, [](const ScriptLine& line) {
                                                    // The cast gives null both when no object has this
                                                    // id and when the object is no Text. The line then
                                                    // does nothing instead of failing the run.
                                                    if (auto* t = dynamic_cast<Text*>(runtime().stage().find("label")))
                                                        t->setText(line.rest);
                                                    return std::string();
                                                }});
            return true;
        });
    }
};

// The flag comes before the scene because the label is built from level. The tap at 0 0 lands on
// the 50 x 50 button, the one at x = 200 misses it, and quit at 600 keeps the line at 900 from
// running.
TEST_F(HeadlessRun, ScriptDrivesScenesFlagsTapsAndDumps) {
    std::string dump = (dir / "d.json").string();
    int status = run("0 set level 7\n"
                     "0 scene counter\n"
                     "250 tap 0 0\n"
                     "300 tap 200 0\n"
                     "400 say hello there\n"
                     "500 dump " + dump + "\n"
                     "600 quit\n"
                     "900 say never\n");
    EXPECT_EQ(status, 0);
    EXPECT_NE(std::find(console.begin(), console.end(), "tapped at 250"), console.end());
    EXPECT_NE(std::find(console.begin(), console.end(), "said hello there"), console.end());
    EXPECT_EQ(std::find(console.begin(), console.end(), "said never"), console.end());
    // Comparing the whole list also proves the miss: a second entry, "@300", would mean the tap at
    // 200 0 had reached the button.
    EXPECT_EQ(heard, (std::vector<std::string>{"sound/tapsound.mp3@250"}));
    std::ifstream in(dump);
    auto json = nlohmann::json::parse(in);
    EXPECT_EQ(json["scene"], "counter");
    EXPECT_EQ(json["time"], 500);
    // Two levels of groups lie between the dump's root and the view that Counter::build fills.
    const auto& view = json["root"]["children"][0]["children"][0];
    EXPECT_EQ(view["children"][0]["id"], "button");
    EXPECT_EQ(view["children"][1]["text"], "level 7");
}

// A touch line may name its finger: while finger 0 is down, finger 1's touches and any tap do
// nothing; once it has lifted, finger 1 taps like any other.
TEST_F(HeadlessRun, ASecondFingerTouchesOnlyOnceTheFirstHasLifted) {
    // Finger 0, the default when a line names none, goes down at x = 200, clear of the button, and
    // stays down until 130. Finger 1's press and release at 110 and 120 and the tap at 125 would
    // all hit the button if they counted.
    int status = run("0 scene counter\n"
                     "100 touch-begin 200 0\n"
                     "110 touch-begin 0 0 1\n"
                     "120 touch-end 0 0 1\n"
                     "125 tap 0 0\n"
                     "130 touch-end 200 0\n"
                     "200 touch-begin 0 0 1\n"
                     "210 touch-end 0 0 1\n");
    EXPECT_EQ(status, 0);
    std::vector<std::string> taps;
    for (const auto& line : console)
        if (line.rfind("tapped", 0) == 0) taps.push_back(line);
    // A tap is reported when the finger lifts, so the one that counts carries 210 and not the 200
    // at which it began.
    EXPECT_EQ(taps, (std::vector<std::string>{"tapped at 210"}));
}

// Each row is a complete run that must end with a nonzero status and say why on stderr. Some rows
// are refused while the script is read, others only when their action runs.
TEST_F(HeadlessRun, FailuresStopTheRunNamingTheLine) {
    // Opening /dev/full on Linux succeeds and writing to it fails for lack of space, so those rows
    // reach the write error and not the open error that the missing folder gives. 1e999 is beyond
    // the range of a double and counts as not finite, just as nan and inf do.
    struct Case {
        const char* script;
        const char* expected;
    } cases[] = {
        {"0 scene counter\n10 wave 1 2\n", "script.txt:2: unknown action \"wave\""},
        {"0 scene counter\n10 tap one 2\n", "script.txt:2: \"tap\" needs two finite numbers"},
        // Not a place on the stage: refused when the script is read, before anything runs.
        {"0 say early\n10 tap nan 0\n", "script.txt:2: \"tap\" needs two finite numbers"},
        {"0 say early\n10 touch-begin 0 inf\n", "script.txt:2: \"touch-begin\" needs two finite numbers"},
        {"0 say early\n10 touch-move -inf 3\n", "script.txt:2: \"touch-move\" needs two finite numbers"},
        {"0 say early\n10 touch-end 1e999 3\n", "script.txt:2: \"touch-end\" needs two finite numbers"},
        {"0 say early\n10 tap NAN 0\n", "script.txt:2: \"tap\" needs two finite numbers"},
        {"0 say early\n10 touch-begin 0 0 10\n", "script.txt:2: \"touch-begin\" takes a finger from 0 to 9 after X Y, not \"10\""},
        {"0 say early\n10 touch-end 0 0 -1\n", "script.txt:2: \"touch-end\" takes a finger from 0 to 9"},
        {"0 say early\n10 touch-move 0 0 one\n", "script.txt:2: \"touch-move\" takes a finger from 0 to 9"},
        {"0 say early\n10 tap 0 0 1\n", "script.txt:2: \"tap\" takes 2 argument(s), not 3"},
        // A screenshot or dump that cannot be written fails the run with the reason.
        {"0 scene counter\n10 screenshot /dev/full\n", "script.txt:2: cannot write the screenshot /dev/full (No space"},
        {"0 scene counter\n10 dump /dev/full\n", "script.txt:2: cannot write the dump /dev/full"},
        {"0 scene counter\n10 screenshot /no/such/folder/shot.png\n", "script.txt:2: cannot write the screenshot"},
        {"0 set colour red\n", "script.txt:1: unknown flag \"colour\""},
        {"0 set level high\n", "script.txt:1: flag \"level\" cannot take the value \"high\""},
        {"5 scene nowhere\n", "script.txt:1: no scene named \"nowhere\""},
        {"0 tilt left 0\n", "script.txt:1: \"tilt\" needs two finite numbers GX GY"},
        {"0 tilt nan 0\n", "script.txt:1: \"tilt\" needs two finite numbers GX GY"},
        {"0 tilt 0 0 inf\n", "script.txt:1: \"tilt\" needs two finite numbers GX GY"},
        {"0 key a sideways\n", "script.txt:1: \"key\" takes the phase down, up or repeat"},
        {"0 key-hex 6g down\n", "script.txt:1: \"key-hex\" needs the key's name in hexadecimal"},
        {"0 text-hex 414\n", "script.txt:1: \"text-hex\" needs its text in hexadecimal"},
        {"0 compose -1 41\n", "script.txt:1: \"compose\" needs the cursor's place"},
        {"0 compose 1 xyz\n", "script.txt:1: \"compose\" needs its text in hexadecimal"},
        {"0 focus away\n", "script.txt:1: \"focus\" takes lost or gained"},
        {"0 clipboard q\n", "script.txt:1: \"clipboard\" needs its text in hexadecimal"},
        {"10 seed 4\n", "script.txt:1: \"seed\" belongs at time 0"},
        {"0 seed four\n", "script.txt:1: \"seed\" needs a whole number"},
        {"0 device toaster\n", "script.txt:1: \"device\" needs a device profile"},
        {"0 answer 0\n", "script.txt:1: \"answer\" needs the request's number"},
        {"0 probe maybe\n", "script.txt:1: \"probe\" takes up or down"},
        // A document goes into the replay's folder before the run: a plain name, hex, at time 0;
        // with one bad line none is written, so the parser's word is the run's only effect.
        {"10 document a.json 7b7d\n", "script.txt:1: \"document\" belongs at time 0"},
        {"0 document ../a.json 7b7d\n", "script.txt:1: \"document\" needs a plain file name, not \"../a.json\""},
        {"0 document .a.json.Xy12ab 7b7d\n", "script.txt:1: \"document\" needs a plain file name"},
        {"0 document a.json 7b7\n", "script.txt:1: \"document\" needs its content as pairs of hex digits"},
        {"0 document a.json 7b7d\n0 document b.json zz\n", "script.txt:2: \"document\" needs its content"},
        // A window size is whole window units a desktop could show.
        {"0 say early\n10 window 0 300\n", "script.txt:2: \"window\" needs two whole numbers W H"},
        {"0 say early\n10 window 700.5 300\n", "script.txt:2: \"window\" needs two whole numbers W H"},
        {"0 say early\n10 window 700 -3\n", "script.txt:2: \"window\" needs two whole numbers W H"},
        {"0 say early\n10 window 99999 300\n", "script.txt:2: \"window\" needs two whole numbers W H"},
        {"0 say early\n10 window wide 300\n", "script.txt:2: \"window\" needs two whole numbers W H"},
        {"0 say early\n10 window 700\n", "script.txt:2: \"window\" takes 2 argument(s), not 1"},
    };
    for (const auto& c : cases) {
        ::testing::internal::CaptureStderr();
        int status = run(c.script);
        std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(status, 0) << c.script;
        // The expected text may stand anywhere in the output, so a path in front of "script.txt"
        // does no harm.
        EXPECT_NE(err.find(c.expected), std::string::npos) << err;
        // Rows that start with "0 say early" hold a valid line ahead of the bad one. If that line
        // ever printed, the script would have been started before it was checked to its end. The
        // console is not emptied between rows, so one such print also fails the later rows of this
        // kind.
        if (std::string(c.script).rfind("0 say early", 0) == 0) {
            EXPECT_EQ(std::find(console.begin(), console.end(), "said early"), console.end()) << c.script;
        }
    }
}

// A recording's first lines say how the run starts: its seed and device are taken unless the
// command line says otherwise.
TEST_F(HeadlessRun, AScriptsSeedAndDeviceStartTheRunUnlessTheCommandLineSays) {
    // One row leaves seed and device off the command line and expects the script's 99 and "ipad";
    // the other gives both and expects them to win over the same script.
    struct Case {
        const char* what;
        std::optional<std::uint64_t> seed;
        const char* device;  // nullptr: not on the command line
        std::uint64_t wantSeed;
        const char* wantDevice;
    } cases[] = {
        {"the script's own", std::nullopt, nullptr, 99, "ipad"},
        {"the command line's", 5, "android-16x9", 5, "android-16x9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LaunchOptions options;
        options.seed = c.seed;
        if (c.device) {
            options.device = c.device;
            // The options are filled in by hand here, so the device has to be marked as given
            // along with its name.
            options.deviceGiven = true;
        }
        std::optional<std::uint64_t> seedSeen;
        std::string deviceSeen;
        std::ofstream(dir / "script.txt") << "0 seed 99\n0 device ipad\n0 quit\n";
        options.headless = true;
        options.script = (dir / "script.txt").string();
        ASSERT_EQ(runLaunch(options,
                            [&](Launch& launch) {
                                // Both values are read inside the callback, which shows that the
                                // script's seed and device lines are already settled when the game
                                // is set up, before the script's own time 0 is played.
                                seedSeen = launch.options.seed;
                                deviceSeen = launch.runtime.device().name;
                                launch.runtime.scenes.add("counter", [this] { return std::make_unique<Counter>(this); });
                                return true;
                            }),
                  0);
        EXPECT_EQ(seedSeen, c.wantSeed);
        EXPECT_EQ(deviceSeen, c.wantDevice);
    }
}

// A recording carries the files of the documents folder it started from, byte for byte; its
// replay writes them into the folder it is given, and never into the player's own unasked.
TEST_F(HeadlessRun, TheDocumentsASessionStartedWithTravelInItsRecording) {
    const fs::path played = dir / "played", replayed = dir / "replayed";
    fs::create_directories(played / "a-folder");
    // The length is given because the text holds a zero byte, at which construction from a plain
    // literal would stop. Twenty bytes are 14 of JSON, a newline, ff, 00 and " tw"; the final "o"
    // is left out, and the hex expected below accordingly ends in 207477.
    const std::string records = std::string("{\"lang\": \"zh\"}\n\xff\x00 two", 20);
    std::ofstream(played / "gameSettings.json", std::ios::binary) << records;
    // An empty file has to travel as well. Its line in the recording is a name with no hex after
    // it, so "document" must accept a single argument.
    std::ofstream(played / "empty.json");
    std::ofstream(played / ".gameSettings.json.a1B2c3") << "a save a kill cut short";
    // The options name no documents folder, so the recorded session takes its files from this one.
    storage::setDocumentsFolder(played);
    LaunchOptions options;
    options.record = (dir / "recording.txt").string();
    ASSERT_EQ(run("0 scene counter\n10 tap 0 0\n", options), 0);
    std::ifstream in(dir / "recording.txt", std::ios::binary);
    const std::string recording(std::istreambuf_iterator<char>(in), {});
    // The documents follow the device line in order of name, empty.json first, although
    // gameSettings.json was written first.
    EXPECT_NE(recording.find("\n0 device iphone\n0 document empty.json\n0 document gameSettings.json "
                             "7b226c616e67223a20227a68227d0aff00207477\n"),
              std::string::npos)
        << recording;
    EXPECT_EQ(recording.find("a-folder"), std::string::npos) << "only files";
    EXPECT_EQ(recording.find("a1B2c3"), std::string::npos) << "no save's temporary file";

    // Without --documents the replay refuses before anything runs.
    storage::setDocumentsFolder(dir / "players-own");
    std::ofstream(dir / "replay.txt", std::ios::binary) << recording;
    LaunchOptions replay;
    replay.headless = true;
    replay.script = (dir / "replay.txt").string();
    bool setUp = false;
    ::testing::internal::CaptureStderr();
    // The callback's assignment doubles as its return value, so setUp tells whether the launch got
    // as far as setting up the game. Status 2 is the refusal.
    EXPECT_EQ(runLaunch(replay, [&](Launch&) { return setUp = true; }), 2);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("name a folder for them with --documents DIR"),
              std::string::npos);
    EXPECT_FALSE(setUp);
    EXPECT_FALSE(fs::exists(dir / "players-own"));

    // With it, the files are there before the game's first scene; what else the folder holds stays
    // and is named.
    fs::create_directories(replayed);
    // A file the recording knows nothing about. The replay may neither delete nor overwrite it,
    // but must name it on the console, because it makes the starting state differ from the
    // session's.
    std::ofstream(replayed / "storeSettings.json") << "{}";
    replay.documents = replayed.string();
    std::string seenByTheFirstScene;
    ASSERT_EQ(runLaunch(replay,
                        [&](Launch& launch) {
                            // The file is read at the moment the scene is created, not after the
                            // run, because only that proves the documents were in place before the
                            // game could look for them.
                            launch.runtime.scenes.add("counter", [&, this] {
                                std::ifstream file(storage::documentsFolder() / "gameSettings.json", std::ios::binary);
                                seenByTheFirstScene.assign(std::istreambuf_iterator<char>(file), {});
                                return std::make_unique<Counter>(this);
                            });
                            return true;
                        }),
              0);
    // Equality over all 20 bytes covers the ff and the zero byte, which a route through text would
    // be likely to lose.
    EXPECT_EQ(seenByTheFirstScene, records);
    EXPECT_TRUE(fs::exists(replayed / "empty.json"));
    EXPECT_EQ(fs::file_size(replayed / "empty.json"), 0u);
    EXPECT_TRUE(fs::exists(replayed / "storeSettings.json"));
    EXPECT_NE(std::find(console.begin(), console.end(),
                        "script: " + (replayed / "storeSettings.json").string() +
                            " was not in the documents the session started with"),
              console.end());
    EXPECT_FALSE(fs::exists(dir / "players-own"));
}

TEST_F(HeadlessRun, TextsThatAreNotUtf8AreDumpedWithReplacementCharacters) {
    std::string dump = (dir / "bytes.json").string();
    EXPECT_EQ(run("0 scene counter\n10 label Ril\xff\xfeva \xe5\xb1\n20 dump " + dump + "\n30 quit\n"), 0);
    std::ifstream in(dump);
    auto json = nlohmann::json::parse(in);
    const auto& view = json["root"]["children"][0]["children"][0];
    // The bytes ef bf bd are U+FFFD in UTF-8. ff and fe can never occur in UTF-8 and are replaced
    // one by one, while e5 b1, the start of a three-byte character cut short, gives a single
    // replacement. JSON has to be valid UTF-8, so the raw bytes could not go into the dump.
    EXPECT_EQ(view["children"][1]["text"], "Ril\xef\xbf\xbd\xef\xbf\xbdva \xef\xbf\xbd");
}

TEST_F(HeadlessRun, TheSameScriptGivesTheSameDumpEveryTime) {
    // The second call starts with level already at 4, left in the fixture by the first. That does
    // not show in the dump, because both runs set the level at 333 and rebuild the scene at 334,
    // well before the dump at 777.
    auto once = [&](const std::string& name) {
        std::string dump = (dir / name).string();
        EXPECT_EQ(run("0 scene counter\n100 tap 0 0\n333 set level 4\n334 scene counter\n777 dump " + dump + "\n"), 0);
        std::ifstream in(dump);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    std::string first = once("a.json"), second = once("b.json");
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, second);
    EXPECT_NE(first.find("level 4"), std::string::npos);
}

TEST_F(HeadlessRun, TiltLinesSetTheReadingThatTheDumpShows) {
    std::string before = (dir / "before.json").string(), after = (dir / "after.json").string();
    ASSERT_EQ(run("0 scene counter\n100 dump " + before + "\n200 tilt 0.6 -0.8\n300 dump " + after + "\n"), 0);
    std::ifstream a(before), b(after);
    auto first = nlohmann::json::parse(a), second = nlohmann::json::parse(b);
    EXPECT_FALSE(first.contains("tilt")) << "no reading before the script gives one";
    // The line gives only two numbers, so zGravity is expected as 0. The reading set at 200 is
    // still in force at 300: a tilt holds until another replaces it.
    EXPECT_EQ(second["tilt"], nlohmann::json({{"xGravity", 0.6}, {"yGravity", -0.8}, {"zGravity", 0}}));
}

// Unlike a malformed size, a valid one that cannot be applied is only reported. The status stays
// 0, and the tap and the dump after it still happen.
TEST_F(HeadlessRun, AWindowLineWithoutAWindowSaysSoAndTheRunGoesOn) {
    std::string dump = (dir / "after.json").string();
    LaunchOptions options;
    options.record = (dir / "recording.txt").string();
    ASSERT_EQ(run("0 scene counter\n10 window 700 300\n20 tap 0 0\n30 dump " + dump + "\n", options), 0);
    EXPECT_NE(std::find(console.begin(), console.end(),
                        "window: no window to make 700 x 300 (a run without a window keeps the device's screen)"),
              console.end());
    EXPECT_NE(std::find(console.begin(), console.end(), "tapped at 20"), console.end());
    EXPECT_TRUE(fs::exists(dump));
    // The window's size is no part of the game: a recording keeps only the line's frame.
    std::ifstream in(dir / "recording.txt");
    std::string recording(std::istreambuf_iterator<char>(in), {});
    EXPECT_NE(recording.find(" tap "), std::string::npos) << recording;
    EXPECT_EQ(recording.find("window"), std::string::npos) << recording;
}

// The limit of 1234 lies between the two later lines: the tap at 1000 runs, the dump at 2000 does
// not, and the script needs no quit for the run to end with status 0.
TEST_F(HeadlessRun, RunMsEndsTheRunAtThatGameTime) {
    LaunchOptions options;
    options.runMs = 1234;
    std::string dump = (dir / "end.json").string();
    // The dump line lies beyond the end: it must not run.
    EXPECT_EQ(run("0 scene counter\n1000 tap 0 0\n2000 dump " + dump + "\n", options), 0);
    EXPECT_FALSE(fs::exists(dump));
    EXPECT_NE(std::find(console.begin(), console.end(), "tapped at 1000"), console.end());
}

// The command line's script and recording are regular files: a pipe, a device, a folder or a
// file beyond the limit is refused with one line before anything is read or the game set up.
TEST_F(HeadlessRun, AScriptOrRecordingThatIsNoRegularFileIsRefusedWithOneLine) {
    const fs::path fifo = dir / "pipe", folder = dir / "a-folder", huge = dir / "huge.txt";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directories(folder);
    {
        std::ofstream(huge) << "0 quit\n";
        fs::resize_file(huge, std::uintmax_t{1} << 30);  // a gigabyte, sparse: nothing read
    }
    std::ofstream(dir / "good.txt") << "0 scene counter\n10 quit\n";
    const std::string good = (dir / "good.txt").string();
    struct Case {
        const char* what;
        // An empty record means the row records nothing and tests the script path; rows with a
        // record use a good script, so the recording is the only thing left to refuse.
        std::string script, record;
        const char* said;
    } cases[] = {
        {"a script that is a pipe", fifo.string(), "", "not a regular file"},
        {"a script that never ends", "/dev/zero", "", "not a regular file"},
        {"a script that is a folder", folder.string(), "", "a folder, not a script"},
        {"a script of a gigabyte", huge.string(), "", "larger than a script may be (1048576 bytes)"},
        {"a script that is not there", (dir / "none.txt").string(), "", "no such script"},
        {"a recording into a pipe", good, fifo.string(), "not a regular file; a recording goes to a file"},
        {"a recording into a device", good, "/dev/null", "not a regular file"},
        {"a recording into a folder", good, folder.string(), "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LaunchOptions options;
        options.headless = true;
        options.script = c.script;
        options.record = c.record;
        bool setUp = false;
        ::testing::internal::CaptureStderr();
        ::alarm(30);  // opened the blocking way, a pipe would wait here for ever
        int status = runLaunch(options, [&](Launch& launch) {
            launch.runtime.scenes.add("counter", [this] { return std::make_unique<Counter>(this); });
            return setUp = true;
        });
        ::alarm(0);
        std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, 2);
        EXPECT_NE(err.find(c.said), std::string::npos) << err;
        // One newline means one message: the refusal must not be followed by further errors that
        // stem from it.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        // The message has to name the path at fault, which is the recording where the row has one
        // and the script otherwise.
        EXPECT_NE(err.find(c.record.empty() ? c.script : c.record), std::string::npos) << err;
        if (c.record.empty()) {
            EXPECT_FALSE(setUp) << "refused before the game is set up";
        }
        EXPECT_EQ(std::find(console.begin(), console.end(), "tapped at 10"), console.end());
    }
    // Refusing must leave the files as they were: the big one keeps its size, and the pipe is
    // still a pipe, not replaced by a regular file of the same name.
    EXPECT_EQ(fs::file_size(huge), std::uintmax_t{1} << 30);
    EXPECT_TRUE(fs::is_fifo(fifo));
}

// A replay that stops at a bad line has written nothing: the whole script is read first.
TEST_F(HeadlessRun, AReplayThatFailsChangesNoDocuments) {
    const fs::path replayed = dir / "replayed";
    fs::create_directories(replayed);
    std::ofstream(replayed / "gameSettings.json") << "the player's own";
    struct Case {
        const char* what;
        const char* lines;
    } cases[] = {
        {"an unknown action later", "0 scene counter\n5000 fly away\n"},
        {"a bad tap later", "0 scene counter\n5000 tap here there\n"},
        {"a time with a sign", "0 scene counter\n-0 tap 0 0\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LaunchOptions options;
        options.documents = replayed.string();
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(run("0 document gameSettings.json 7b7d\n0 document storeSettings.json 7b7d\n" + std::string(c.lines),
                      options),
                  2);
        ::testing::internal::GetCapturedStderr();
        std::ifstream in(replayed / "gameSettings.json");
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the player's own");
        EXPECT_FALSE(fs::exists(replayed / "storeSettings.json"));
    }
}

// A time of 0 reads alike for the run and for the lines read before it starts.
TEST_F(HeadlessRun, TimeZeroReadsAlikeForTheRunAndItsStart) {
    struct Case {
        const char* what;
        const char* lines;
        int status;
        std::optional<std::uint64_t> seed;  // as the game saw it
        bool documentWritten;
    } cases[] = {
        {"00 is time 0", "00 seed 77\n00 document a.json 7b7d\n0 scene counter\n", 0, 77, true},
        {"000 too", "000 seed 78\n000 document a.json 7b7d\n0 scene counter\n", 0, 78, true},
        {"-0 is no time", "-0 seed 79\n0 scene counter\n", 2, std::nullopt, false},
        {"-0 carries no document", "-0 document a.json 7b7d\n0 scene counter\n", 2, std::nullopt, false},
        {"+0 neither", "+0 document a.json 7b7d\n0 scene counter\n", 2, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path replayed = dir / "time-zero";
        // A file left by an earlier row would pass for one written by this row. The folder is not
        // made again here, so the accepted rows also show that the run creates it.
        fs::remove_all(replayed);
        std::ofstream(dir / "script.txt") << c.lines;
        LaunchOptions options;
        options.headless = true;
        options.script = (dir / "script.txt").string();
        options.documents = replayed.string();
        std::optional<std::uint64_t> seedSeen;
        ::testing::internal::CaptureStderr();
        int status = runLaunch(options, [&](Launch& launch) {
            seedSeen = launch.options.seed;
            launch.runtime.scenes.add("counter", [this] { return std::make_unique<Counter>(this); });
            return true;
        });
        ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, c.status);
        // Refused rows do not check the seed, which leaves open whether the callback ran before
        // the refusal.
        if (c.seed) {
            EXPECT_EQ(seedSeen, c.seed);
        }
        EXPECT_EQ(fs::exists(replayed / "a.json"), c.documentWritten);
    }
}

// A tilt heard in a frame comes before that frame's output in the recording, so that a replay
// with its dumps where the session's were dumps the same readings.
TEST_F(HeadlessRun, AReplayDumpsTheTiltTheSessionDumped) {
    const auto at = [this](const std::string& name) { return (dir / name).string(); };
    // An empty folder of its own keeps documents from elsewhere out of the recording.
    fs::create_directories(dir / "session-docs");
    storage::setDocumentsFolder(dir / "session-docs");
    LaunchOptions options;
    options.record = at("recording.txt");
    ASSERT_EQ(run("0 scene counter\n100 tilt 0.5 0.25\n100 dump " + at("s1.json") + "\n200 dump " + at("s2.json") +
                      "\n300 tilt -0.5 1\n300 dump " + at("s3.json") + "\n",
                  options),
              0);
    std::ifstream in(at("recording.txt"));
    std::string replay;
    int frames = 0;
    for (std::string line; std::getline(in, line);) {
        std::size_t space = line.find(' ');
        // Only lines whose whole remainder is " frame" are rewritten, keeping their time: "100
        // frame" becomes "100 dump" followed by the path of r1.json. All other lines are copied
        // unchanged.
        if (space != std::string::npos && line.substr(space) == " frame")
            line = line.substr(0, space) + " dump " + at("r" + std::to_string(++frames) + ".json");
        replay += line + "\n";
    }
    // The session dumped three times, and s1 to s3 can be matched with r1 to r3 only if the
    // recording holds exactly three frames. The replay text is printed if it does not.
    ASSERT_EQ(frames, 3) << replay;
    std::ofstream(at("replay.txt")) << replay;
    LaunchOptions again;
    again.headless = true;
    again.script = at("replay.txt");
    again.documents = at("replay-docs");
    ASSERT_EQ(runLaunch(again,
                        [this](Launch& launch) {
                            launch.runtime.scenes.add("counter", [this] { return std::make_unique<Counter>(this); });
                            return true;
                        }),
              0);
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        std::ifstream session(at("s" + std::to_string(i) + ".json")), replayed(at("r" + std::to_string(i) + ".json"));
        auto a = nlohmann::json::parse(session), b = nlohmann::json::parse(replayed);
        // The tilt is compared by itself first, so that a failure points at the reading before the
        // full comparison prints two whole dumps.
        EXPECT_EQ(a["tilt"], b["tilt"]);
        EXPECT_EQ(a, b);
    }
}

// Where the script's taps land: a tap beyond the device's screen says where the screen lies.
TEST_F(HeadlessRun, ATapOutsideTheScreenSaysWhereTheScreenLies) {
    LaunchOptions options;
    options.device = "android-16x9";
    options.deviceGiven = true;
    // The tap at 284 -160 sits exactly on the upper edge and counts as inside. 300 is past the 285
    // limit in x and 170.5 past the 160 limit in y. Both lines are only reported: the run still
    // ends with status 0.
    ASSERT_EQ(run("0 scene counter\n10 tap 0 0\n20 tap 284 -160\n30 tap 300 0\n40 touch-begin 0 170.5\n"
                  "50 touch-end 0 0\n",
                  options),
              0);
    std::vector<std::string> said;
    for (const std::string& line : console)
        if (line.find("outside the screen") != std::string::npos) said.push_back(line);
    // The full list is compared, so a message about either of the two taps inside the screen, or
    // about the touch-end at the centre, would fail the test too.
    EXPECT_EQ(said, (std::vector<std::string>{
                        "script: line 4: tap 300 0 lies outside the screen of android-16x9 (x from -285 to 285, "
                        "y from -160 to 160, from its centre, y down)",
                        "script: line 5: touch-begin 0 170.5 lies outside the screen of android-16x9 (x from -285 "
                        "to 285, y from -160 to 160, from its centre, y down)"}));
}

}  // namespace
}  // namespace stallora::platform::automation
