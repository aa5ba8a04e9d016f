// A recording of the session (--record FILE): a driver script of everything the game was given,
// each line at its virtual time. Touches, keys, typed text, compositions, focus changes and tilt
// readings are heard where they reach the game, whether a person or a script gave them; the
// script's own lines that are not input (a store's or Facebook's answer, an alert press, a scene
// change, a flag) are kept as they were written; output lines (dumps, screenshots) leave only
// the frame they ended. Each network answer's frame ("answer N"), each connectivity probe's
// outcome ("probe up|down") and each paste ("clipboard HEX") are kept too. The seed, the device
// and the files of the documents folder come first, so that the script, run headless, plays the
// session again frame for frame from the same saved records.
//
// Text typed or pasted into a masked field (a password) is never written: it is kept as one "*"
// a character, so a replay types stars there.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/input.h"
#include "platform/input/tilt.h"

namespace stallora::platform {
class Runtime;
}

namespace stallora::platform::automation {

struct RecordingStart {
    std::string program;                // what recorded it, for the header
    std::uint64_t seed = 0;
    std::string device;
    std::vector<std::string> documents;  // "document NAME HEX": the documents folder as it starts
    std::vector<std::string> preamble;  // lines for time 0 (which forms the services took)
};

class Recorder : public InputObserver {
public:
    explicit Recorder(Runtime& runtime) : runtime_(runtime) {}
    ~Recorder() override;  // stops listening and closes the file
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // Creates the file and starts listening. False with why when it cannot be written.
    bool open(const std::string& path, const RecordingStart& start, std::string& error);
    bool recording() const { return out_ != nullptr; }

    // One line at the clock's time: an action and its arguments as a script writes them.
    void line(const std::string& actionAndArgs);
    // Output ran here: the frame it ended is kept, so the replay's frames end where these did. A
    // tilt reading the frame heard comes first, so that output placed there sees it too.
    void frameEnd() {
        watchTilt();
        line("frame");
    }
    // The tilt reading as the game hears it now, written when it has changed (the loop calls it
    // once the turn's input is in).
    void watchTilt();
    // The run ends: with `quit` when it ended by itself (a closed window, --run-ms) rather than
    // by a line of the script or the game's own quit.
    void finish(bool quit);
    // False once a line could not be written (a full disk); the console has said so once.
    bool healthy() const { return healthy_; }

    void touched(TouchPhase phase, double x, double y) override;
    void tapped(double x, double y) override;
    void keyed(const KeyEvent& event) override;
    void typed(const std::string& text) override;
    void composed(const std::string& text, int cursor) override;
    void focusChanged(bool focused) override;

private:
    void listen(bool on);
    // The text as it may be written: stars in place of each character while a masked field
    // has the keyboard.
    std::string writable(const std::string& text) const;

    Runtime& runtime_;
    std::FILE* out_ = nullptr;
    std::string path_;
    bool healthy_ = true;
    std::size_t written_ = 0;  // bytes written so far
    bool full_ = false;        // the recording reached the largest script a replay reads
    std::optional<TiltEvent> lastTilt_;
    std::string lastAction_;
    std::vector<std::string> preamble_;  // written already at time 0: a replay's own copy is not
};

// Bytes as lower-case hexadecimal, and back (false for anything but pairs of hex digits).
std::string toHex(const std::string& bytes);
bool fromHex(const std::string& hex, std::string& bytes);
// A number written so that reading it back gives the same double, bit for bit.
std::string exactNumber(double value);

}  // namespace stallora::platform::automation
