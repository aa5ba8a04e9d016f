// The recording of a session: what each kind of input becomes as a script line, a password never
// written, pastes kept before the key that made them, and a recording that reads back as the
// same input through the driver.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/automation/driver.h"
#include "platform/automation/recorder.h"
#include "platform/controls/text_field.h"
#include "platform/input/clipboard.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "storage/temp_folder.h"

namespace stallora::platform::automation {
namespace {

// Feeds input to a Runtime while a Recorder attached to it writes script lines to a file in a
// temporary folder, then compares those lines with the expected ones or plays them through a
// Driver into a second Runtime. Input given before start() leaves no line, so tests set up focus
// first. lines() finishes the recording before reading it, so it comes after the last input.
class RecorderTest : public ::testing::Test {
protected:
    // Keyboard focus is set through a free function, not through rt, so it is cleared here while
    // the fixture's runtime and fields still exist.
    void TearDown() override { controls::setKeyboardFocus(nullptr); }

    void start() {
        std::string error;
        ASSERT_TRUE(recorder.open(file(), {.program = "stallora", .seed = 42, .device = "iphone"}, error)) << error;
    }
    std::string file() const { return (dir.path() / "recorded.txt").string(); }
    // The recording's lines, the header's comments left out.
    std::vector<std::string> lines() {
        // Finished first, so that the file is complete when it is read.
        recorder.finish(false);
        std::ifstream in(file());
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);)
            if (!line.empty() && line[0] != '#') out.push_back(line);
        return out;
    }

    ::stallora::testing::TempFolder dir;
    // Declared before recorder, which is built from it, and so destroyed after it.
    Runtime rt{{.device = "iphone"}};
    Recorder recorder{rt};
};

TEST_F(RecorderTest, EachInputBecomesTheLineThatGivesItAgain) {
    start();
    rt.advance(40);
    rt.tap(10.5, -20);
    rt.touchBegin(0.1, 0.2);
    rt.touchMove(1.0 / 3, 2);
    // A cancel is given no place of its own; its line repeats the last one, that of the move
    // above.
    rt.input.cancelTouch();
    rt.input.key(KeyEvent{"a", "down", true, true});
    // The name holds a space, which would split the line's words, so it is written as hex.
    rt.input.key(KeyEvent{"left shift", "up"});
    rt.input.text("Rilva");
    rt.input.text(" two words ");
    rt.input.compose("ni", 2);
    rt.input.compose("", 0);
    rt.input.focusChanged(false);
    // Only x and y are given; the expected z completes a unit vector, -sqrt(1 - 0.0625 - 0.25),
    // about -0.829.
    rt.tilt.setScriptedReading(0.25, -0.5);
    recorder.watchTilt();
    recorder.watchTilt();  // unchanged: nothing more
    std::vector<std::string> want = {
        "0 seed 42",
        "0 device iphone",
        "40 tap 10.5 -20",
        "40 touch-begin 0.1 0.2",
        "40 touch-move 0.3333333333333333 2",
        "40 touch-cancel 0.3333333333333333 2",
        "40 key ctrl+shift+a down",
        "40 key-hex " + toHex("left shift") + " up",
        "40 text Rilva",
        "40 text-hex " + toHex(" two words "),
        "40 compose 2 " + toHex("ni"),
        "40 compose 0",
        "40 focus lost",
        "40 tilt 0.25 -0.5 " + exactNumber(-std::sqrt(1 - 0.25 * 0.25 - 0.5 * 0.5)),
    };
    EXPECT_EQ(lines(), want);
}

TEST_F(RecorderTest, APasswordIsKeptAsStarsAndAPasteBeforeItsKey) {
    auto field = controls::newTextField(rt.stage(), {.id = "password", .isSecure = true});
    rt.tap(0, 0);
    ASSERT_TRUE(field->hasFocus());
    setClipboardText("hunter2");
    start();
    // Eight characters but nine bytes in UTF-8: the eight stars expected below count characters.
    rt.input.text("pässword");
    // The clipboard line comes before the key's, so a replay has something to paste when the key
    // arrives; its seven stars stand for the seven characters pasted.
    rt.input.key("ctrl+v", "down");
    field->setSecure(false);
    rt.input.text("seen");
    std::vector<std::string> got = lines();
    EXPECT_EQ(field->text(), "pässwordhunter2seen");
    std::vector<std::string> want = {
        "0 seed 42", "0 device iphone",  "0 text ********",
        "0 clipboard " + toHex("*******"), "0 key ctrl+v down", "0 text seen",
    };
    EXPECT_EQ(got, want);
    // Read whole, because lines() leaves out the header's comments and the password must not be
    // there either.
    std::ifstream in(file());
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(all.find("hunter2"), std::string::npos);
    EXPECT_EQ(all.find("ssword"), std::string::npos);
}

TEST_F(RecorderTest, WhatItWroteDrivesTheSameInputAgain) {
    auto field = controls::newTextField(rt.stage(), {.id = "name"});
    rt.tap(0, 0);
    start();
    rt.input.text(" a b ");
    rt.input.compose("zh", 1);
    rt.input.key("shift+home", "down");
    std::string typed = field->text();
    std::string selection = field->selectedText();
    std::vector<std::string> recorded = lines();

    // The same lines, played by a driver into a fresh runtime with a fresh field.
    Runtime again({.device = "iphone"});
    auto other = controls::newTextField(again.stage(), {.id = "name"});
    // The first tap came before start() and is not in the script, so the new field needs its own
    // to take the focus.
    again.tap(0, 0);
    Driver driver(again);
    std::string script, error;
    for (const std::string& line : recorded) script += line + "\n";
    ASSERT_TRUE(driver.loadText(script, "recorded", error)) << error;
    // Every recorded line is stamped 0, so all are due without advancing the clock.
    ASSERT_TRUE(driver.runDue(error)) << error;
    EXPECT_EQ(other->text(), typed);
    EXPECT_EQ(other->composition(), "zh");
    EXPECT_EQ(other->selectedText(), selection);
    // The second runtime ends with this test's body, before TearDown runs, so the focus must leave
    // its field here.
    controls::setKeyboardFocus(nullptr);
}

// A replay reads a script up to its limit: a recording stops there, saying so once, and what it
// holds still plays.
TEST_F(RecorderTest, ARecordingStopsAtTheLargestScriptAReplayReads) {
    std::vector<std::string> said;
    setConsoleSink([&](const std::string& line) { said.push_back(line); });
    start();
    const std::string typing(100, 'a');
    // Each line takes 108 bytes with its "0 text " and line end, so 20000 of them offer 2,160,000
    // bytes, meant to pass the limit.
    for (int i = 0; i < 20000; ++i) rt.input.text(typing);
    rt.input.text("b");  // short enough to fit, but after what did not: a recording has no holes
    std::vector<std::string> recorded = lines();
    EXPECT_EQ(recorded.back(), "0 text " + typing);
    // The sink refers to the local said, so it must be gone before the test returns.
    setConsoleSink(nullptr);
    EXPECT_LE(std::filesystem::file_size(file()), kMaxScriptBytes);
    // The 200 bytes of slack are more than one 108-byte line: the recording may stop short only by
    // about what did not fit.
    EXPECT_GT(std::filesystem::file_size(file()), kMaxScriptBytes - 200);
    EXPECT_EQ(std::count_if(said.begin(), said.end(),
                            [](const std::string& l) { return l.find("reached the largest script") != std::string::npos; }),
              1);
    EXPECT_TRUE(recorder.healthy());
    Runtime again({.device = "iphone"});
    Driver driver(again);
    std::string script, error;
    for (const std::string& line : recorded) script += line + "\n";
    EXPECT_TRUE(driver.loadText(script, "recorded", error)) << error;
}

TEST_F(RecorderTest, ATiltHeardInAFrameComesBeforeThatFramesOutput) {
    start();
    rt.tilt.setScriptedReading(0.5, 0.25, -0.5);
    recorder.frameEnd();
    recorder.watchTilt();  // the loop's own look after the turn's lines finds nothing new
    EXPECT_EQ(lines(), (std::vector<std::string>{"0 seed 42", "0 device iphone", "0 tilt 0.5 0.25 -0.5", "0 frame"}));
}

TEST(ExactNumbers, ReadBackBitForBit) {
    for (double v : {0.0, -0.0, 1.0 / 3, -0.7071067811865476, 1e-7, 123456.789, 240.0}) {
        std::string text = exactNumber(v);
        double back = 0;
        ASSERT_TRUE(parseFiniteNumber(text, back)) << text;
        EXPECT_EQ(back, v) << text;
        // -0.0 equals 0.0, so the comparison above cannot see a lost sign.
        EXPECT_EQ(std::signbit(back), std::signbit(v)) << text;
    }
    std::string bytes;
    // The length of 4 keeps the leading zero byte, and the space ends the \xff escape, which would
    // otherwise take in the a.
    EXPECT_TRUE(fromHex(toHex(std::string("\0\xff a", 4)), bytes));
    EXPECT_EQ(bytes, std::string("\0\xff a", 4));
    // An odd number of digits is refused, and below, letters that are not hex digits.
    EXPECT_FALSE(fromHex("abc", bytes));
    EXPECT_FALSE(fromHex("zz", bytes));
}

}  // namespace
}  // namespace stallora::platform::automation
