// Scripts of timed input for the headless driver: one line each, "<ms> <action> <args>".
// Blank lines and lines starting with '#' are skipped; lines run in order of time (lines that
// share a time keep their order).
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/automation/start_documents.h"
#include "platform/clock.h"

namespace stallora::platform {
class Runtime;
}

namespace stallora::platform::automation {

// The largest script (and so the largest recording) a run reads: a bug report's session of a few
// minutes takes a few hundred KB.
inline constexpr std::size_t kMaxScriptBytes = std::size_t{1} << 20;

struct ScriptLine {
    int number = 0;  // line number in the file, from 1
    Millis time = 0;
    std::string action;
    std::vector<std::string> args;  // the words after the action
    std::string rest;               // everything after the action, as typed (for "text")
};

// An action's handler returns an empty string when it worked, else what went wrong.
using ActionHandler = std::function<std::string(const ScriptLine& line)>;

// How a recording of the session keeps a line that ran.
enum class Recorded {
    AsWritten,  // the line itself (a store's answer, a scene change, a flag)
    Heard,      // what it did is heard where it lands (input, tilt, answers) and recorded there
    FrameOnly,  // output only (a dump, a screenshot): just the frame that ended at its time
};

struct ActionSpec {
    int minArgs = 0;
    int maxArgs = 0;  // -1: any number (the handler reads `rest`)
    ActionHandler handler;
    // Checks the arguments when the script is read, so a bad line stops the run before it
    // starts; same answer as the handler's. May be empty.
    ActionHandler check;
    Recorded recorded = Recorded::AsWritten;
};

// A decimal number that is finite: "nan" and "inf" are no place on the stage.
bool parseFiniteNumber(const std::string& text, double& out);
// A whole number that is the whole word: no sign for an unsigned type, nothing before or after.
template <typename T>
bool parseWholeNumber(std::string_view text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// A line's time: a whole number of milliseconds in decimal digits only ("0", "00" and "1500";
// no sign). The parser and the reader of the start lines both read times with it.
bool parseLineTime(std::string_view word, Millis& out);

// The actions a script may use, by name. The platform registers its own; the game adds those of
// its services (alert, store, facebook, tilt ...).
class ScriptActions {
public:
    void add(const std::string& name, ActionSpec entry) { actions_[name] = std::move(entry); }
    const ActionSpec* find(const std::string& name) const;
    std::string names() const;

private:
    std::map<std::string, ActionSpec> actions_;
};

// Global flags of the game a script may set ("set level 3"): the game registers each with a setter
// that returns false for a value it cannot take.
class Flags {
public:
    void define(const std::string& name, std::function<bool(const std::string& value)> setter) {
        setters_[name] = std::move(setter);
    }
    bool has(const std::string& name) const { return setters_.count(name) != 0; }
    // Empty when set, else the reason.
    std::string set(const std::string& name, const std::string& value) const;

private:
    std::map<std::string, std::function<bool(const std::string&)>> setters_;
};

// How a script says the run starts, from its lines at time 0 ("0 seed N", "0 device NAME",
// "0 document NAME HEX"), read before the run exists; lines that do not read are left for the
// parser to report, and when a document line is one of them no document is taken.
struct StartLines {
    std::optional<std::uint64_t> seed;
    std::optional<std::string> device;
    std::vector<StartDocument> documents;
};
StartLines startLinesOf(const std::string& text);

// Parses a script against the known actions. On the first malformed line returns false with
// "<file>:<line>: <what is wrong>".
bool parseScript(const std::string& text, const std::string& fileName, const ScriptActions& actions,
                 std::vector<ScriptLine>& out, std::string& error);

}  // namespace stallora::platform::automation
