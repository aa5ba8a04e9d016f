// Plays a script of timed input into a runtime: the built-in actions (touches, keys, text,
// screenshots, dumps, scene changes, flags, the window's size, quit) plus whatever the game registers.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/automation/script.h"

namespace stallora::platform {
class Runtime;
}

namespace stallora::platform::automation {

class Recorder;
class ReplayPacing;

class Driver {
public:
    explicit Driver(Runtime& runtime);
    ~Driver();

    ScriptActions actions;
    Flags flags;
    // Lines a recording of the session starts with (at time 0), asked for as it starts: the game
    // adds what a replay must know first, such as which forms its services took.
    std::vector<std::function<std::string()>> recordingPreamble;
    // What a recording may carry of a file of the documents folder it starts from: the game
    // takes its secrets out here (nothing: the file is left out). Unset: files go as they are.
    DocumentFilter recordingDocument;

    // Reads and checks a script's text (after the game has registered its actions). False with
    // a message naming the file `name` and the line when it cannot be used.
    bool loadText(const std::string& text, const std::string& name, std::string& error);

    // Runs every line due at the clock's time. False with "<file>:<line>: ..." when one fails.
    bool runDue(std::string& error);
    // When the next line is due, if any is left.
    std::optional<Millis> nextTime() const;
    bool finished() const { return next_ >= lines_.size(); }

    // Writes the dump of the display tree to a file; false when it cannot be written.
    bool writeDump(const std::string& path) const;

    // A recording of the session hears the lines that ran (nullptr: none).
    void setRecorder(Recorder* recorder) { recorder_ = recorder; }

private:
    void addBuiltIns();

    Runtime& runtime_;
    std::string fileName_;
    std::vector<ScriptLine> lines_;
    std::size_t next_ = 0;
    Recorder* recorder_ = nullptr;
    std::unique_ptr<ReplayPacing> pacing_;
};

}  // namespace stallora::platform::automation
